#pragma once

// The text panel's choice for new characters in the stage's end-to-end
// tests: a font with fixed metrics, at 40 points.

#include "model/text/TextPanelBridge.h"

class FixedTextPanel : public CTextPanelBridge
{
public:
    void ReadAttributes(CTextAttributes* attributes) override
    {
        attributes->fontName = "Liberation Sans";
        attributes->fontSize = 40;
    }
    void ShowAttributes(const CTextAttributes&) override {}
    void ShowLink(const CString&, int) override {}
};

#pragma once

// The text panel's choice for new characters in the stage's end-to-end
// tests: a font with fixed metrics, at 40 points; and the options a stored
// dynamic text takes, as the user set them in the panel. It remembers what
// the editor last showed, as the real panel does.

#include "model/text/TextPanelBridge.h"

class FixedTextPanel : public CTextPanelBridge
{
public:
    void ReadAttributes(CTextAttributes* attributes) override
    {
        attributes->fontName = m_fontName;
        attributes->fontSize = 40;
    }
    void ShowAttributes(const CTextAttributes& attributes) override { m_shown = attributes; }
    void ShowLink(const CString&, int) override {}
    void GetCurrentSettings(CTextOptions* options) override { *options = m_options; }

    CString m_fontName = "Liberation Sans";
    CTextAttributes m_shown;
    CTextOptions m_options;
};

#pragma once

// A text panel that only records the colour its swatch was given.

#include "model/text/TextPanelBridge.h"

struct SwatchRecorder : CTextPanelBridge
{
    void ReadAttributes(CTextAttributes*) override {}
    void ShowAttributes(const CTextAttributes&) override {}
    void ShowLink(const CString&, int) override {}
    void SetColorSwatch(COLORREF c) override { color = c; }
    COLORREF color = 0;
};

#include "model/text/TextPanelBridge.h"

namespace {

CTextPanelBridge* g_textPanel = nullptr;

} // namespace

void SetTextPanelBridge(CTextPanelBridge* panel)
{
    g_textPanel = panel;
}

CTextPanelBridge* GetTextPanelBridge()
{
    return g_textPanel;
}

void ReadTextPanelAttributes(CTextAttributes* attributes)
{
    if (g_textPanel)
        g_textPanel->ReadAttributes(attributes);
}

void ShowTextAttributesInPanel(const CTextAttributes& attributes)
{
    if (g_textPanel)
        g_textPanel->ShowAttributes(attributes);
}

void ShowTextLink(const CString& url, int target)
{
    if (g_textPanel)
        g_textPanel->ShowLink(url, target);
}

void SetTextPanelColorSwatch(COLORREF color)
{
    if (g_textPanel)
        g_textPanel->SetColorSwatch(color);
}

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

void ShowTextInstanceName(const CString& name)
{
    if (g_textPanel)
        g_textPanel->ShowInstanceName(name);
}

void ShowTextOptions(const CTextOptions& options)
{
    if (g_textPanel)
        g_textPanel->ShowOptions(options);
}

void ShowTextPanelCaption(const CString& text)
{
    if (g_textPanel)
        g_textPanel->ShowCaption(text);
}

void GetCurrentTextSettings(CTextOptions* options)
{
    if (g_textPanel)
        g_textPanel->GetCurrentSettings(options);
}

bool IsTextPanelInUse()
{
    return g_textPanel && g_textPanel->HoldsFocus();
}

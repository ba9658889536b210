#include "model/text/TextPanelBridge.h"

#include "mordalen/fonts/SystemFontList.h"

namespace {

// The face texts are given by default on the platform the movies are made
// for.
constexpr const char* kDefaultTextFace = "Arial";

CTextPanelBridge* g_textPanel = nullptr;
std::function<void()> g_makeTextPanel;

} // namespace

CString DefaultTextFace()
{
    const CString installed = CSystemFontList::GetInstance()->GetSubstitute(kDefaultTextFace);
    return installed.IsEmpty() ? CString(kDefaultTextFace) : installed;
}

void SetTextPanelBridge(CTextPanelBridge* panel)
{
    g_textPanel = panel;
}

CTextPanelBridge* GetTextPanelBridge()
{
    if (!g_textPanel && g_makeTextPanel) {
        // Taken out first: the panel being made is shown values at once.
        const std::function<void()> make = std::move(g_makeTextPanel);
        g_makeTextPanel = nullptr;
        make();
    }
    return g_textPanel;
}

void SetTextPanelBridgeMaker(std::function<void()> make)
{
    g_makeTextPanel = std::move(make);
}

void ReadTextPanelAttributes(CTextAttributes* attributes)
{
    if (CTextPanelBridge* panel = GetTextPanelBridge())
        panel->ReadAttributes(attributes);
}

void ShowTextAttributesInPanel(const CTextAttributes& attributes)
{
    if (CTextPanelBridge* panel = GetTextPanelBridge())
        panel->ShowAttributes(attributes);
}

void ShowTextLink(const CString& url, int target)
{
    if (CTextPanelBridge* panel = GetTextPanelBridge())
        panel->ShowLink(url, target);
}

void SetTextPanelColorSwatch(COLORREF color)
{
    if (CTextPanelBridge* panel = GetTextPanelBridge())
        panel->SetColorSwatch(color);
}

void ShowTextInstanceName(const CString& name)
{
    if (CTextPanelBridge* panel = GetTextPanelBridge())
        panel->ShowInstanceName(name);
}

void ShowTextOptions(const CTextOptions& options)
{
    if (CTextPanelBridge* panel = GetTextPanelBridge())
        panel->ShowOptions(options);
}

void ShowTextPanelCaption(const CString& text)
{
    if (CTextPanelBridge* panel = GetTextPanelBridge())
        panel->ShowCaption(text);
}

void GetCurrentTextSettings(CTextOptions* options)
{
    if (CTextPanelBridge* panel = GetTextPanelBridge())
        panel->GetCurrentSettings(options);
}

bool IsTextPanelInUse()
{
    return g_textPanel && g_textPanel->HoldsFocus();
}

void ShowNewTextBinding()
{
    CTextPanelBridge* panel = GetTextPanelBridge();
    if (!panel)
        return;
    // A maximum left empty stays empty.
    CTextOptions options;
    options.maxChars = kMixedTextValue;
    panel->GetCurrentSettings(&options);
    options.variableName.Empty();
    panel->ShowOptions(options);
    panel->ShowInstanceName(CString());
}

#pragma once

// What the text editor and the stage ask of the text panel and show in it:
// the attributes new characters take, the options a stored dynamic or HTML
// text takes, and the attributes, options, link and name of the text at the
// caret or of a selected text. The panel registers itself here; without one,
// the callers keep the values they give as defaults and nothing is shown.

#include "platform/String.h"
#include "platform/Types.h"

#include <cstdint>
#include <functional>

// The face a new text is typed in until the user picks one: this face where
// it is installed, else the face the system substitutes for it
// (CSystemFontList::GetSubstitute, as texts are drawn and exported), so
// that a new text is in a face the machine has (the face itself on a
// machine without fonts).
CString DefaultTextFace();

// A value that differs among the glyphs shown.
constexpr int kMixedTextValue = -1;
constexpr uint8_t kMixedTextByte = 255;

struct CTextAttributes
{
    uint8_t type = 0;
    int fontSize = 12;
    // As glyphs store it (CTextGlyph::CharPosition).
    int charPosition = 0;
    // Empty when mixed.
    CString fontName;
    int weight = 400;
    uint8_t italic = 0;
    // kMixedTextValue when mixed.
    int64_t color = 0;
    // 1 left, 2 centre, 4 right.
    uint8_t alignment = 1;
    int lineSpacing = 0;
    int charSpacing = 0;
    int indent = 0;
    int leftMargin = 0;
    int rightMargin = 0;

    bool operator==(const CTextAttributes&) const = default;
};

// The edit-field options of a dynamic or HTML text.
struct CTextOptions
{
    uint8_t selectable = 0;
    uint8_t showBorder = 0;
    uint8_t editable = 0;
    // CTextField::LineType.
    uint8_t style = 1;
    int maxChars = 0;
    CString variableName;

    bool operator==(const CTextOptions&) const = default;
};

class CTextPanelBridge
{
public:
    virtual ~CTextPanelBridge() = default;
    // The panel's controls: Bold gives weight 700, else 400; alignment 1, 2
    // or 4; for dynamic and HTML texts position and spacing are 0.
    virtual void ReadAttributes(CTextAttributes* attributes) = 0;
    // Sets every control and remembers it as applied, so that the next
    // apply sees no change; mixed values leave their control empty.
    virtual void ShowAttributes(const CTextAttributes& attributes) = 0;
    virtual void ShowLink(const CString& url, int target) = 0;
    // The colour swatch takes the colour (when it differs) and is repainted
    // at once; a panel without a swatch has nothing to show.
    virtual void SetColorSwatch(COLORREF) {}
    // The instance-name edit; the option toggles (repainted), style,
    // max-characters and variable-name edits; the caption label (repainted).
    // A panel without such a control has nothing to show.
    virtual void ShowInstanceName(const CString&) {}
    virtual void ShowOptions(const CTextOptions&) {}
    virtual void ShowCaption(const CString&) {}
    // The option controls; a panel without them leaves *options as given.
    virtual void GetCurrentSettings(CTextOptions*) {}
    // The user works in the panel: it is shown and holds the focus.
    virtual bool HoldsFocus() const { return false; }
};

// The panel in use, or null; the panel unregisters itself before it goes.
void SetTextPanelBridge(CTextPanelBridge* panel);
// The panel in use; with none, the maker runs once first (it registers the
// panel it makes), so that a panel made late holds every value shown to it.
CTextPanelBridge* GetTextPanelBridge();
// Makes and registers the panel when first needed; empty to drop it.
void SetTextPanelBridgeMaker(std::function<void()> make);

// The panel's attributes; without a panel *attributes is left as given.
void ReadTextPanelAttributes(CTextAttributes* attributes);
void ShowTextAttributesInPanel(const CTextAttributes& attributes);
void ShowTextLink(const CString& url, int target);
void SetTextPanelColorSwatch(COLORREF color);
void ShowTextInstanceName(const CString& name);
void ShowTextOptions(const CTextOptions& options);
void ShowTextPanelCaption(const CString& text);
// The panel's options; without a panel *options is left as given.
void GetCurrentTextSettings(CTextOptions* options);
// The user works in the text panel; false without one (none is made for it).
bool IsTextPanelInUse();
// A new text starts bound to no variable and with no instance name, whatever
// text the panel showed before: the panel shows both empty and keeps its
// type, font, styling and other options for the new text.
void ShowNewTextBinding();

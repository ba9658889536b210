#pragma once

// What the text editor asks of the text panel and shows in it: the
// attributes new characters take, and the attributes of the text at the
// caret. The panel registers itself here; without one, new characters take
// the attributes the caller gives as defaults and nothing is shown.

#include "platform/String.h"
#include "platform/Types.h"

#include <cstdint>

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
};

// The panel in use, or null; the panel unregisters itself before it goes.
void SetTextPanelBridge(CTextPanelBridge* panel);
CTextPanelBridge* GetTextPanelBridge();

// The panel's attributes; without a panel *attributes is left as given.
void ReadTextPanelAttributes(CTextAttributes* attributes);
void ShowTextAttributesInPanel(const CTextAttributes& attributes);
void ShowTextLink(const CString& url, int target);
void SetTextPanelColorSwatch(COLORREF color);

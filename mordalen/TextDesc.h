#pragma once

// A text of a movie description: a static text as paragraphs of runs, or an
// edit text (plain or HTML) with its options.

#include "mordalen/CharacterDesc.h"

#include <cstdint>
#include <vector>

// Text kinds.
enum TextKind : uint8_t
{
    kStaticText = 0,
    kPlainEditText = 1,
    kHtmlEditText = 2,
};

// Font style bits.
enum FontStyleBits : uint8_t
{
    kFontBold = 0x01,
    kFontItalic = 0x02,
};

struct CTextRunDesc
{
    CString m_fontName;
    uint8_t m_style = 0;
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    uint8_t m_alpha = 255;
    int16_t m_fontSize = 0;        // font size × 20
    int16_t m_lineHeight = 0;      // twips
    // 0 normal, 1 and 2 the two reduced positions.
    uint8_t m_charPosition = 0;
    int32_t m_letterSpacing = 0;   // twips
    int32_t m_charCount = 0;
    CString m_text;
};

struct CTextParagraphDesc
{
    int32_t m_indent = 0;          // twips
    uint8_t m_alignment = 0;       // 0 left, 1 centre, 2 right
    int16_t m_lineSpacing = 0;     // twips
    int16_t m_leftMargin = 0;
    int16_t m_rightMargin = 0;
    std::vector<CTextRunDesc> m_runs;
};

struct CTextFontDesc
{
    CString m_fontName;
    int32_t m_style = 0;
};

class CTextDesc : public CCharacterDesc
{
public:
    CTextDesc() : CCharacterDesc(kTextCharacter) {}

    // Bounds in twips, in this order.
    int32_t m_xMin = 0;
    int32_t m_xMax = 0;
    int32_t m_yMin = 0;
    int32_t m_yMax = 0;
    uint8_t m_textKind = kStaticText;
    std::vector<CTextParagraphDesc> m_paragraphs;   // static text only
    // Edit options.
    uint8_t m_selectable = 1;
    uint8_t m_showBorder = 1;
    uint8_t m_editable = 1;
    uint8_t m_lineType = 0;        // 0 single line, 1 multiline, 2 multiline without wrap, 3 password
    uint16_t m_maxChars = 0;
    CString m_variableName;
    // Plain characters (kind 1) or HTML (kind 2).
    CString m_text;
    // Names of the character ranges and additional characters to embed.
    std::vector<CString> m_embedRanges;
    CString m_embedChars;
    CString m_fontName;
    uint8_t m_fontStyle = 0;
    // Fonts that the HTML uses, one entry per font or style change.
    std::vector<CTextFontDesc> m_htmlFonts;
    uint16_t m_fontHeight = 600;   // twips
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    uint8_t m_blue = 0;
    uint8_t m_alpha = 255;
    uint8_t m_alignment = 0;       // edit text alignment code (see Mordalen.h)
    uint16_t m_lineSpacing = 0;    // twips
    uint16_t m_leftMargin = 0;
    uint16_t m_rightMargin = 0;
    uint16_t m_indent = 0;
};

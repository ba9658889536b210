#pragma once

// A text of a movie description: a static text as paragraphs of runs, or an
// edit text (plain or HTML) with its options.

#include "mordalen/CharacterDesc.h"
#include "platform/Export.h"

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

// Alignment of a static text's paragraph and of an edit text, in both
// directions: what the builder gives the writer and what the reader gives.
enum TextAlignment : uint8_t
{
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
    kAlignJustify = 3,   // edit texts only
};

// Line types of an edit text (its fourth edit option).
enum EditLineType : uint8_t
{
    kSingleLine = 0,
    kMultiline = 1,
    kMultilineNoWrap = 2,
    kPassword = 3,
};

// Settings of an edit text that its line type cannot say; a builder that
// knows none of them leaves the byte 0.
enum EditTextFlags : uint8_t
{
    kEditTextAutoSize = 0x01,   // the field grows with its text
    kEditTextWordWrap = 0x02,   // a single-line or password field that wraps
};

// Where a character of a static text is drawn, in twips in the text's own
// space: its pen position and its baseline.
struct CGlyphPlaceDesc
{
    int32_t m_x = 0;
    int32_t m_baseline = 0;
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
    // One place per character of the text when the run comes laid out (the
    // editor's own layout, or the places a read file gave its glyphs, which
    // the file must keep); empty when the writer lays the paragraph out
    // itself.
    std::vector<CGlyphPlaceDesc> m_places;
};

// How far inside a static text's box the writer starts a line that its
// margins and alignment put at the left side. The reader turns where a line
// starts back into a left margin with it, so that the line stays in place.
inline constexpr int32_t kTextSideInset = 3 * 20;

struct CTextParagraphDesc
{
    int32_t m_indent = 0;          // twips
    uint8_t m_alignment = kAlignLeft;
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

class KESTRAVA_EXPORT CTextDesc : public CCharacterDesc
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
    // Edit options. The first means "selectable" both when the builder
    // fills it and when the reader does.
    uint8_t m_selectable = 1;
    uint8_t m_showBorder = 1;
    uint8_t m_editable = 1;
    uint8_t m_lineType = kSingleLine;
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
    uint8_t m_alignment = kAlignLeft;
    uint8_t m_textFlags = 0;       // EditTextFlags, in the record's unused byte after the alignment
    uint16_t m_lineSpacing = 0;    // twips
    uint16_t m_leftMargin = 0;
    uint16_t m_rightMargin = 0;
    uint16_t m_indent = 0;
};

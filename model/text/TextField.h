#pragma once

// A text of the movie: static, dynamic (one format for the whole field) or
// HTML (formats per character). It holds its box, its edit-field options
// and field-wide format, the character ranges to embed, and owns the chain
// of its glyphs, one per character. Elements of kind 7 show it by id.

#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "model/text/TextGlyph.h"
#include "platform/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPathContour;

// The character ranges a text can embed, in the order of their flags.
constexpr int kTextRangeCount = 25;
extern const char* const kTextRangeNames[kTextRangeCount];

// Where a static text places a glyph, in twips from the text's corner: its
// left edge and its baseline.
struct CGlyphPlace
{
    int32_t x = 0;
    int32_t baseline = 0;
    bool operator==(const CGlyphPlace&) const = default;
};

class CTextField : public CLibItem
{
public:
    enum Kind { Static = 0, Dynamic = 1, Html = 2 };
    enum LineType { SingleLine = 0, Multiline = 1, MultilineNoWrap = 2, Password = 3 };
    // The record of a text without glyphs or range names, its strings empty.
    static constexpr uint32_t MinRecordBytes = 4 * 6 + 4 + 4 + 3 + 4 + 1 + 4 * 9 + 1 + 4 + kTextRangeCount + 4 + 4;

    CTextField() = default;
    CTextField(const CTextField&) = delete;
    CTextField& operator=(const CTextField&) = delete;

    bool IsText() const override { return true; }
    // A new text with every field and a clone of every glyph.
    std::unique_ptr<CTextField> Clone() const;
    // Every field of the other text but its id, and clones of its glyphs in
    // place of this text's own.
    void CopyFrom(const CTextField& other);
    // Every field the text stores and the export writes, whatever the kind,
    // the id aside; then the glyphs pairwise, the chains ending together.
    bool IsEqual(const CTextField& other) const;
    void Serialize(CArchive& ar, int version) override;

    // What a field's selectable option comes to: an editable field is
    // selectable whatever the option says, since a player gives a field that
    // cannot be selected no keys.
    static uint8_t FieldSelectable(uint8_t selectable, uint8_t editable) { return selectable || editable ? 1 : 0; }

    void SetEditFlag0(uint8_t selectable) { m_selectable = selectable; }
    void SetEditFlag1(uint8_t showBorder) { m_showBorder = showBorder; }
    void SetEditFlag2(uint8_t editable) { m_editable = editable; }
    void SetEditFlag3(uint8_t lineType) { m_lineType = lineType; }
    void SetVariableName(const CString& name) { m_variableName = name; }

    // The contours of every glyph but paragraph breaks and spaces, each
    // numbered with its glyph's place in the chain (from 1), appended to
    // out. An edit text that shows its border marks the first contour for a
    // white box with a black outline. Returns the first contour added.
    CPathContour* BuildContours(CModelList<CPathContour>& out) const;

    CModelList<CTextGlyph>& GetGlyphs() { return m_glyphs; }
    const CModelList<CTextGlyph>& GetGlyphs() const { return m_glyphs; }
    CTextField* GetNext() const { return m_next; }

    int m_id = -1;
    int m_kind = Static;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    // Twips (0-19) that an imported file's bounds measured beyond the whole
    // pixels of their width and height; the export writes them back.
    uint8_t m_extraWidthTwips = 0;
    uint8_t m_extraHeightTwips = 0;
    uint8_t m_selectable = 0;
    uint8_t m_showBorder = 0;
    uint8_t m_editable = 0;
    uint8_t m_lineType = Multiline;
    // Options of an imported edit text that the line type cannot say: the
    // field grows with its text, a single-line field wraps.
    enum EditFlags : uint8_t { AutoSize = 0x01, WordWrap = 0x02 };
    uint8_t m_editFlags = 0;
    int m_maxChars = 0;
    CString m_variableName;
    CString m_reservedName;
    CString m_additionalChars;
    std::vector<CString> m_rangeNames;
    uint8_t m_rangeFlags[kTextRangeCount] = {};
    int m_reservedValue = 0;
    CString m_fontName;
    int m_weight = 0;
    int m_italic = 0;
    COLORREF m_color = 0;
    int m_fontSize = 0;
    int m_alignment = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_indent = 0;
    int m_lineSpacing = 0;
    CString m_url;
    int m_linkTarget = 0;
    // The HTML that an imported file gave this field, and the HTML that the
    // export writes of the glyphs the import made of it. While the glyphs
    // still write the same, the export writes the file's own HTML, so that
    // what the glyphs do not hold (list items, white space that players
    // drop or keep) draws as it did; an edit of the text writes anew.
    CString m_keptHtml;
    CString m_keptHtmlWritten;

    // The HTML to write for a field whose glyphs write `written`: the kept
    // HTML while they write what they wrote at the import, else null.
    const CString* KeptHtmlFor(const CString& written) const
    {
        return !m_keptHtml.IsEmpty() && written == m_keptHtmlWritten ? &m_keptHtml : nullptr;
    }

    // The places an imported file gave a static text's glyphs (paragraph
    // breaks have none), and the places the export gives them as laid out
    // at the import. While the layout still gives those, the export writes
    // the file's places, which the layout's whole-pixel advances cannot
    // reach; an edit that moves a glyph writes the layout's.
    std::vector<CGlyphPlace> m_keptPlaces;
    std::vector<CGlyphPlace> m_keptPlacesLaid;

    // The places to write for glyphs laid at `laid`: the kept places while
    // the layout gives what it gave at the import, else null.
    const std::vector<CGlyphPlace>* KeptPlacesFor(const std::vector<CGlyphPlace>& laid) const
    {
        return !m_keptPlaces.empty() && laid == m_keptPlacesLaid ? &m_keptPlaces : nullptr;
    }

private:
    template <class T>
    friend class CModelList;
    CModelList<CTextGlyph> m_glyphs;
    CTextField* m_next = nullptr;
};

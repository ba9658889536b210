#pragma once

// One character of a text: its bytes in the glyph code page, its own font,
// size, style, colour, link and paragraph settings, its place in the text,
// and its outline twice: quadratic as the font gives it and cubic for
// drawing, both in pixels relative to the glyph's origin (y downwards).

#include "model/movie/ModelList.h"
#include "model/movie/ModelObject.h"
#include "model/geometry/PointD.h"
#include "mordalen/fonts/FontFace.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <cstdint>
#include <set>
#include <vector>

class CEmbeddedFonts;
class CPathContour;
class QPainter;
class QPainterPath;

// Point kinds of glyph outlines, as path drawing takes them.
constexpr uint8_t kGlyphPointClose = 1;
constexpr uint8_t kGlyphPointLine = 2;
constexpr uint8_t kGlyphPointBezier = 4;
constexpr uint8_t kGlyphPointMove = 6;

// The font a run of glyphs is loaded with. The face is reopened only when
// a glyph asks for another font name or style than the one it holds; the
// name and style change only after a successful open. A font that does not
// open is tried once more, then not again until the failures are cleared
// (once per layout).
struct CGlyphFontLoader
{
    CFontFace face;
    // "bad" names no font, so that the first glyph opens its face.
    CString fontName = "bad";
    BYTE requestedStyle = 0;
    // The style bits the open file lacks, synthesised on every outline.
    BYTE synthesisedStyle = 0;
    std::set<CString> failedFonts;
    // The movie's embedded fonts, drawn from before the installed ones;
    // null for none.
    const CEmbeddedFonts* embeddedFonts = nullptr;
};

class CTextGlyph : public CModelObject
{
public:
    enum GlyphKind : uint8_t { SingleByte = 0, DoubleByte = 1, ParagraphBreak = 2 };
    enum CharPosition { Normal = 0, Subscript = 1, Superscript = 2 };
    // The layout flag the text engine clears when the glyph moves, so that
    // its drawn outline is rebuilt.
    static constexpr int CachedContourFlag = 0;
    static constexpr int FontNameBytes = 32;
    static constexpr uint8_t ParagraphBreakChar = 13;
    // The record without points and with empty strings.
    static constexpr uint32_t MinRecordBytes = 1 + 4 + 4 + 2 + 4 + 1 + 4 + 1 + 4 * 5 + 24 + 4 * 3 + 16 + 16 + 2 + 1
        + 4 + 1 + 4 + 3 + FontNameBytes;
    // One stored outline point: its kind byte and two doubles.
    static constexpr uint32_t PointRecordBytes = 1 + 16;

    // Keeps at most 31 bytes of the name, never half a character.
    CTextGlyph(const char* fontName, int size);
    CTextGlyph(const CTextGlyph&) = delete;
    CTextGlyph& operator=(const CTextGlyph&) = delete;

    // A new unlinked glyph with every field, both outlines and the alpha.
    CTextGlyph* Clone() const;
    // Every field of the other glyph but its alpha; the next link and the
    // layout flags are cleared.
    void CopyFrom(const CTextGlyph& other);
    // Every field but the next link (alpha included), both outlines point by
    // point with their kinds, then the 32 bytes of the font name.
    bool IsEqual(const CTextGlyph& other) const;
    // The record keeps no alpha: a loaded glyph is opaque (100).
    void Serialize(CArchive& ar, int version) override;

    void SetUrl(const CString& url) { m_url = url; }
    void SetFontName(const char* name);
    const char* GetFontName() const { return m_fontName; }
    bool IsParagraphBreak() const { return m_glyphKind == ParagraphBreak; }
    // A single-byte space: no outline is drawn for it.
    bool IsSpace() const { return m_glyphKind == SingleByte && m_character[0] == ' '; }
    // The character as UTF-16 through the glyph code page; a paragraph break
    // is CR.
    char16_t GetUnicode() const;
    // 1 bold for weight 700, plus 2 for the italic byte 1.
    BYTE GetStyleBits() const;

    // Opens the glyph's font (or the one the system substitutes for a font
    // that is not installed) and builds its outline and metrics at its
    // size; 0 (the glyph unchanged) when no font can be opened.
    int LoadOutline();
    // The same through a font loader kept for a run of glyphs; the baseline
    // lies the face's ascent below the glyph's top. A glyph in a font the
    // loader's embedded fonts hold takes that font's outline, advance and
    // metrics; a character the font lacks comes from the installed font.
    int LoadOutlineWith(CGlyphFontLoader& loader);

    // Where the glyph's outline points are drawn from: its position plus its
    // outline offsets.
    CPointD GetOutlineOrigin() const { return CPointD(m_x + m_offsetX, m_y + m_offsetY); }
    // Sub- and superscript glyphs are drawn at half size, their outline
    // scaled about the outline origin.
    double GetDrawnScale() const { return m_charPosition == Normal ? 1.0 : 0.5; }
    // One contour per figure of the cubic outline, placed at the outline
    // origin, appended to out.
    void BuildContours(CModelList<CPathContour>& out) const;
    // Fills the outline given in screen points (one per cubic point) in the
    // glyph's colour, clipped to the rectangle; white is drawn as 0x003399
    // so that it shows on the white stage.
    void FillOutlineClipped(QPainter& dc, const std::vector<CPointD>& points, int left, int top, int right,
                            int bottom) const;
    // The outline given in screen points (one per cubic point) as a path.
    QPainterPath BuildOutlinePath(const std::vector<CPointD>& points) const;
    // The glyph's colour as the stage draws it.
    COLORREF GetDrawnColor() const;

    int GetCubicCount() const { return int(m_cubicPoints.size()); }
    int GetQuadraticCount() const { return int(m_quadPoints.size()); }
    CTextGlyph* GetNext() const { return m_next; }

    uint8_t m_glyphKind = SingleByte;
    char m_character[3] = {};
    int m_size = 0;
    std::vector<CPointD> m_cubicPoints;
    std::vector<uint8_t> m_cubicKinds;
    std::vector<CPointD> m_quadPoints;
    std::vector<uint8_t> m_quadKinds;
    uint8_t m_layoutFlags[2] = {};
    int m_charPosition = Normal;
    uint8_t m_format = 0;
    int m_weight = 0;
    uint8_t m_italic = 1;
    COLORREF m_color = 0;
    uint8_t m_alpha = 100;
    int m_advance = 0;
    int m_lineHeight = 0;
    double m_ascent = 0.0;
    double m_descent = 0.0;
    double m_leading = 0.0;
    int m_offsetX = 0;
    int m_paragraphValue = 0;
    int m_offsetY = 0;
    int m_reserved = 0;
    int m_letterSpacing = 0;
    double m_x = 0.0;
    double m_y = 0.0;
    int m_lineSpacing = 0;
    int m_indent = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    uint8_t m_alignment = 1;
    uint8_t m_textKind = 0;
    CString m_note;
    CString m_url;
    int m_linkTarget = -1;

private:
    template <class T>
    friend class CModelList;
    // The editor relinks glyphs as text is typed and deleted.
    friend class CTextEditor;

    // Takes the outline points of the font (1024 units per em, y from the
    // baseline) at the glyph's size, with the baseline baselineUnits below
    // the glyph's top.
    void SetOutline(const std::vector<OutlinePoint>& points, int baselineUnits);
    void SetMetrics(int ascent, int descent, int leading);
    bool LoadEmbeddedOutline(const CEmbeddedFonts& fonts);
    void CopyFields(const CTextGlyph& other);

    CTextGlyph* m_next = nullptr;
    char m_fontName[FontNameBytes] = {};
};

// The names of the link targets 0-3 ("_blank", "_parent", "_self", "_top");
// null for any other value, -1 (none) included.
const char* GetLinkTargetName(int target);

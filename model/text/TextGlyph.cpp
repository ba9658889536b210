/*
 * Copies, compares, stores and decodes a single character with its format, its layout and two
 * outlines, one cubic and one quadratic. An outline is a list of points and a list of kinds that
 * must have the same length, since the helpers index both with one counter. CopyFields is the
 * common part of Clone and CopyFrom, which treat the remaining members differently. In the record
 * the two point counts stand among the fields, while the points themselves come last, so the
 * reader can check the remaining size before it allocates.
 */
#include "model/text/TextGlyph.h"

#include "model/text/GlyphCodePage.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstring>

namespace {

// Comparing the kinds first also compares their number. The four-iterator form of std::equal
// returns false for point lists of different length instead of reading past the shorter.
bool SameOutline(const std::vector<CPointD>& a, const std::vector<uint8_t>& aKinds, const std::vector<CPointD>& b,
                 const std::vector<uint8_t>& bKinds)
{
    return aKinds == bKinds
        && std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CPointD& p, const CPointD& q) { return p.IsEqual(q); });
}

// Each kind is followed by its point, an order ReadOutline repeats. The points are not const
// because the same CPointD::Serialize serves reading and writing.
void WriteOutline(CArchive& ar, std::vector<CPointD>& points, const std::vector<uint8_t>& kinds, int version)
{
    for (size_t i = 0; i < points.size(); ++i) {
        ar << kinds[i];
        points[i].Serialize(ar, version);
    }
}

// Reads as many entries as the arrays already have, so the caller sizes both beforehand.
void ReadOutline(CArchive& ar, std::vector<CPointD>& points, std::vector<uint8_t>& kinds, int version)
{
    for (size_t i = 0; i < points.size(); ++i) {
        ar >> kinds[i];
        points[i].Serialize(ar, version);
    }
}

// A stored point count: not negative.
size_t ReadPointCount(CArchive& ar)
{
    int32_t count;
    ar >> count;
    // Converted to size_t, a count of -1 would become the largest possible size.
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, ar.GetFile()->GetFilePath());
    return size_t(count);
}

// Brings a flag to 0 or 1 for the record, so a 2 in memory is stored as 1.
uint8_t AsFlag(uint8_t value)
{
    return value ? 1 : 0;
}

} // namespace

CTextGlyph::CTextGlyph(const char* fontName, int size) : m_size(size)
{
    SetFontName(fontName);
}

void CTextGlyph::SetFontName(const char* name)
{
    // Null counts as an empty name, and one byte is left for the terminator. If the name was cut,
    // the loop below steps back while the first dropped byte is a UTF-8 continuation byte
    // (10xxxxxx). When the limit falls on the third byte of a three-byte character, it goes back
    // two bytes and drops that character whole; when it falls on a first byte, nothing more is
    // lost.
    size_t length = name ? std::min(std::strlen(name), size_t(FontNameBytes - 1)) : 0;
    // The names are UTF-8: a cut never splits a character.
    if (name && name[length] != '\0')
        while (length > 0 && (uint8_t(name[length]) & 0xC0) == 0x80)
            --length;
    // The whole buffer is cleared because IsEqual compares it and Serialize writes it in full.
    // Otherwise "Arial" set over "Courier New" would leave old letters behind its terminator, and
    // two glyphs of the same font would differ.
    std::memset(m_fontName, 0, sizeof(m_fontName));
    if (length)
        std::memcpy(m_fontName, name, length);
}

// Leaves out m_layoutFlags, m_alpha and m_next, which the callers handle. A new member that both
// kinds of copy should carry belongs here.
void CTextGlyph::CopyFields(const CTextGlyph& other)
{
    m_glyphKind = other.m_glyphKind;
    std::memcpy(m_character, other.m_character, sizeof(m_character));
    m_size = other.m_size;
    m_cubicPoints = other.m_cubicPoints;
    m_cubicKinds = other.m_cubicKinds;
    m_quadPoints = other.m_quadPoints;
    m_quadKinds = other.m_quadKinds;
    m_charPosition = other.m_charPosition;
    std::memcpy(m_fontName, other.m_fontName, sizeof(m_fontName));
    m_format = other.m_format;
    m_weight = other.m_weight;
    m_italic = other.m_italic;
    m_color = other.m_color;
    m_advance = other.m_advance;
    m_lineHeight = other.m_lineHeight;
    m_ascent = other.m_ascent;
    m_descent = other.m_descent;
    m_leading = other.m_leading;
    m_offsetX = other.m_offsetX;
    m_paragraphValue = other.m_paragraphValue;
    m_offsetY = other.m_offsetY;
    m_reserved = other.m_reserved;
    m_letterSpacing = other.m_letterSpacing;
    m_x = other.m_x;
    m_y = other.m_y;
    m_lineSpacing = other.m_lineSpacing;
    m_indent = other.m_indent;
    m_leftMargin = other.m_leftMargin;
    m_rightMargin = other.m_rightMargin;
    m_alignment = other.m_alignment;
    m_textKind = other.m_textKind;
    m_note = other.m_note;
    m_url = other.m_url;
    m_linkTarget = other.m_linkTarget;
}

// An exact copy, which compares equal to its source, layout flags and alpha included. The caller
// owns it until a chain takes it. "Arial" is just a start value that CopyFields overwrites.
CTextGlyph* CTextGlyph::Clone() const
{
    auto* glyph = new CTextGlyph("Arial", m_size);
    glyph->CopyFields(*this);
    std::copy(m_layoutFlags, m_layoutFlags + 2, glyph->m_layoutFlags);
    glyph->m_alpha = m_alpha;
    return glyph;
}

// Unlike Clone, this resets the layout flags and keeps the glyph's own alpha, so the result may
// compare unequal to its source. It also clears m_next: used on a glyph inside a chain, it would
// cut off those behind it.
void CTextGlyph::CopyFrom(const CTextGlyph& other)
{
    CopyFields(other);
    m_layoutFlags[0] = m_layoutFlags[1] = 0;
    m_next = nullptr;
}

// The link to the next glyph is left out, so glyphs of different chains can be equal;
// CTextField::IsEqual does the walking.
bool CTextGlyph::IsEqual(const CTextGlyph& other) const
{
    const bool fields = m_glyphKind == other.m_glyphKind
        && std::memcmp(m_character, other.m_character, sizeof(m_character)) == 0 && m_size == other.m_size
        && std::equal(m_layoutFlags, m_layoutFlags + 2, other.m_layoutFlags) && m_charPosition == other.m_charPosition
        && m_format == other.m_format && m_weight == other.m_weight && m_italic == other.m_italic
        && m_color == other.m_color && m_alpha == other.m_alpha && m_advance == other.m_advance
        && m_lineHeight == other.m_lineHeight && m_ascent == other.m_ascent && m_descent == other.m_descent
        && m_leading == other.m_leading && m_offsetX == other.m_offsetX
        && m_paragraphValue == other.m_paragraphValue && m_offsetY == other.m_offsetY
        && m_reserved == other.m_reserved && m_letterSpacing == other.m_letterSpacing && m_x == other.m_x
        && m_y == other.m_y && m_lineSpacing == other.m_lineSpacing && m_indent == other.m_indent
        && m_leftMargin == other.m_leftMargin && m_rightMargin == other.m_rightMargin
        && m_alignment == other.m_alignment && m_textKind == other.m_textKind && m_note == other.m_note
        && m_url == other.m_url && m_linkTarget == other.m_linkTarget;
    // The outlines are the longest part to compare, and && reaches them only when the plain fields
    // agree.
    return fields && SameOutline(m_cubicPoints, m_cubicKinds, other.m_cubicPoints, other.m_cubicKinds)
        && SameOutline(m_quadPoints, m_quadKinds, other.m_quadPoints, other.m_quadKinds)
        && std::memcmp(m_fontName, other.m_fontName, sizeof(m_fontName)) == 0;
}

void CTextGlyph::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        // The order here is the file format. The casts fix the width of each value, so that it
        // does not depend on the size of int or size_t.
        ar << m_glyphKind << int32_t(m_size) << int32_t(m_cubicPoints.size()) << AsFlag(m_layoutFlags[0])
           << AsFlag(m_layoutFlags[1]) << int32_t(m_charPosition) << m_format << int32_t(m_weight) << m_italic
           << uint32_t(m_color) << int32_t(m_advance) << int32_t(m_lineHeight) << int32_t(m_offsetX)
           << int32_t(m_paragraphValue) << m_ascent << m_descent << m_leading << int32_t(m_offsetY)
           << int32_t(m_reserved) << int32_t(m_letterSpacing) << m_x << m_y << int32_t(m_lineSpacing)
           << int32_t(m_indent) << int32_t(m_leftMargin) << int32_t(m_rightMargin) << m_alignment << m_textKind
           << m_note << int32_t(m_quadPoints.size()) << m_url << int32_t(m_linkTarget);
        ar.Write(m_character, sizeof(m_character));
        ar.Write(m_fontName, sizeof(m_fontName));
        WriteOutline(ar, m_cubicPoints, m_cubicKinds, version);
        WriteOutline(ar, m_quadPoints, m_quadKinds, version);
        return;
    }
    // Stored widths differ from those of the members, so these values are read into locals and
    // assigned at the end. If reading throws, the glyph is left partly filled.
    int32_t size, charPosition, weight, advance, lineHeight, offsetX, paragraphValue, offsetY, reserved,
        letterSpacing, lineSpacing, indent, leftMargin, rightMargin, linkTarget;
    uint32_t color;
    ar >> m_glyphKind >> size;
    // The count stands between the size and the layout flags and needs its own check, which is why
    // the chain of reads is split here and again at the second count.
    const size_t cubicCount = ReadPointCount(ar);
    ar >> m_layoutFlags[0] >> m_layoutFlags[1] >> charPosition >> m_format >> weight >> m_italic >> color >> advance
        >> lineHeight >> offsetX >> paragraphValue >> m_ascent >> m_descent >> m_leading >> offsetY >> reserved
        >> letterSpacing >> m_x >> m_y >> lineSpacing >> indent >> leftMargin >> rightMargin >> m_alignment
        >> m_textKind >> m_note;
    const size_t quadCount = ReadPointCount(ar);
    ar >> m_url >> linkTarget;
    ar.ReadExact(m_character, sizeof(m_character));
    ar.ReadExact(m_fontName, sizeof(m_fontName));
    // The bytes come straight from the record and could fill the buffer without a terminator; this
    // keeps later string reads inside it.
    m_fontName[FontNameBytes - 1] = '\0';
    // The counts size the arrays: the points must be there first.
    ar.EnsureRemaining((uint64_t(cubicCount) + quadCount) * PointRecordBytes);
    // Points and kinds get the same length, as ReadOutline and WriteOutline need; earlier content
    // is dropped.
    m_cubicPoints.assign(cubicCount, CPointD());
    m_cubicKinds.assign(cubicCount, 0);
    m_quadPoints.assign(quadCount, CPointD());
    m_quadKinds.assign(quadCount, 0);
    ReadOutline(ar, m_cubicPoints, m_cubicKinds, version);
    ReadOutline(ar, m_quadPoints, m_quadKinds, version);
    m_size = size;
    m_charPosition = charPosition;
    m_weight = weight;
    m_color = color;
    m_advance = advance;
    m_lineHeight = lineHeight;
    m_offsetX = offsetX;
    m_paragraphValue = paragraphValue;
    m_offsetY = offsetY;
    m_reserved = reserved;
    m_letterSpacing = letterSpacing;
    m_lineSpacing = lineSpacing;
    m_indent = indent;
    m_leftMargin = leftMargin;
    m_rightMargin = rightMargin;
    m_linkTarget = linkTarget;
    // The record has no alpha, so a glyph stored with 50 comes back with 100.
    m_alpha = 100;
}

char16_t CTextGlyph::GetUnicode() const
{
    // A paragraph break has a fixed character, whatever its bytes hold. The kind is read from the
    // record unchecked, so an unknown value lands in the default and is decoded as a single byte.
    switch (m_glyphKind) {
    case ParagraphBreak:
        return ParagraphBreakChar;
    case DoubleByte:
        return DecodeGlyphBytes(m_character, 2);
    default:
        return DecodeGlyphBytes(m_character, 1);
    }
}

BYTE CTextGlyph::GetStyleBits() const
{
    // Both tests are exact. Weight 700 with italic 1 gives 3 and weight 400 with italic 1 gives 2,
    // while a weight of 900 does not set the first bit.
    return BYTE((m_weight == 700 ? 1 : 0) | (m_italic == 1 ? 2 : 0));
}

// The order is that of the stored link target numbers, so the 0 of a new CTextField means
// "_blank". Numbers outside 0 to 3, such as -1 or 4, give null, which callers must expect. The
// strings are static and must not be freed.
const char* GetLinkTargetName(int target)
{
    static const char* const names[] = {"_blank", "_parent", "_self", "_top"};
    return target >= 0 && target < 4 ? names[target] : nullptr;
}

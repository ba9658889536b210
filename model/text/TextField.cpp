/*
 * Copies, compares and stores a text together with the chain of glyphs it owns. Clone rests on
 * CopyFrom, and copying, comparing and storing each pass on to the glyph's own Clone, IsEqual and
 * Serialize. CopyFrom, IsEqual and both halves of Serialize go through the fields by hand, so a
 * new member has to be added in each of them. The record holds values without names or sizes:
 * reading must follow the order of writing exactly, and later additions sit at the end behind a
 * version check.
 */
#include "model/text/TextField.h"

#include "model/movie/ArchiveInts.h"
#include "model/geometry/PathContour.h"
#include "platform/Archive.h"

#include <algorithm>

// The place in this array is the place in m_rangeFlags: "Numerals" at 2 belongs to
// m_rangeFlags[2]. The flags are stored by position, so moving a name would change what existing
// records mean. A missing name would still compile and leave a null pointer at the end.
const char* const kTextRangeNames[kTextRangeCount] = {
    "Uppercase", "Lowercase", "Numerals", "Punctuation", "BasicLatin", "SimplifiedChinese", "TraditionChineseLevel1",
    "TraditionChineseAll", "ChineseAll", "BasicHangul", "HangulAll", "JapaneseKana", "JapaneseKanjiLevel1",
    "JapaneseAll", "Thai", "Devanagari", "LatinI", "LatinExtendedA", "LatinExtendedB", "LatinExtendedAdd'I", "Greek",
    "Cyrillic", "Armenian", "Arabic", "Hebrew"};


// CopyFrom leaves the id alone, so it is set here by hand; without that the clone would keep the
// -1 of a new text.
std::unique_ptr<CTextField> CTextField::Clone() const
{
    auto text = std::make_unique<CTextField>();
    text->m_id = m_id;
    text->CopyFrom(*this);
    return text;
}

// The other must not be this text, since the own glyphs are deleted before the other chain is
// walked. Neither m_id nor m_next is taken over: the copy keeps its own identity and its place in
// a list.
void CTextField::CopyFrom(const CTextField& other)
{
    m_kind = other.m_kind;
    m_left = other.m_left;
    m_top = other.m_top;
    m_right = other.m_right;
    m_bottom = other.m_bottom;
    m_extraWidthTwips = other.m_extraWidthTwips;
    m_extraHeightTwips = other.m_extraHeightTwips;
    m_selectable = other.m_selectable;
    m_showBorder = other.m_showBorder;
    m_editable = other.m_editable;
    m_lineType = other.m_lineType;
    m_editFlags = other.m_editFlags;
    m_maxChars = other.m_maxChars;
    m_variableName = other.m_variableName;
    m_reservedName = other.m_reservedName;
    m_additionalChars = other.m_additionalChars;
    m_rangeNames = other.m_rangeNames;
    std::copy(other.m_rangeFlags, other.m_rangeFlags + kTextRangeCount, m_rangeFlags);
    m_reservedValue = other.m_reservedValue;
    m_fontName = other.m_fontName;
    m_weight = other.m_weight;
    m_italic = other.m_italic;
    m_color = other.m_color;
    m_fontSize = other.m_fontSize;
    m_alignment = other.m_alignment;
    m_leftMargin = other.m_leftMargin;
    m_rightMargin = other.m_rightMargin;
    m_indent = other.m_indent;
    m_lineSpacing = other.m_lineSpacing;
    m_url = other.m_url;
    m_linkTarget = other.m_linkTarget;
    // The kept HTML and places go along with the glyphs they were matched to, so a copy exports
    // the imported file's version just as its source does, until an edit changes it.
    m_keptHtml = other.m_keptHtml;
    m_keptHtmlWritten = other.m_keptHtmlWritten;
    m_keptPlaces = other.m_keptPlaces;
    m_keptPlacesLaid = other.m_keptPlacesLaid;
    // The old chain goes first, otherwise the clones would be added behind the glyphs already
    // there. Append hands each clone to this text, which then shares no glyph with the other.
    m_glyphs.DeleteAll();
    for (const CTextGlyph* g = other.m_glyphs.GetHead(); g; g = g->GetNext())
        m_glyphs.Append(g->Clone());
}

bool CTextField::IsEqual(const CTextField& other) const
{
    // The range flags are stored as flags: any value but 0 is set.
    const auto sameFlag = [](uint8_t a, uint8_t b) { return (a != 0) == (b != 0); };
    if (m_kind != other.m_kind || m_left != other.m_left || m_top != other.m_top || m_right != other.m_right
        || m_bottom != other.m_bottom || m_extraWidthTwips != other.m_extraWidthTwips
        || m_extraHeightTwips != other.m_extraHeightTwips || m_selectable != other.m_selectable
        || m_showBorder != other.m_showBorder || m_editable != other.m_editable || m_lineType != other.m_lineType
        || m_editFlags != other.m_editFlags || m_maxChars != other.m_maxChars
        || m_variableName != other.m_variableName || m_reservedName != other.m_reservedName
        || m_additionalChars != other.m_additionalChars || m_rangeNames != other.m_rangeNames
        || !std::equal(m_rangeFlags, m_rangeFlags + kTextRangeCount, other.m_rangeFlags, sameFlag)
        || m_reservedValue != other.m_reservedValue)
        return false;
    if (m_fontName != other.m_fontName || m_weight != other.m_weight || m_italic != other.m_italic
        || m_color != other.m_color || m_fontSize != other.m_fontSize || m_alignment != other.m_alignment
        || m_leftMargin != other.m_leftMargin || m_rightMargin != other.m_rightMargin || m_indent != other.m_indent
        || m_lineSpacing != other.m_lineSpacing || m_url != other.m_url || m_linkTarget != other.m_linkTarget)
        return false;
    // Texts with equal glyphs can still export differently when just one of them holds kept HTML
    // or places, so these count as well.
    if (m_keptHtml != other.m_keptHtml || m_keptHtmlWritten != other.m_keptHtmlWritten
        || m_keptPlaces != other.m_keptPlaces || m_keptPlacesLaid != other.m_keptPlacesLaid)
        return false;
    const CTextGlyph* a = m_glyphs.GetHead();
    const CTextGlyph* b = other.m_glyphs.GetHead();
    // The walk stops at the end of the shorter chain. With chains of 3 and 2 glyphs, two pairs are
    // compared, then a is the third glyph and b is null, which the last line turns into false. Two
    // empty chains are equal.
    for (; a && b; a = a->GetNext(), b = b->GetNext())
        if (!a->IsEqual(*b))
            return false;
    return !a && !b;
}

void CTextField::Serialize(CArchive& ar, int version)
{
    SerializeInts(ar, m_id, m_kind, m_left, m_top, m_right, m_bottom);
    if (ar.IsStoring()) {
        ar << m_selectable << m_showBorder << m_editable << m_lineType << int32_t(m_maxChars) << m_variableName
           << m_reservedName << m_additionalChars << int32_t(m_reservedValue) << m_fontName;
    } else {
        // The record has 32-bit values where the members are plain int, so these pass through
        // locals of the stored width, matching the int32_t casts of the writing half.
        int32_t maxChars, reservedValue;
        ar >> m_selectable >> m_showBorder >> m_editable >> m_lineType >> maxChars >> m_variableName
            >> m_reservedName >> m_additionalChars >> reservedValue >> m_fontName;
        m_maxChars = maxChars;
        m_reservedValue = reservedValue;
    }
    SerializeInts(ar, m_weight, m_italic, m_color, m_fontSize, m_alignment, m_leftMargin, m_rightMargin,
                      m_indent, m_lineSpacing);
    if (ar.IsStoring()) {
        ar << m_url << int32_t(m_linkTarget);
        // One byte for each range, as 0 or 1, without a count: the reader takes exactly
        // kTextRangeCount bytes, so another number of ranges would shift whatever follows.
        for (uint8_t flag : m_rangeFlags)
            ar << uint8_t(flag ? 1 : 0);
        ar.WriteListCount(int32_t(m_rangeNames.size()));
        for (const CString& name : m_rangeNames)
            ar << name;
        ar.WriteListCount(m_glyphs.GetCount());
        for (CTextGlyph* g = m_glyphs.GetHead(); g; g = g->GetNext())
            g->Serialize(ar, version);
        // These blocks must stay in rising order of version, and the reading half tests the same
        // numbers. A version 7 record, for example, has the edit flags and the extra twips and
        // ends there.
        if (version >= 5)
            ar << m_editFlags;
        if (version >= 7)
            ar << m_extraWidthTwips << m_extraHeightTwips;
        if (version >= 8) {
            // HTML without what it was written from would never be written.
            const bool kept = !m_keptHtml.IsEmpty();
            ar << (kept ? m_keptHtml : CString()) << (kept ? m_keptHtmlWritten : CString());
            // Places without the layout they were kept for would never be
            // written, nor a list that does not pair with it.
            const bool places = !m_keptPlaces.empty() && m_keptPlaces.size() == m_keptPlacesLaid.size();
            // Both counts are written even when nothing is kept, as two zeros, because the reader
            // expects two lists from version 8 on.
            for (const std::vector<CGlyphPlace>* list : {&m_keptPlaces, &m_keptPlacesLaid}) {
                ar.WriteListCount(places ? int32_t(list->size()) : 0);
                for (size_t i = 0; places && i < list->size(); ++i)
                    ar << int32_t((*list)[i].x) << int32_t((*list)[i].baseline);
            }
        }
        return;
    }
    // From here on the code only reads, as the storing half has returned.
    int32_t linkTarget;
    ar >> m_url >> linkTarget;
    m_linkTarget = linkTarget;
    ar.ReadExact(m_rangeFlags, kTextRangeCount);
    // The argument is the least number of bytes an entry takes: 1 for an empty string, as
    // MinRecordBytes also counts it.
    const int32_t nameCount = ar.ReadListCount(1);
    m_rangeNames.clear();
    for (int32_t i = 0; i < nameCount; ++i) {
        CString name;
        ar >> name;
        m_rangeNames.push_back(std::move(name));
    }
    m_glyphs.DeleteAll();
    const int32_t glyphCount = ar.ReadListCount(CTextGlyph::MinRecordBytes);
    // The glyph joins the chain before it is read, so if its Serialize throws, the chain already
    // owns it. The empty name and size 0 are replaced by the record.
    for (int32_t i = 0; i < glyphCount; ++i)
        m_glyphs.Append(new CTextGlyph("", 0))->Serialize(ar, version);
    if (version >= 5) {
        ar >> m_editFlags;
        // Just the two known bits are kept: a stored 0xFF becomes 0x03.
        m_editFlags &= AutoSize | WordWrap;
    }
    if (version >= 7) {
        ar >> m_extraWidthTwips >> m_extraHeightTwips;
        // A pixel has 20 twips, so a rest beyond whole pixels is at most 19; a stored 25 becomes
        // 19.
        m_extraWidthTwips = std::min<uint8_t>(m_extraWidthTwips, 19);
        m_extraHeightTwips = std::min<uint8_t>(m_extraHeightTwips, 19);
    }
    // Cleared before the version check, so that reading an older record into a used text leaves no
    // HTML or places of its former content.
    m_keptHtml.Empty();
    m_keptHtmlWritten.Empty();
    m_keptPlaces.clear();
    m_keptPlacesLaid.clear();
    if (version < 8)
        return;
    ar >> m_keptHtml >> m_keptHtmlWritten;
    for (std::vector<CGlyphPlace>* list : {&m_keptPlaces, &m_keptPlacesLaid}) {
        // A place takes 8 bytes, two 32-bit values.
        const int32_t count = ar.ReadListCount(8);
        list->resize(size_t(count));
        for (CGlyphPlace& place : *list)
            ar >> place.x >> place.baseline;
    }
    // Laid places vouch for kept ones pair by pair, so lists of 3 and 2 are of no use. Emptying
    // the first is enough: KeptPlacesFor then returns null, and storing writes both as empty.
    if (m_keptPlaces.size() != m_keptPlacesLaid.size())
        m_keptPlaces.clear();
}

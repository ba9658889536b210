// Glyph outlines from the installed fonts: the font's quadratic points at
// the glyph's size, their cubic form for drawing, and the glyph's metrics.

#include "model/text/TextGlyph.h"

#include "model/text/EmbeddedFonts.h"
#include "mordalen/fonts/FontFace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Pause before the second try of a font that did not open.
constexpr auto kFontRetryDelay = std::chrono::milliseconds(20);

// Glyph pixels from font units at the size; wide enough for any stored size.
int ScaledAdvance(int size, int advanceUnits)
{
    // The division cuts toward zero and one pixel is added: size 240 with 512 units gives 120 + 1
    // = 121. The product needs 64 bits, since two large ints would overflow before the clamp.
    const int64_t pixels = int64_t(size) * advanceUnits / 1024 + 1;
    return int(std::clamp<int64_t>(pixels, INT32_MIN, INT32_MAX));
}

} // namespace

// Scales font units so that 1024 of them equal m_size, which must be set beforehand. The
// whole-number line height is cut from the sum of the three values; SetLineSpacing uses it as its
// lower limit.
void CTextGlyph::SetMetrics(int ascent, int descent, int leading)
{
    m_ascent = m_size * double(ascent) / 1024;
    m_descent = m_size * double(descent) / 1024;
    m_leading = m_size * double(leading) / 1024;
    m_lineHeight = int(m_ascent + m_descent + m_leading);
}

// Fills two forms of the outline from the same points. Each quadratic control may add one cubic
// point, so the cubic arrays start at n + controls and are trimmed to j at the end. No points
// leave all four arrays empty.
void CTextGlyph::SetOutline(const std::vector<OutlinePoint>& points, int baselineUnits)
{
    const size_t n = points.size();
    size_t controls = 0;
    for (const OutlinePoint& p : points)
        controls += p.m_kind == kOutlineQuadControl;
    m_quadPoints.resize(n);
    m_quadKinds.resize(n);
    m_cubicPoints.resize(n + controls);
    m_cubicKinds.resize(n + controls);
    const double scale = double(m_size) / 1024;
    auto at = [&](size_t i) { return CPointD(points[i].m_x * scale, (points[i].m_y + baselineUnits) * scale); };
    size_t j = 0;
    for (size_t i = 0; i < n; ++i, ++j) {
        const CPointD p = at(i);
        uint8_t kind = points[i].m_kind == kOutlineMoveTo ? kGlyphPointMove
            : points[i].m_kind == kOutlineQuadControl    ? kGlyphPointBezier
                                                         : kGlyphPointLine;
        const bool last = i + 1 == n;
        const bool beforeMove = !last && points[i + 1].m_kind == kOutlineMoveTo;
        m_quadPoints[i] = p;
        // Here a line point before another move stays without the close flag; the cubic kinds
        // below flag that point too.
        m_quadKinds[i] = kind | ((last || (beforeMove && kind == kGlyphPointBezier)) ? kGlyphPointClose : 0);
        if (last || beforeMove)
            kind |= kGlyphPointClose;
        m_cubicKinds[j] = kind;
        // A control with the close flag fails this test as well and is copied as a single point.
        if (kind != kGlyphPointBezier) {
            m_cubicPoints[j] = p;
            continue;
        }
        // An open quadratic control Q between P0 and P1 becomes the two
        // cubic controls (P0 + 2Q) / 3 and (2Q + P1) / 3.
        const CPointD p0 = j > 0 ? m_cubicPoints[j - 1] : p;
        // Point i + 1 exists, because a control at the end of the array carries the close flag and
        // was copied above.
        const CPointD p1 = at(i + 1);
        // With x values P0 = 0, Q = 3 and P1 = 6 the two controls land at 2 and 4.
        m_cubicPoints[j] = CPointD((p0.x + 2 * p.x) / 3, (p0.y + 2 * p.y) / 3);
        ++j;
        m_cubicPoints[j] = CPointD((2 * p.x + p1.x) / 3, (2 * p.y + p1.y) / 3);
        m_cubicKinds[j] = kGlyphPointBezier;
    }
    // A control that closes a figure is not split.
    m_cubicPoints.resize(j);
    m_cubicKinds.resize(j);
}

// Opens the font anew on each call, whereas LoadOutlineWith keeps a face in its loader. Returns 0
// with the glyph untouched when no font opens. A paragraph break still takes the font's metrics,
// so it has a line height but no advance.
int CTextGlyph::LoadOutline()
{
    BYTE style = GetStyleBits();
    CFontFace face;
    if (!face.LoadFontOrSubstitute(m_fontName, style))
        return 0;
    std::vector<OutlinePoint> points;
    int advance = 0;
    if (!IsParagraphBreak())
        advance = face.GetGlyphOutline(points, GetUnicode(), style);
    SetMetrics(face.GetAscent(), face.GetDescent(), face.GetLeading());
    SetOutline(points, 1024);
    m_advance = IsParagraphBreak() ? 0 : int(std::floor(m_size * double(advance) / 1024)) + 1;
    return 1;
}

// Both failure returns come before the glyph is changed, so LoadOutlineWith can go on to the
// installed fonts. A paragraph break needs just the font; past the second check a null glyph means
// a break.
bool CTextGlyph::LoadEmbeddedOutline(const CEmbeddedFonts& fonts)
{
    const CEmbeddedFontDesc* font = fonts.Find(m_fontName, GetStyleBits());
    if (!font)
        return false;
    const CEmbeddedFontDesc::CGlyph* glyph = IsParagraphBreak() ? nullptr : CEmbeddedFonts::FindGlyph(*font, GetUnicode());
    if (!glyph && !IsParagraphBreak())
        return false;
    std::vector<OutlinePoint> points;
    if (glyph) {
        points.reserve(glyph->m_outline.size());
        for (const CPathPointDesc& point : glyph->m_outline)
            points.push_back(OutlinePoint{point.m_x, point.m_y, point.m_kind});
    }
    SetMetrics(font->m_ascent, font->m_descent, font->m_leading);
    SetOutline(points, font->m_ascent);
    m_advance = glyph ? ScaledAdvance(m_size, glyph->m_advance) : 0;
    return true;
}

int CTextGlyph::LoadOutlineWith(CGlyphFontLoader& loader)
{
    if (loader.embeddedFonts && LoadEmbeddedOutline(*loader.embeddedFonts))
        return 1;
    const BYTE style = GetStyleBits();
    // The requested style is compared, not the synthesised one, which the opening may have
    // changed; a run of glyphs in one font and style then shares one opened face.
    if (loader.fontName != m_fontName || loader.requestedStyle != style) {
        // Failures are kept by name alone, so a missing font costs the retry pause once per loader
        // and not once per glyph, whatever its style.
        if (loader.failedFonts.count(m_fontName))
            return 0;
        BYTE synthesised = style;
        CFontFace opened;
        bool ok = opened.LoadFontOrSubstitute(m_fontName, synthesised);
        if (!ok) {
            std::this_thread::sleep_for(kFontRetryDelay);
            // The first try may have altered the style variable, so the second starts from the
            // requested bits again.
            synthesised = style;
            ok = opened.LoadFontOrSubstitute(m_fontName, synthesised);
        }
        if (!ok) {
            loader.failedFonts.insert(m_fontName);
            return 0;
        }
        // The loader changes only after a successful open, which keeps its face, name and styles
        // matching when another font fails.
        loader.face = opened;
        loader.fontName = m_fontName;
        loader.requestedStyle = style;
        loader.synthesisedStyle = synthesised;
    }
    std::vector<OutlinePoint> points;
    int advance = 0;
    if (!IsParagraphBreak())
        advance = loader.face.GetGlyphOutline(points, GetUnicode(), loader.synthesisedStyle);
    SetMetrics(loader.face.GetAscent(), loader.face.GetDescent(), loader.face.GetLeading());
    SetOutline(points, loader.face.GetAscent());
    m_advance = IsParagraphBreak() ? 0 : ScaledAdvance(m_size, advance);
    return 1;
}

/*
 * Creates fill styles and hands back their ids, reusing an existing style where one matches. The
 * plain Add calls build a style and append it without looking for a duplicate; they meet in Add,
 * which passes ownership to the base table. The FindOrAdd calls search first and fall back on
 * those same Add calls. Their shared core is FindOrAddFill, which also keeps the resulting id in
 * m_lastId; an id of 0 from them means that no fill was found or made.
 */
#include "model/movie/FillStyleTable.h"

#include "model/movie/BitmapItem.h"
#include "model/document/CurrentMovie.h"
#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Alpha 100 (0x64) with rgb 0x0000FF gives 0x640000FF. The mask drops whatever rgb carries in its
// top byte, which would otherwise mix with the alpha, and the shift is done unsigned so that it
// can't run into the sign bit.
int SolidColor(int rgb, uint8_t alpha)
{
    return static_cast<int>((static_cast<unsigned>(alpha) << 24) | (static_cast<unsigned>(rgb) & 0xFFFFFFu));
}

} // namespace

CFillStyleTable::CFillStyleTable(int maxId)
    : CStyleTable(maxId, IDS_TOO_MANY_FILL_STYLES)
{
    // The first style of an empty table gets id 1.
    AddSolidColor(0x64FF0000);
}

int CFillStyleTable::Add(std::unique_ptr<CFillStyle> style)
{
    return style ? Insert(std::move(style), false) : -1;
}

int CFillStyleTable::AddSolidColor(int color)
{
    auto style = std::make_unique<CFillStyle>();
    style->m_type = CFillStyle::Solid;
    style->m_color = color;
    return Add(std::move(style));
}

int CFillStyleTable::AddSolid(int rgb, uint8_t alpha)
{
    return AddSolidColor(SolidColor(rgb, alpha));
}

// Takes over the colour whatever the type of the given style, so a gradient or bitmap fill yields
// a solid of its m_color.
int CFillStyleTable::AddSolidLike(const CFillStyle& like)
{
    return AddSolidColor(like.m_color);
}

int CFillStyleTable::AddBitmap(int bitmapId)
{
    auto style = std::make_unique<CFillStyle>();
    style->m_type = CFillStyle::Bitmap;
    style->m_bitmapId = bitmapId;
    return Add(std::move(style));
}

int CFillStyleTable::AddBitmapItem(std::unique_ptr<CBitmapItem> item)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return 0;
    // The bitmap has to enter the movie first, since the style refers to it by the id this
    // returns.
    return AddBitmap(movie->AddBitmap(std::move(item)));
}

int CFillStyleTable::AddGradient(int type, int stopCount, const CGradientStop* stops)
{
    auto style = std::make_unique<CFillStyle>();
    style->m_type = type;
    style->m_color = 0x64FFFFFF;
    style->m_gradient.SetStops(stopCount, stops);
    return Add(std::move(style));
}

// Clears m_lastId before anything else, so a type it doesn't handle leaves 0 there as well as in
// the result. The type decides which arguments count: color for solids, the stops for gradients,
// the two callables for bitmaps.
template <class BitmapMatch, class BitmapAdd>
int CFillStyleTable::FindOrAddFill(int type, int color, int stopCount, const CGradientStop* stops,
                                   BitmapMatch matchBitmap, BitmapAdd addBitmap)
{
    m_lastId = 0;
    const bool gradient = type == CFillStyle::LinearGradient || type == CFillStyle::RadialGradient;
    if (type != CFillStyle::Solid && type != CFillStyle::Bitmap && !gradient)
        return 0;
    CFillStyle* found = FindIf([&](const CFillStyle& s) {
        if (s.m_type != type)
            return false;
        if (type == CFillStyle::Solid)
            return s.m_color == color;
        if (gradient)
            return s.m_gradient.HasSameStops(stopCount, stops);
        return matchBitmap(s);
    });
    if (found)
        return m_lastId = found->m_id;
    if (type == CFillStyle::Solid)
        return m_lastId = AddSolidColor(color);
    if (gradient)
        return m_lastId = AddGradient(type, stopCount, stops);
    return m_lastId = addBitmap();
}

int CFillStyleTable::FindOrAdd(int type, int rgb, uint8_t alpha, int stopCount, const CGradientStop* stops,
                               int bitmapId)
{
    if (type == CFillStyle::None)
        return 0;
    // A gradient holds 15 stops at most; compare what it would keep.
    CGradientStop fitted[CGradientDef::MaxStops];
    // Without this step a gradient of 20 stops could miss the 15-stop style made from it earlier,
    // and each call would add another.
    stopCount = FitGradientStops(stopCount, stops, fitted);
    return FindOrAddFill(
        type, SolidColor(rgb, alpha), stopCount, fitted,
        [bitmapId](const CFillStyle& s) { return s.m_bitmapId == bitmapId; },
        [this, bitmapId] { return AddBitmap(bitmapId); });
}

int CFillStyleTable::FindOrAddLike(const CFillStyle* like, const CBitmapItem* bitmap)
{
    if (!like)
        return 0;
    // A style of the same content first: the looser match below takes the
    // first gradient of the same stops, whatever its spread, interpolation
    // or colour, so that a style pasted back into its own movie could land
    // on another.
    if (like->m_type != CFillStyle::Bitmap)
        if (const CFillStyle* same = FindIf([like](const CFillStyle& s) { return s.IsEqual(*like); }))
            return m_lastId = same->m_id;
    // Bitmap fills come straight here because their id belongs to the movie they came from and may
    // name another image in this one. With a null bitmap nothing matches and nothing is added, so
    // the result is 0; otherwise a clone is added and the caller keeps its own.
    const CGradientDef& gradient = like->m_gradient;
    // Bitmaps of another movie are recognised by their image.
    return FindOrAddFill(
        like->m_type, like->m_color, gradient.GetStopCount(), gradient.GetStops(),
        [bitmap](const CFillStyle& s) {
            const CBitmapItem* own = FindBitmap(s.m_bitmapId);
            return own && bitmap && own->IsSameImage(*bitmap);
        },
        [this, bitmap] { return bitmap ? AddBitmapItem(bitmap->Clone()) : 0; });
}

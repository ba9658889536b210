#pragma once

// The fill styles of a movie (or the workspace's defaults). New styles go to
// the end of the list; styles are never removed, so ids stay valid.

#include "model/movie/FillStyle.h"
#include "model/movie/StyleTable.h"

class CBitmapItem;

class CFillStyleTable : public CStyleTable<CFillStyle>
{
public:
    // A new table holds style 1: opaque solid blue.
    CFillStyleTable() : CFillStyleTable(MaxStyleId) {}
    explicit CFillStyleTable(int maxId);

    // Takes ownership; null gives -1.
    int Add(std::unique_ptr<CFillStyle> style);
    int AddSolid(int rgb, uint8_t alpha);
    int AddSolidLike(const CFillStyle& style);
    int AddBitmap(int bitmapId);
    // Adds the bitmap to the current movie and a fill of it here; 0 without
    // a current movie.
    int AddBitmapItem(std::unique_ptr<CBitmapItem> item);
    // A gradient of more than 15 stops keeps the 15 FitGradientStops picks.
    int AddGradient(int type, int stopCount, const CGradientStop* stops);
    int FindOrAdd(int type, int rgb, uint8_t alpha, int stopCount, const CGradientStop* stops, int bitmapId);
    // For styles from another movie or the clipboard: a style of the same
    // content, else as FindOrAdd matches (bitmap fills by image).
    int FindOrAddLike(const CFillStyle* style, const CBitmapItem* bitmap);

private:
    int AddSolidColor(int color);
    // The find-or-add of both kinds: solids match by colour, gradients by
    // their stops, bitmaps as the caller says; the id becomes the last id.
    template <class BitmapMatch, class BitmapAdd>
    int FindOrAddFill(int type, int color, int stopCount, const CGradientStop* stops, BitmapMatch matchBitmap,
                      BitmapAdd addBitmap);
};

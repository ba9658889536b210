#pragma once

// The line styles of a movie (or the workspace's defaults). New styles go to
// the front of the list; styles are never removed, so ids stay valid.

#include "model/movie/LineStyle.h"
#include "model/movie/StyleTable.h"

class CLineStyleTable : public CStyleTable<CLineStyle>
{
public:
    // A new table holds style 1: one pixel, opaque blue.
    CLineStyleTable() : CLineStyleTable(MaxStyleId) {}
    explicit CLineStyleTable(int maxId);

    int Add(float width, int rgb, uint8_t alpha);
    int AddLike(const CLineStyle& style);
    // Widths of lines that scale match in quarter pixels (each times 4,
    // truncated); a hairline matches only a hairline, width 0 only width 0.
    int FindOrAdd(float width, int rgb, int alpha);
    // A style of the same width and colour, else as FindOrAdd matches.
    int FindOrAddLike(const CLineStyle* style);

private:
    // Sets the last id to the matching style's id, or 0; returns the style.
    CLineStyle* FindMatch(float width, int color);
};

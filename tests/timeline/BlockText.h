#pragma once

// A layout's frame selection as text: "row:first-last" per block, by row
// and first frame.

#include "model/movie/TimelineLayout.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

inline std::string Blocks(const CTimelineLayout& layout)
{
    std::vector<CFrameBlock> blocks = layout.GetFrameSelection();
    std::sort(blocks.begin(), blocks.end(), [](const CFrameBlock& a, const CFrameBlock& b) {
        return a.row != b.row ? a.row < b.row : a.firstFrame < b.firstFrame;
    });
    std::ostringstream text;
    for (const CFrameBlock& b : blocks)
        text << (text.tellp() > 0 ? " " : "") << b.row << ':' << b.firstFrame << '-' << b.lastFrame;
    return text.str();
}

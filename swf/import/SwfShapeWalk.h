#pragma once

// The outline of an SWF shape as model shapes want it. An SWF edge carries a
// line style and a fill on each side at once; a model shape part has one
// fill or one line of its own. The walk splits the point stream into line,
// fill-0 and fill-1 paths (fill-1 paths run backwards, so that every fill
// path has its fill on the same side), groups them by style, joins open
// pieces of one fill into closed contours and makes the contours that lie
// inside another of the same fill its holes. Pure geometry in twips: no
// model and no window.

#include "mordalen/ShapeDesc.h"

#include <cstdint>
#include <memory_resource>
#include <vector>

struct CImportSegment
{
    enum Kind : uint8_t { Line, Curve, MoveTo };
    Kind kind = Line;
    int32_t controlX = 0;
    int32_t controlY = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct CImportPath
{
    explicit CImportPath(std::pmr::memory_resource* storage = std::pmr::get_default_resource())
        : segments(storage)
    {
    }

    int32_t startX = 0;
    int32_t startY = 0;
    std::pmr::vector<CImportSegment> segments;
    // Box of the start and the segment ends.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool filled = false;

    int32_t EndX() const { return segments.empty() ? startX : segments.back().x; }
    int32_t EndY() const { return segments.empty() ? startY : segments.back().y; }
    bool IsClosed() const { return EndX() == startX && EndY() == startY; }
};

struct CImportShapeGroup
{
    bool line = false;
    int styleIndex = 0;   // 1-based into the record's fill or line styles
    std::vector<CImportPath> parts;
};

// Fill groups first, then line groups. The paths' segments take their room
// from storage: an import walks shapes by the thousand, and a scratch arena
// spares the heap those short-lived arrays.
std::vector<CImportShapeGroup> WalkSwfShape(const CShapeDesc& shape,
                                            std::pmr::memory_resource* storage = std::pmr::get_default_resource());

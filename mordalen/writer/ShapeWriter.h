#pragma once

// Writes a shape of a movie description as a DefineShape3 tag (styles and
// colours with alpha).

#include "mordalen/ShapeDesc.h"
#include "platform/Export.h"

#include <memory>
#include <span>
#include <vector>

class CSwfBuffer;

struct CPointBounds
{
    int32_t xMin = 0;
    int32_t xMax = 0;
    int32_t yMin = 0;
    int32_t yMax = 0;
};

// The box around the points, control points included; all 0 without points.
CPointBounds PointBounds(std::span<const CPathPointDesc> points);

// The most gradient records a SWF 6 or 7 player reads.
constexpr size_t kMaxGradientRecords = 8;

// The gradient as at most kMaxGradientRecords records: a longer one is
// resampled evenly between its first and last ratio, so its colours keep
// their places.
KESTRAVA_EXPORT std::vector<CGradientRecordDesc> FitGradient(std::span<const CGradientRecordDesc> records);

// A bitmap fill whose bitmap the dictionary does not hold before the shape
// (as in a description read from a file whose bitmap could not be decoded)
// becomes a solid fill that fills nothing.
void WriteShapeTag(CSwfBuffer& out, int characterId, const CShapeDesc& shape,
                   const std::vector<std::unique_ptr<CCharacterDesc>>& dictionary);

// The SHAPE records of the shape's points (style bit counts, style changes,
// edges and the end record), as shapes and font glyphs hold them.
void WriteShapeRecords(CSwfBuffer& out, const CShapeDesc& shape);

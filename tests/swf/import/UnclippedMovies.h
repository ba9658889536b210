#pragma once

// Movies as other tools write them (PlaceObject2 with a clip depth,
// RemoveObject2) whose clipping object is gone at some frames while the
// object it clipped goes on: players show that object whole there. A mask
// square of 50 pixels at depth 1 clips depth 2, a blue square of 200
// pixels, both at the stage's corner.

#include <QPoint>
#include <QRgb>

#include <cstdint>
#include <vector>

struct CUnclippedMovie
{
    const char* name;
    std::vector<uint8_t> bytes;
    // For each frame, whether the blue square shows whole.
    std::vector<bool> whole;
    // The character id of the sprite that holds the mask; 0: the main
    // timeline holds it.
    int clip = 0;
};

std::vector<CUnclippedMovie> UnclippedMovies();

// A stage pixel inside the mask square and one outside it, both on the blue
// square.
inline constexpr QPoint kInsideMask{25, 25};
inline constexpr QPoint kOutsideMask{150, 150};
inline constexpr QRgb kSquareBlue = 0xFF0000FF;

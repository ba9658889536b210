#pragma once

// Snapping a client point to the stage grid. The view keeps a copy of the
// grid in client pixels, written by the grid painter at every paint.

#include <cstdint>

enum GridSnapMode : uint8_t {
    SnapOff = 0,
    SnapLoose = 1,
    SnapNormal = 2,
    SnapWide = 3,
    SnapExact = 4,
};

struct CGridSnapState
{
    int m_gridStepX = 0;
    int m_gridStepY = 0;
    int m_gridFirstX = 0;
    int m_gridFirstY = 0;
    uint8_t m_snapMode = SnapOff;
};

// Moves the point onto a grid line when it lies within the mode's tolerance
// of one (on each axis apart), or onto the nearest grid point in exact
// mode. Grid lines are found by floor from the origin, so points left of or
// above it snap as those right of or below it do. A spacing of 0 or less
// leaves that axis alone.
void SnapPointToGrid(const CGridSnapState& grid, int* x, int* y);

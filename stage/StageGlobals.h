#pragma once

// The display depth the canvas of every stage view follows (0 before the
// first view chose one).

#include <cstdint>

extern uint8_t g_DisplayDepth;

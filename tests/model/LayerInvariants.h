#pragma once

// The rules every layer edit must leave a layer in: records numbered 1..n,
// a keyframe first, the plain frames of a span holding fresh copies of
// their keyframe's elements, no element id twice.

#include "model/movie/LayerModel.h"

#include <gtest/gtest.h>

::testing::AssertionResult LayerIsConsistent(const CLayerModel& layer);

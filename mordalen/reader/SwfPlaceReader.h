#pragma once

// PlaceObject, PlaceObject2 and PlaceObject3, and the clip actions of the
// later two.

#include "mordalen/reader/SwfReadContext.h"
#include "mordalen/reader/SwfStream.h"
#include "mordalen/reader/SwfTimeline.h"

// placeVersion 1 to 3; tag: the whole tag data.
CSwfPlaceTag ReadPlaceObject(CSwfStream& tag, int placeVersion, const CSwfReadContext& context);

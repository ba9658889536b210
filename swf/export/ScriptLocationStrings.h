#pragma once

#include "platform/Types.h"

// The Location texts of compiler messages.
constexpr UINT IDS_LOCATION_INITCLIP = 236;         // "Symbol = %s, "
constexpr UINT IDS_LOCATION_SCENE_FRAME = 237;      // scene, layer, frame
constexpr UINT IDS_LOCATION_SYMBOL_FRAME = 238;     // symbol, layer, frame
constexpr UINT IDS_LOCATION_SCENE_INSTANCE = 239;   // scene, layer, frame, instance
constexpr UINT IDS_LOCATION_SYMBOL_INSTANCE = 240;  // symbol, layer, frame, instance

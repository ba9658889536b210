#pragma once

// A module's string list: its ids and their texts in one place, so that an
// id without a text cannot exist. A list macro MODEL_STRINGS(X) whose lines
// are X(IDS_SCENE_NAME, 180, "Scene %d"), X(IDS_LAYER_NAME, 252, "Layer %d"),
// ..., followed by KESTRAVA_STRING_TABLE(Model, MODEL_STRINGS), gives the
// constants IDS_SCENE_NAME and IDS_LAYER_NAME and the table kModelStrings,
// which registers itself in every program that links a file including the
// list (an inline variable, initialised once per program).

#include "platform/StringTable.h"

#define KESTRAVA_STRING_ID(name, id, text) inline constexpr UINT name = id;
#define KESTRAVA_STRING_ENTRY(name, id, text) StringEntry{id, #name, text},

#define KESTRAVA_STRING_TABLE(module, LIST)                                      \
    LIST(KESTRAVA_STRING_ID)                                                     \
    inline constexpr StringEntry k##module##Strings[] = {LIST(KESTRAVA_STRING_ENTRY)}; \
    inline const StringTableRegistration k##module##StringsRegistration{#module, k##module##Strings};

#pragma once

// Buttons: DefineButton and DefineButton2 with their state records and
// handlers, and the tags that complete an earlier button (DefineButtonCxform,
// DefineButtonSound).

#include "mordalen/ButtonDesc.h"
#include "mordalen/reader/SwfReadContext.h"
#include "mordalen/reader/SwfStream.h"

#include <memory>

// buttonVersion 1 or 2; tag: the data after the button id.
std::unique_ptr<CButtonDesc> ReadButton(CSwfStream& tag, int buttonVersion, const CSwfReadContext& context);
// tag: the whole tag data.
void ReadButtonCxform(CSwfStream& tag, CSwfReadContext& context);
void ReadButtonSound(CSwfStream& tag, CSwfReadContext& context);

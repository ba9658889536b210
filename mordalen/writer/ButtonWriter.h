#pragma once

// Writes a button of a movie description: DefineButton2 with its state
// records and handlers, and DefineButtonSound when a state has a sound.

#include "mordalen/ButtonDesc.h"

class CSwfBuffer;

void WriteButtonTags(CSwfBuffer& out, int characterId, const CButtonDesc& button);

#pragma once

// Writes a bitmap of a movie description: JPEG (DefineBitsJPEG2, or
// DefineBitsJPEG3 with its alpha channel) or lossless with alpha
// (DefineBitsLossless2), as the record's compression asks.

#include "mordalen/BitmapDesc.h"

class CSwfBuffer;

void WriteBitmapTag(CSwfBuffer& out, int characterId, const CBitmapDesc& bitmap);

#pragma once

// The bitmap tags: DefineBits with the shared JPEGTables, DefineBitsJPEG2,
// DefineBitsJPEG3 and DefineBitsJPEG4 (JPEG with an alpha plane, or PNG and
// GIF data), DefineBitsLossless and DefineBitsLossless2.

#include "mordalen/BitmapDesc.h"
#include "mordalen/reader/SwfReadContext.h"
#include "mordalen/reader/SwfStream.h"

#include <memory>

// Keeps the tables that DefineBits images share.
void ReadJpegTables(CSwfStream& tag, CSwfReadContext& context);
// tag: the data after the bitmap id; tagCode one of the four JPEG tags.
std::unique_ptr<CBitmapDesc> ReadJpegBitmap(CSwfStream& tag, int tagCode, CSwfReadContext& context);
// tag: the data after the bitmap id.
std::unique_ptr<CBitmapDesc> ReadLosslessBitmap(CSwfStream& tag, bool withAlpha, CSwfReadContext& context);

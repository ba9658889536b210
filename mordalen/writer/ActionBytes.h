#pragma once

// Checks of the action byte forms that a description carries (Mordalen.h)
// before they are copied into the file; each throws CSwfWriteError when the
// bytes overrun their buffer.

#include "mordalen/writer/SwfBuffer.h"

#include <cstdint>

// Appends AVM1 action records, adding the ActionEnd they may lack.
void WriteActionRecords(CSwfBuffer& out, const uint8_t* bytes, int32_t size);

// Appends the CLIPACTIONS structure of PlaceObject2 around the records.
void WriteClipActions(CSwfBuffer& out, const uint8_t* bytes, int32_t size);

// Checks BUTTONCONDACTION records and appends them with the size of the last
// one set to 0.
void WriteButtonCondActions(CSwfBuffer& out, const uint8_t* bytes, int32_t size);

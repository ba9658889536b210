#pragma once

// Text messages of the program: a string-table text formatted with
// printf-style arguments and shown in a box.

#include "platform/Export.h"
#include "platform/MessageBox.h"
#include "platform/Types.h"

// A box owned by the main window, captioned with the application title.
KESTRAVA_EXPORT int ShowStringMessage(UINT type, UINT textId, ...);
// A box without an owner, captioned with a string-table text.
KESTRAVA_EXPORT int ShowStringMessageBox(UINT type, UINT captionId, UINT textId, ...);
// A literal text in an owned box.
KESTRAVA_EXPORT int AfxMessageBox(const char* text, UINT type = MB_OK);
// A string-table text in an owned box.
KESTRAVA_EXPORT int AfxMessageBox(UINT textId, UINT type = MB_OK);

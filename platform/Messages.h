#pragma once

// Text messages of the program: a string-table text formatted with
// printf-style arguments and shown in a box.

#include "platform/MessageBox.h"
#include "platform/Types.h"

// A box owned by the main window, captioned with the application title.
int ShowStringMessage(UINT type, UINT textId, ...);
// A box without an owner, captioned with a string-table text.
int ShowStringMessageBox(UINT type, UINT captionId, UINT textId, ...);
// A literal text in an owned box.
int AfxMessageBox(const char* text, UINT type = MB_OK);
// A string-table text in an owned box.
int AfxMessageBox(UINT textId, UINT type = MB_OK);

#pragma once

// Comment markers in a script text, found outside quoted strings (single or
// double quotes, a backslash escaping the next character).

#include "platform/String.h"

// The first "//" outside strings and block comments: its position and, when
// asked, that of the first line feed after it (-1 when there is none).
bool FindLineComments(const CString& text, int& position, int* lineEnd = nullptr);
// The first "/*" outside strings and line comments that has its "*/": the
// positions of "/*" and of the closing "*"; -1 and -1 when there is none.
bool FindBlockComments(const CString& text, int& start, int& end);
// Removes the markers of every comment ("//" of line comments, "/*" and "*/"
// of closed block comments) and keeps their words as code; returns how many
// comments lost their markers.
int StripComments(CString& text);

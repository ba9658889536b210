#pragma once

// Opening a file in another program, as the shell's "open" verb did: in the
// program the desktop associates with the file's type, or in a program the
// user chose. The file always travels as one argument of its own, never
// inside a command line, so no character of its name can change what runs.

#include "platform/Export.h"
#include "platform/String.h"

#include <functional>

// Results in the shell's terms: above 32 is success.
constexpr int SHELL_OPEN_OK = 33;
// The file is not there.
constexpr int SE_ERR_FNF = 2;
// No program is associated with the file's type.
constexpr int SE_ERR_NOASSOC = 31;
// The desktop's opener (xdg-open) could not be started.
constexpr int SE_ERR_NO_OPENER = 0;

// Opens the file in the desktop's program for its type.
KESTRAVA_EXPORT int ShellOpenFile(const CString& path);
// Starts the program with the file as its only argument; false when the
// program cannot be started.
KESTRAVA_EXPORT bool OpenFileWithProgram(const CString& program, const CString& path);

// Tests answer instead of starting programs: the handler gets the program
// (empty for the desktop's choice) and the file, and returns the result
// (for OpenFileWithProgram, above 32 counts as started). An empty handler
// restores the real opener; the previous handler is returned.
using ShellOpenHandler = std::function<int(const CString& program, const CString& path)>;
KESTRAVA_EXPORT ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);

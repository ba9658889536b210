#pragma once

// A syntax check of one script through the compiler, set up as for export
// but without a movie.

#include "platform/String.h"

#include <memory>

class CCompilerMessageList;
class CASSourceLocation;

struct CSyntaxCheckRequest
{
    int swfVersion = 7;
    int actionScriptVersion = 2;
    // The Actions pane's check is marked as such to the compiler.
    bool paneCheck = false;
    // The document whose folder relative class paths and includes start
    // from; empty for a document never saved.
    CString documentPath;
};

// Compiles the location's script for its kind; messages point to the
// location. 0 clean, 1 warnings only, -1 errors.
int CheckScriptSyntax(const CSyntaxCheckRequest& request, CASSourceLocation& location, CCompilerMessageList& messages);

// The check as the editors run it: the compiler-information pane is cleared
// and bound to the active child frame, the script is checked, and its
// messages (errors, and the warnings of a successful check) go to the pane,
// which then keeps the location. True when the script has no errors.
bool CheckAndReport(const CSyntaxCheckRequest& request, std::unique_ptr<CASSourceLocation> location);

#pragma once

#include "quintrel/Quintrel.h"

namespace quintrel {

// What one compiler object was set up with: the target, the flags and the
// host's callbacks.
struct CompilerSettings
{
    int swfVersion = 7;
    int actionScriptVersion = 2;
    bool omitTrace = false;
    bool testMovie = false;
    CString documentPath;

    FindSceneFrameProc findSceneFrame = nullptr;
    FindSceneIndexFrameProc findSceneIndexFrame = nullptr;
    FindLabelFrameProc findLabelFrame = nullptr;
    ResolveClassFileProc resolveClassFile = nullptr;
    ResolveIncludeFileProc resolveIncludeFile = nullptr;
    void* context = nullptr;

    // SWF 7 players compare names with case; older ones ignore it.
    bool IsCaseSensitive() const { return swfVersion >= 7; }
    bool HasRegisterFunctions() const { return swfVersion >= 7; }
    bool HasExceptions() const { return swfVersion >= 7; }
};

} // namespace quintrel

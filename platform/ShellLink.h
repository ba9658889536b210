#pragma once

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

// The path a shortcut points to: a symbolic link is followed to its final
// target, and a ".lnk" file in the Shell Link binary format gives the target
// recorded in it. S_OK with the target; an error with an empty target for a
// file that is neither.
KESTRAVA_EXPORT HRESULT ResolveShellLink(const char* linkPath, CString& target);

#pragma once

// The string table: texts by numeric id, kept in resources/strings.

#include "platform/String.h"
#include "platform/Types.h"

// The entry, or an empty string when the table has no such id.
CString LoadResString(UINT id);
bool HasResString(UINT id);
// The entry formatted with printf-style arguments.
CString FormatResString(UINT id, ...);

#pragma once

// The temporary files this program owns: those it made or was handed to
// remove, until it removes them. Names in the shared temporary folder are
// taken again by other programs once a file is gone, so a file is removed
// only while it is owned, and its first removal ends that: a second one of
// the same name leaves whatever another program has made there since.

#include "platform/Export.h"
#include "platform/String.h"

KESTRAVA_EXPORT void OwnTemporaryFile(const CString& path);
// Removes the file while this program owns it, and gives it up; false when
// it was not owned (nothing is removed then).
KESTRAVA_EXPORT bool RemoveOwnedTemporaryFile(const CString& path);

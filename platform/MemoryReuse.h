#pragma once

#include "platform/Export.h"

// The program's allocator settings, made once at start-up before any thread
// runs: large blocks come from the heap and freed memory stays with the
// process, so that a second export or import reuses pages that are already
// mapped instead of faulting in fresh zeroed ones from the kernel.
KESTRAVA_EXPORT void KeepFreedMemoryForReuse();

#include "platform/MemoryReuse.h"

#include <malloc.h>

namespace {

// glibc's largest mmap threshold on 64-bit systems: blocks up to this size
// come from the heap and are reused after they are freed.
constexpr int kMmapThreshold = 32 * 1024 * 1024;
// Free memory at the top of the heap is given back to the system only past
// this much, so that the program's working memory between two large jobs
// stays mapped.
constexpr int kTrimThreshold = 256 * 1024 * 1024;

} // namespace

void KeepFreedMemoryForReuse()
{
    ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

#pragma once

// The critical section of the filters: a recursive lock, since a filter's
// state lock is taken again by its pins on the same thread.

#include <mutex>

using CCritSec = std::recursive_mutex;
using CAutoLock = std::lock_guard<std::recursive_mutex>;

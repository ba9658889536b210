#pragma once

// Opens a plug-in shared object by its absolute path and looks up its entry
// points by name; every failure is answered with a reason that names the
// plug-in.

#include "platform/String.h"

#include <initializer_list>

// The handle for dlclose, with each entry point in its slot of `entries`
// (in the order of `names`); null with the reason when the file cannot be
// opened or lacks an entry point.
void* OpenPluginLibrary(const CString& path, std::initializer_list<const char*> names, void** entries,
                        CString* error);

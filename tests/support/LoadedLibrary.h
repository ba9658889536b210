#pragma once

// Whether the process has loaded the shared library of that name already.

#include <dlfcn.h>

inline bool IsLibraryLoaded(const char* soname)
{
    void* library = ::dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (library)
        ::dlclose(library);
    return library != nullptr;
}

/*
 * Loads a shared object and resolves its entry points all or nothing: one missing name closes the
 * library again, so a non-null handle means that every slot is filled.
 */
#include "model/effects/PluginLibrary.h"

#include "model/document/ModelStrings.h"
#include "platform/StringTable.h"

#include <dlfcn.h>

void* OpenPluginLibrary(const CString& path, std::initializer_list<const char*> names, void** entries,
                        CString* error)
{
    // Only the given file: a bare name would send the loader searching the
    // library path.
    if (path.IsEmpty() || path[0] != '/') {
        *error = FormatResString(IDS_PLUGIN_NOT_LOADED, path.GetString(), "not an absolute path");
        return nullptr;
    }
    // RTLD_NOW makes unresolved functions fail here, with a reason, instead of at their first
    // call.
    void* handle = dlopen(path.GetString(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        *error = FormatResString(IDS_PLUGIN_NOT_LOADED, path.GetString(), reason ? reason : "unknown reason");
        return nullptr;
    }
    // The caller's array needs at least as many slots as there are names.
    int slot = 0;
    for (const char* name : names) {
        entries[slot] = dlsym(handle, name);
        if (!entries[slot++]) {
            *error = FormatResString(IDS_PLUGIN_NO_ENTRY_POINT, path.GetString(), name);
            dlclose(handle);
            return nullptr;
        }
    }
    return handle;
}

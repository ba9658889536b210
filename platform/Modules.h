#pragma once

// The program's own loadable modules: shared objects beside its shared
// libraries that hold large parts loaded on first use (the web engine's
// player page, the script editor's control). A module stays loaded for the
// process's life.

#include "platform/Export.h"

#include <QByteArray>
#include <QString>

// The module's full path. Modules are opened by full path: a bare name would
// be looked up through the run path of the caller of dlopen, which a
// sanitizer's interceptor replaces with its own.
KESTRAVA_EXPORT QByteArray GetModulePath(const char* moduleFile);
// Loads the module at the path and finds the entry point; null with the
// reason (the path and what failed) in error.
KESTRAVA_EXPORT void* LoadModuleEntry(const QByteArray& path, const char* entryName, QString* error);
// The same for a module beside the program's shared libraries, loaded by the
// first call from any thread: later calls give the same entry, or null with
// the same reason, without trying again.
KESTRAVA_EXPORT void* LoadModuleEntryOnce(const char* moduleFile, const char* entryName, QString* error);

/*
 * Finds shared objects beside the library that holds this code, loads them and looks up an entry
 * point by name. LoadModuleEntryOnce combines these steps and remembers each outcome by module and
 * entry name.
 */
#include "platform/Modules.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>

QByteArray GetModulePath(const char* moduleFile)
{
    Dl_info info{};
    // The address of this very function makes dladdr report the library it was linked into,
    // wherever that is installed.
    if (::dladdr(reinterpret_cast<void*>(&GetModulePath), &info) && info.dli_fname)
        return QFile::encodeName(QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + '/' +
                                 QString::fromUtf8(moduleFile));
    return moduleFile;
}

void* LoadModuleEntry(const QByteArray& path, const char* entryName, QString* error)
{
    void* module = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        if (error)
            *error = QStringLiteral("The module %1 could not be loaded: %2")
                         .arg(QFile::decodeName(path), QString::fromLocal8Bit(::dlerror()));
        return nullptr;
    }
    void* entry = ::dlsym(module, entryName);
    if (!entry && error)
        *error = QStringLiteral("The module %1 has no entry point %2")
                     .arg(QFile::decodeName(path), QString::fromLatin1(entryName));
    return entry;
}

void* LoadModuleEntryOnce(const char* moduleFile, const char* entryName, QString* error)
{
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::pair<void*, QString>> loaded;
    // Held during the load, so a second thread waits for the result. A module's initializers must
    // therefore not call this function.
    std::lock_guard<std::mutex> lock(mutex);
    auto [found, added] = loaded.try_emplace({moduleFile, entryName});
    // A failure is stored too, as null with its reason.
    if (added)
        found->second.first = LoadModuleEntry(GetModulePath(moduleFile), entryName, &found->second.second);
    if (error)
        *error = found->second.second;
    return found->second.first;
}

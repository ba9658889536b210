/*
 * Keeps a locked set of file paths the program has claimed, and deletes a file only when its path
 * is in that set.
 */
#include "platform/TemporaryFiles.h"

#include <QFile>

#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex g_ownedMutex;

std::set<std::string>& Owned()
{
    static std::set<std::string> owned;
    return owned;
}

} // namespace

void OwnTemporaryFile(const CString& path)
{
    if (path.IsEmpty())
        return;
    std::lock_guard<std::mutex> lock(g_ownedMutex);
    Owned().insert(path.Str());
}

bool RemoveOwnedTemporaryFile(const CString& path)
{
    {
        std::lock_guard<std::mutex> lock(g_ownedMutex);
        // Erasing under the lock lets just one of several competing callers go on to delete the
        // file.
        if (Owned().erase(path.Str()) == 0)
            return false;
    }
    QFile::remove(path.ToQString());
    return true;
}

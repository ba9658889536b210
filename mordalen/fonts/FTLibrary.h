#pragma once

// The one FreeType library of the process and its cache of opened faces.
// Faces stay open until the library object is destroyed. FreeType faces are
// not thread safe, so every user of a cached face holds Lock() while it
// opens or reads one (the export thread reads faces while the UI thread may
// lay out text).

#include "platform/Export.h"
#include "platform/SingletonRegistry.h"
#include "platform/String.h"

#include <cstdint>
#include <mutex>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

struct FaceCacheEntry
{
    FT_FaceRec_* m_face = nullptr;
    int32_t m_faceIndex = 0;
    CString m_path;
};

class KESTRAVA_EXPORT CFTLibrary : public CSingleton
{
public:
    // Starts FreeType; the handle stays null when that fails.
    CFTLibrary();
    // Closes the cached faces, last first, then the library.
    ~CFTLibrary() override;
    CFTLibrary(const CFTLibrary&) = delete;
    CFTLibrary& operator=(const CFTLibrary&) = delete;

    // The object registered as "CFTLibrary", created on first use.
    static CFTLibrary* GetInstance();

    FT_LibraryRec_* GetHandle() const { return m_library; }

    // The cached face of this file and index, opened and cached on first
    // use; null when FreeType is not running or the face does not open.
    // Paths are compared exactly: Linux file names are case-sensitive.
    FT_FaceRec_* OpenFace(const char* path, int faceIndex);

    // Taken while a face of this library is opened or read.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock<std::recursive_mutex>(m_mutex); }

    size_t GetCachedFaceCount() const { return m_faces.size(); }

private:
    std::vector<FaceCacheEntry> m_faces;
    FT_LibraryRec_* m_library = nullptr;
    std::recursive_mutex m_mutex;
};

/*
 * Starts FreeType once and keeps each face it opens in a list searched by path and index, so a
 * repeated request gets the same pointer. Callers borrow faces and must not close them.
 */
#include "mordalen/fonts/FTLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

CFTLibrary::CFTLibrary()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0)
        m_library = library;
}

CFTLibrary::~CFTLibrary()
{
    for (auto it = m_faces.rbegin(); it != m_faces.rend(); ++it)
        FT_Done_Face(it->m_face);
    m_faces.clear();
    if (m_library)
        FT_Done_FreeType(m_library);
}

CFTLibrary* CFTLibrary::GetInstance()
{
    return CSingletonRegistry::GetOrCreate<CFTLibrary>("CFTLibrary");
}

FT_FaceRec_* CFTLibrary::OpenFace(const char* path, int faceIndex)
{
    // The mutex is recursive, so a caller already holding Lock() can open a face without blocking
    // itself.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const FaceCacheEntry& entry : m_faces)
        if (entry.m_faceIndex == faceIndex && entry.m_path == path)
            return entry.m_face;
    if (!m_library || !path)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, path, faceIndex, &face) != 0)
        return nullptr;
    m_faces.push_back({face, faceIndex, CString(path)});
    return face;
}

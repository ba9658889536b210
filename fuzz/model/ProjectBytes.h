#pragma once

// A project file's bytes read into a movie document as File > Open reads a
// project file, for the fuzz targets that start from one.

#include "model/document/UntitledDoc.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// False when the bytes end in an archive error.
inline bool ReadProjectBytes(CUntitledDoc& document, const uint8_t* data, size_t size)
{
    CMemFile file(std::vector<uint8_t>(data, data + size));
    try {
        CArchive ar(&file, CArchive::load);
        document.Serialize(ar);
    } catch (const CException&) {
        return false;
    }
    return true;
}

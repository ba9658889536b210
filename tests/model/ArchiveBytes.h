#pragma once

// Writing model objects to bytes and reading them back through the archive.

#include "platform/Archive.h"
#include "platform/File.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

template <class T>
Bytes StoreBytes(T& object, int version = 3)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar, version);
        ar.Close();
    }
    return file.Detach();
}

template <class T>
void LoadBytes(T& object, const Bytes& bytes, int version = 3)
{
    CMemFile file{Bytes(bytes)};
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar, version);
}

// Bytes from a text of hex pairs; "XX*N" repeats a byte N times and "#"
// starts a comment that runs to the end of the line.
Bytes ParseHexFixture(const std::string& text);
Bytes ReadHexFixture(const std::string& path);

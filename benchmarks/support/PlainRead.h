#pragma once

// The limit that reads of a movie are measured against: the file's bytes
// read whole, with nothing made of them.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<char> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

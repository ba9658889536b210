#include "mordalen/projector/ProjectorFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr char kProjectorMagic[8] = {'K', 'V', 'P', 'R', 'O', 'J', '0', '1'};
constexpr size_t kTrailerBytes = 16;

void PutInt(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t GetInt(const uint8_t* in, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

void AppendEntry(std::vector<uint8_t>& out, const std::string& name, const std::vector<uint8_t>& data)
{
    PutInt(out, name.size(), 4);
    out.insert(out.end(), name.begin(), name.end());
    PutInt(out, data.size(), 8);
    out.insert(out.end(), data.begin(), data.end());
}

// A relative path inside its folder.
bool IsSafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return false;
    for (const auto& part : fs::path(name))
        if (part == "..")
            return false;
    return true;
}

} // namespace

int WriteProjectorFile(const std::string& swfPath, const std::string& exePath, const std::string& playerPath,
                       const std::string& playerFolder, std::string& error)
{
    std::vector<uint8_t> program;
    std::vector<uint8_t> movie;
    if (!ReadWholeFile(playerPath, program) || program.empty()) {
        error = "Cannot read the player program " + playerPath;
        return 0;
    }
    if (!ReadWholeFile(swfPath, movie) || movie.empty()) {
        error = "Cannot read the movie " + swfPath;
        return 0;
    }
    std::vector<uint8_t> out = std::move(program);
    const uint64_t payloadOffset = out.size();
    AppendEntry(out, PROJECTOR_MOVIE_ENTRY, movie);

    std::error_code failure;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(playerFolder, failure), end; !failure && it != end;
         it.increment(failure))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (failure || files.empty()) {
        error = "Cannot read the player's files in " + playerFolder;
        return 0;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::vector<uint8_t> data;
        if (!ReadWholeFile(file, data)) {
            error = "Cannot read " + file.string();
            return 0;
        }
        AppendEntry(out, "Player/" + fs::relative(file, playerFolder).generic_string(), data);
    }
    out.insert(out.end(), std::begin(kProjectorMagic), std::end(kProjectorMagic));
    PutInt(out, payloadOffset, 8);

    {
        std::ofstream file(exePath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!file.flush()) {
            file.close();
            fs::remove(exePath, failure);
            error = "Cannot write the projector " + exePath;
            return 0;
        }
    }
    fs::permissions(exePath,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    failure);
    return 1;
}

bool ReadProjectorPayload(const std::string& path, std::vector<CProjectorEntry>& entries, std::string& error)
{
    entries.clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        error = "Cannot read " + path;
        return false;
    }
    const size_t size = bytes.size();
    if (size < kTrailerBytes ||
        std::memcmp(bytes.data() + size - kTrailerBytes, kProjectorMagic, sizeof(kProjectorMagic)) != 0) {
        error = "No movie is attached to " + path;
        return false;
    }
    const size_t end = size - kTrailerBytes;
    uint64_t offset = GetInt(bytes.data() + end + 8, 8);
    auto damaged = [&](const char* what) {
        error = "The projector " + path + " is damaged: " + what + " at offset " + std::to_string(offset);
        entries.clear();
        return false;
    };
    if (offset > end)
        return damaged("payload offset beyond the file");
    while (offset < end) {
        if (end - offset < 4)
            return damaged("truncated entry name length");
        const uint64_t nameLength = GetInt(bytes.data() + offset, 4);
        if (end - offset - 4 < nameLength + 8)
            return damaged("truncated entry name");
        const std::string name(reinterpret_cast<const char*>(bytes.data() + offset + 4), nameLength);
        if (!IsSafeEntryName(name))
            return damaged("entry name outside its folder");
        const uint64_t dataOffset = offset + 4 + nameLength + 8;
        const uint64_t dataLength = GetInt(bytes.data() + offset + 4 + nameLength, 8);
        if (dataLength > end - dataOffset)
            return damaged("truncated entry data");
        entries.push_back({name, std::vector<uint8_t>(bytes.begin() + static_cast<ptrdiff_t>(dataOffset),
                                                                       bytes.begin() + static_cast<ptrdiff_t>(dataOffset + dataLength))});
        offset = dataOffset + dataLength;
    }
    return true;
}

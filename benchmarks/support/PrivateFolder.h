#pragma once

// A folder of the benchmark run's own, made with mkdtemp under the temporary
// folder and removed with everything in it when the run ends, so that two
// runs at once never write the same files.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

inline const std::string& BenchmarkFolder()
{
    struct Folder
    {
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "kestrava-bench-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                throw std::runtime_error("cannot make a folder for the benchmark files in " + pattern);
            path = pattern;
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::string path;
    };
    static const Folder folder;
    return folder.path;
}

// A path of the given name in the run's own folder.
inline std::string BenchmarkPath(const std::string& name)
{
    return BenchmarkFolder() + "/" + name;
}

#pragma once

// The process's resident memory and its high-water mark, which Linux
// resets when 5 is written to /proc/self/clear_refs: the peak of one piece
// of work is the mark after it less the resident memory before it.

#include <fstream>
#include <string>

inline void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The field of /proc/self/status ("VmRSS", "VmHWM"), or of another process's
// status file, in bytes; 0 when absent.
inline double StatusBytes(const std::string& field, const std::string& statusFile = "/proc/self/status")
{
    std::ifstream status(statusFile);
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) * 1024;
    }
    return 0;
}

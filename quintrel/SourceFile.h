#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quintrel {

// One script text being compiled: the main script or a file brought in by
// #include. Messages take their source line from here.
class SourceFile
{
public:
    SourceFile(std::string name, std::string text, bool isInclude);

    const std::string& Name() const { return m_name; }
    const std::string& Text() const { return m_text; }
    bool IsInclude() const { return m_isInclude; }
    // The text of a line (from 1) without its line break.
    std::string_view Line(int line) const;

private:
    std::string m_name;
    std::string m_text;
    bool m_isInclude;
    std::vector<size_t> m_lineStarts;
};

// Reads a whole script file; false for what is no regular file (devices and
// pipes, whose reading may never end) or cannot be opened.
bool ReadScriptFile(const char* path, std::string& text);

} // namespace quintrel

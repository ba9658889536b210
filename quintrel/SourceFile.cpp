/*
 * Holds a script's text with the offset at which each line starts, so that a message can quote its
 * source line, and reads script files from disk.
 */
#include "quintrel/SourceFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quintrel {

SourceFile::SourceFile(std::string name, std::string text, bool isInclude)
    : m_name(std::move(name)), m_text(std::move(text)), m_isInclude(isInclude)
{
    // A UTF-8 byte-order mark is not part of the script.
    if (m_text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        m_text.erase(0, 3);
    m_lineStarts.push_back(0);
    for (size_t i = 0; i < m_text.size(); ++i) {
        // A CR LF pair is one line break, while a lone CR or LF also counts. The text a, CR LF, b,
        // LF gives the starts 0, 3 and 5, the last being an empty line.
        if (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n')
            ++i;
        if (m_text[i] == '\n' || m_text[i] == '\r')
            m_lineStarts.push_back(i + 1);
    }
}

std::string_view SourceFile::Line(int line) const
{
    // A line number outside the text yields an empty view.
    if (line < 1 || static_cast<size_t>(line) > m_lineStarts.size())
        return {};
    size_t start = m_lineStarts[line - 1];
    size_t end = start;
    while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r')
        ++end;
    return std::string_view(m_text).substr(start, end - start);
}

bool ReadScriptFile(const char* path, std::string& text)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return false;
    std::ostringstream out;
    // An empty file copies nothing, which is not an error.
    out << in.rdbuf();
    text = out.str();
    return true;
}

} // namespace quintrel

#pragma once

#include "quintrel/Quintrel.h"
#include "quintrel/SourceFile.h"

#include <memory>
#include <string>
#include <vector>

namespace quintrel {

// Where a piece of the program came from: a file of the compile and a line.
struct SourcePos
{
    int file = 0;
    int line = 0;
};

// Collects the messages of one compile into the caller's message list, with
// the file name and the text of the offending line.
class Diagnostics
{
public:
    Diagnostics(CCompilerMessageList& list, void* location);

    // The first file added is the main script; the index is kept in SourcePos.
    int AddFile(std::unique_ptr<SourceFile> file);
    const SourceFile& File(int index) const { return *m_files[static_cast<size_t>(index)]; }
    int FileCount() const { return static_cast<int>(m_files.size()); }

    void Error(SourcePos pos, const std::string& text);
    void Warning(SourcePos pos, const std::string& text);

    bool HasErrors() const { return m_errors > 0; }
    // 0 without messages, 1 with warnings only, -1 with errors.
    int Result() const;

private:
    void Add(int severity, SourcePos pos, const std::string& text);

    CCompilerMessageList& m_list;
    void* m_location;
    std::vector<std::unique_ptr<SourceFile>> m_files;
    int m_errors = 0;
    int m_warnings = 0;
};

// A text for a message, cut to about maxBytes with "..." when longer.
std::string Shorten(std::string_view text, size_t maxBytes);
// Quotes a token or name for a message: 'name', shortened.
std::string Quote(std::string_view text);

} // namespace quintrel

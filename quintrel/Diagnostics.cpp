/*
 * Passes the messages of a compile on to the caller's list and derives the overall result from two
 * counters. Error and Warning raise their counter before they call Add, which turns the file index
 * handed out by AddFile into a name and a source line. The helpers at the end shorten text that is
 * quoted in messages.
 */
#include "quintrel/Diagnostics.h"

namespace quintrel {

namespace {
// Past this many messages the rest only repeat the damage.
constexpr int kMaxMessages = 100;
} // namespace

Diagnostics::Diagnostics(CCompilerMessageList& list, void* location) : m_list(list), m_location(location) {}

int Diagnostics::AddFile(std::unique_ptr<SourceFile> file)
{
    m_files.push_back(std::move(file));
    return static_cast<int>(m_files.size()) - 1;
}

void Diagnostics::Error(SourcePos pos, const std::string& text)
{
    ++m_errors;
    Add(SeverityError, pos, text);
}

void Diagnostics::Warning(SourcePos pos, const std::string& text)
{
    ++m_warnings;
    Add(SeverityWarning, pos, text);
}

int Diagnostics::Result() const
{
    if (m_errors > 0)
        return -1;
    return m_warnings > 0 ? 1 : 0;
}

void Diagnostics::Add(int severity, SourcePos pos, const std::string& text)
{
    // The counters already include this message: number 100 is stored, 101 is dropped but still
    // counts in Result.
    if (m_errors + m_warnings > kMaxMessages)
        return;
    CompilerMessageEntry entry;
    entry.severity = severity;
    entry.line = pos.line;
    entry.messageText = CString(text);
    entry.location = m_location;
    if (pos.file >= 0 && pos.file < FileCount()) {
        const SourceFile& file = File(pos.file);
        entry.fileName = CString(file.Name());
        entry.sourceLine = CString(file.Line(pos.line));
        entry.fromInclude = file.IsInclude();
    }
    m_list.Add(entry);
}

std::string Shorten(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return std::string(text);
    // Cut before a whole character, never inside a UTF-8 sequence.
    size_t cut = maxBytes;
    // If a two-byte character fills bytes 59 and 60, a limit of 60 moves the cut back to 59.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string Quote(std::string_view text) { return "'" + Shorten(text, 60) + "'"; }

} // namespace quintrel

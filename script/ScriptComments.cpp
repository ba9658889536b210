#include "script/ScriptComments.h"

namespace {

enum class CommentKind { None, Line, Block };

struct FoundComment
{
    CommentKind kind = CommentKind::None;
    size_t start = 0;
    // The line feed after a line comment, or the "*" of a block's "*/";
    // npos for a line comment on the last line.
    size_t end = std::string::npos;
};

// The first comment at or after from, skipping strings; an unclosed block
// comment is no comment and is passed over.
FoundComment NextComment(const std::string& text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == '\\')
                    ++i;
            continue;
        }
        if (c != '/' || i + 1 >= text.size())
            continue;
        if (text[i + 1] == '/')
            return {CommentKind::Line, i, text.find('\n', i)};
        if (text[i + 1] == '*') {
            const size_t close = text.find("*/", i + 2);
            if (close != std::string::npos)
                return {CommentKind::Block, i, close};
            ++i;
        }
    }
    return {};
}

FoundComment FirstOf(const std::string& text, CommentKind kind)
{
    for (FoundComment found = NextComment(text, 0); found.kind != CommentKind::None;) {
        if (found.kind == kind)
            return found;
        // Skip the other kind's whole comment: a block's end is the "*" of
        // its "*/", and the "/" after it starts nothing.
        const size_t length = found.kind == CommentKind::Block ? 2 : 1;
        const size_t after = found.end == std::string::npos ? text.size() : found.end + length;
        found = NextComment(text, after);
    }
    return {};
}

} // namespace

bool FindLineComments(const CString& text, int& position, int* lineEnd)
{
    const FoundComment found = FirstOf(text.Str(), CommentKind::Line);
    position = found.kind == CommentKind::None ? -1 : int(found.start);
    if (lineEnd)
        *lineEnd = found.kind == CommentKind::None || found.end == std::string::npos ? -1 : int(found.end);
    return found.kind != CommentKind::None;
}

bool FindBlockComments(const CString& text, int& start, int& end)
{
    const FoundComment found = FirstOf(text.Str(), CommentKind::Block);
    start = found.kind == CommentKind::None ? -1 : int(found.start);
    end = found.kind == CommentKind::None ? -1 : int(found.end);
    return found.kind != CommentKind::None;
}

int StripComments(CString& text)
{
    std::string& s = text.Str();
    int removed = 0;
    size_t from = 0;
    for (FoundComment found = NextComment(s, from); found.kind != CommentKind::None; found = NextComment(s, from)) {
        ++removed;
        if (found.kind == CommentKind::Line) {
            s.erase(found.start, 2);
            // The rest of the line stays as it is, markers included.
            const size_t lineEnd = s.find('\n', found.start);
            from = lineEnd == std::string::npos ? s.size() : lineEnd;
        } else {
            s.erase(found.end, 2);
            s.erase(found.start, 2);
            from = found.end - 2;
        }
    }
    return removed;
}

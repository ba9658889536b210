#include "script/ASFormatter.h"

#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Characters that start a punctuation token.
constexpr const char* kPunctuationStart = "!%&()*+,-/:<=>?^{|}~";
// A punctuation token goes on while its last character is in the first set
// and the next one in the second ("=" followed by "+" or "-" excepted), so
// that compound operators ("==", ">>>=", "&&", "^=") stay whole.
constexpr const char* kJoinFirst = "!%&*+-/:<=>|^";
constexpr const char* kJoinNext = "&+-:<=>|";
// An identifier run ends before whitespace and before these characters
// ("^" too, so that "^=" stays one operator).
constexpr const char* kRunEnd = "!%&'()*+-/:;<=>?{|}^";

bool JoinsPunctuation(char last, char next)
{
    if (last == '=' && (next == '+' || next == '-'))
        return false;
    if (last == '^')
        return next == '=';
    return IsCharInSet(kJoinFirst, last) && IsCharInSet(kJoinNext, next);
}

// A run that is a number so far with an exponent mark ("1.5e"): its sign
// belongs to it.
bool IsExponentStart(const std::string& run)
{
    if (run.size() < 2 || (run.back() != 'e' && run.back() != 'E'))
        return false;
    if (run.size() > 2 && run[0] == '0' && (run[1] == 'x' || run[1] == 'X'))
        return false;
    bool digit = false;
    for (size_t i = 0; i + 1 < run.size(); ++i) {
        if (run[i] >= '0' && run[i] <= '9')
            digit = true;
        else if (run[i] != '.')
            return false;
    }
    return digit;
}

// Appends the quoted string that starts at text[i] to token, through its
// closing quote (a backslash escapes the character after it); returns the
// index after it, or the text's end when the string is not closed.
size_t AppendQuoted(const std::string& text, size_t i, std::string& token)
{
    const char quote = text[i];
    token += quote;
    for (++i; i < text.size(); ++i) {
        token += text[i];
        if (text[i] == '\\' && i + 1 < text.size())
            token += text[++i];
        else if (text[i] == quote)
            return i + 1;
    }
    return text.size();
}

} // namespace

bool IsCharInSet(const char* set, char c)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

bool ContainsOperatorChar(const std::string& text)
{
    return text.find_first_of("()=><;:+-*/~&|!?,^'\"") != std::string::npos;
}

std::vector<std::string> TokenizeActionScript(const std::string& text)
{
    std::vector<std::string> tokens;
    std::string run;
    auto endRun = [&] {
        if (!run.empty())
            tokens.push_back(std::move(run));
        run.clear();
    };
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        const char next = i + 1 < n ? text[i + 1] : '\0';
        if (IsBlank(c)) {
            endRun();
            ++i;
        } else if (c == '/' && next == '/') {
            endRun();
            const size_t end = text.find_first_of("\r\n", i);
            tokens.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? n : end;
        } else if (c == '/' && next == '*') {
            endRun();
            const size_t close = text.find("*/", i + 2);
            const size_t end = close == std::string::npos ? n : close + 2;
            tokens.push_back(text.substr(i, end - i));
            i = end;
        } else if (c == '"' || c == '\'') {
            // A double-quoted string joins the identifier run before it
            // (an index or a key name written against it); a single quote
            // ends the run.
            if (c == '\'')
                endRun();
            i = AppendQuoted(text, i, run);
            endRun();
        } else if (c == ';') {
            endRun();
            tokens.emplace_back(1, c);
            ++i;
        } else if (run.empty() && IsCharInSet(kPunctuationStart, c)) {
            std::string token(1, c);
            for (++i; i < n && JoinsPunctuation(token.back(), text[i]); ++i)
                token += text[i];
            tokens.push_back(std::move(token));
        } else {
            // A run that was not ended before this character goes on with it
            // (",", "~", ".*", an exponent's sign).
            run += c;
            ++i;
            // A comma closes the run it ends ("a," "b").
            if (c == ',') {
                endRun();
                continue;
            }
            const char after = i < n ? text[i] : '\0';
            const bool dotStar = c == '.' && after == '*';
            const bool exponentSign = (after == '+' || after == '-') && IsExponentStart(run);
            if (!dotStar && !exponentSign && (after == '\0' || IsBlank(after) || IsCharInSet(kRunEnd, after)))
                endRun();
        }
    }
    endRun();
    return tokens;
}

/*
 * Turns the text of one script file into a list of tokens and words tokens for use in messages.
 * Tokenize skips blanks and comments, chooses a reader by the first byte, and the reader moves the
 * shared position past what it accepts. The line counter moves only in NewLine, so code that steps
 * over a line break has to go through it. The first error is reported and ends the run with false,
 * leaving the earlier tokens in the caller's list. One punctuator table serves both reading and
 * spelling.
 */
#include "quintrel/Lexer.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace quintrel {

namespace {

// Bytes from 0x80 up count as letters, so UTF-8 names pass through whole without being decoded.
// The parameter must be unsigned: in a signed char those bytes are negative and would fail the
// last test.
bool IsIdentStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
}

bool IsIdentPart(unsigned char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything that is not a hexadecimal digit, which the callers use to find the end of
// a number or a short escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Handles codes up to 0xFFFF, the most that a four-digit escape can name. 0xE9 takes two bytes, C3
// A9; 0x20AC takes three, E2 82 AC.
void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

struct Punctuator
{
    std::string_view text;
    Tok type;
};

// Longest first, so that the first match is the right one.
constexpr Punctuator kPunctuators[] = {
    {">>>=", Tok::UshrAssign}, {"===", Tok::StrictEq}, {"!==", Tok::StrictNe}, {">>>", Tok::Ushr},
    {"<<=", Tok::ShlAssign},   {">>=", Tok::ShrAssign}, {"+=", Tok::PlusAssign}, {"-=", Tok::MinusAssign},
    {"*=", Tok::StarAssign},   {"/=", Tok::SlashAssign}, {"%=", Tok::PercentAssign}, {"&=", Tok::AndAssign},
    {"|=", Tok::OrAssign},     {"^=", Tok::XorAssign},  {"++", Tok::PlusPlus},   {"--", Tok::MinusMinus},
    {"<<", Tok::Shl},          {">>", Tok::Shr},        {"&&", Tok::AndAnd},     {"||", Tok::OrOr},
    {"==", Tok::Eq},           {"!=", Tok::Ne},         {"<=", Tok::Le},         {">=", Tok::Ge},
    {"(", Tok::LParen},        {")", Tok::RParen},      {"{", Tok::LBrace},      {"}", Tok::RBrace},
    {"[", Tok::LBracket},      {"]", Tok::RBracket},    {";", Tok::Semicolon},   {",", Tok::Comma},
    {".", Tok::Dot},           {":", Tok::Colon},       {"?", Tok::Question},    {"=", Tok::Assign},
    {"+", Tok::Plus},          {"-", Tok::Minus},       {"*", Tok::Star},        {"/", Tok::Slash},
    {"%", Tok::Percent},       {"&", Tok::Amp},         {"|", Tok::Pipe},        {"^", Tok::Caret},
    {"~", Tok::Tilde},         {"!", Tok::Not},         {"<", Tok::Lt},          {">", Tok::Gt},
};

} // namespace

// Returning data() as a C string works because each view covers a whole string literal, which ends
// in a zero byte. Types without a fixed spelling give an empty string.
const char* Spelling(Tok type)
{
    for (const Punctuator& p : kPunctuators) {
        if (p.type == type)
            return p.text.data();
    }
    return "";
}

std::string Describe(const Token& token)
{
    switch (token.type) {
    case Tok::End:
        return "the end of the script";
    case Tok::Identifier:
        return Quote(token.text);
    case Tok::Number: {
        char buffer[40];
        snprintf(buffer, sizeof buffer, "%.15g", token.number);
        return std::string("the number ") + buffer;
    }
    case Tok::String:
        // Long strings are cut so that one token cannot swamp the message it is quoted in.
        return "the string \"" + Shorten(token.text, 40) + "\"";
    case Tok::Directive:
        return Quote("#" + token.text);
    default:
        return Quote(Spelling(token.type));
    }
}

Lexer::Lexer(Diagnostics& diagnostics, int file)
    : m_diag(diagnostics), m_file(file), m_text(diagnostics.File(file).Text())
{
}

// The result is false in all cases, so that a reader can report and give up in one statement. The
// error is placed at the current m_line.
bool Lexer::Fail(const std::string& text)
{
    m_diag.Error({m_file, m_line}, text);
    return false;
}

// Must be called with the position on a line break. A carriage return followed by a line feed is
// one break, so Windows files do not count each line twice.
void Lexer::NewLine()
{
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
        ++m_pos;
    ++m_pos;
    ++m_line;
}

// False means a block comment that runs to the end of the text; it has already been reported.
bool Lexer::SkipSpaceAndComments()
{
    while (m_pos < m_text.size()) {
        char c = m_text[m_pos];
        if (c == '\n' || c == '\r') {
            NewLine();
        } else if (c == ' ' || c == '\t' || c == '\f' || c == '\v') {
            ++m_pos;
        } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
            // Stops in front of the line break, so the outer loop passes it to NewLine and the
            // line is counted.
            while (m_pos < m_text.size() && m_text[m_pos] != '\n' && m_text[m_pos] != '\r')
                ++m_pos;
        } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
            int startLine = m_line;
            m_pos += 2;
            for (;;) {
                if (m_pos >= m_text.size()) {
                    // Goes back to the line where the comment opens, since the end of the file
                    // says nothing about where the mistake is.
                    m_line = startLine;
                    return Fail("This comment is never closed: '/*' has no matching '*/'.");
                }
                if (m_text[m_pos] == '*' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                    m_pos += 2;
                    break;
                }
                if (m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
                    NewLine();
                else
                    ++m_pos;
            }
        } else {
            break;
        }
    }
    return true;
}

// On success the list ends with a token whose type was never set, so the default type of Token
// serves as the end mark.
bool Lexer::Tokenize(std::vector<Token>& tokens)
{
    for (;;) {
        if (!SkipSpaceAndComments())
            return false;
        Token token;
        // Taken after the blanks and before the token is read, so it is the line on which the
        // token starts.
        token.line = m_line;
        if (m_pos >= m_text.size()) {
            tokens.push_back(std::move(token));
            return true;
        }
        unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
        if (IsIdentStart(c)) {
            size_t start = m_pos;
            while (m_pos < m_text.size() && IsIdentPart(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            token.type = Tok::Identifier;
            token.text = m_text.substr(start, m_pos - start);
        } else if (IsDigit(static_cast<char>(c)) || (c == '.' && m_pos + 1 < m_text.size() && IsDigit(m_text[m_pos + 1]))) {
            // This test has to come before the punctuators; otherwise ".5" would be read as a dot
            // followed by the number 5.
            if (!ReadNumber(token))
                return false;
        } else if (c == '"' || c == '\'') {
            if (!ReadString(token, static_cast<char>(c)))
                return false;
        } else if (c == '#') {
            // The '#' itself is not kept in the text, and Describe puts it back. A '#' with no
            // name after it is an error.
            size_t start = ++m_pos;
            while (m_pos < m_text.size() && IsIdentPart(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            token.type = Tok::Directive;
            token.text = m_text.substr(start, m_pos - start);
            if (token.text.empty())
                return Fail("Unexpected character '#'.");
        } else if (!ReadPunctuator(token)) {
            std::string ch(1, static_cast<char>(c));
            // Control characters are shown by their code, so byte 1 appears as \x01.
            if (c < 0x20)
                ch = "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
            return Fail("Unexpected character '" + ch + "'.");
        }
        tokens.push_back(std::move(token));
    }
}

bool Lexer::ReadNumber(Token& token)
{
    token.type = Tok::Number;
    size_t start = m_pos;
    if (m_text[m_pos] == '0' && m_pos + 1 < m_text.size() && (m_text[m_pos + 1] == 'x' || m_text[m_pos + 1] == 'X')) {
        m_pos += 2;
        double value = 0;
        size_t digits = m_pos;
        // Adding up in a double means that a very long number loses precision instead of wrapping
        // around. For 0x1F this is 1 * 16 + 15 = 31.
        while (m_pos < m_text.size() && HexValue(m_text[m_pos]) >= 0)
            value = value * 16 + HexValue(m_text[m_pos++]);
        if (m_pos == digits)
            return Fail("The hexadecimal number '" + m_text.substr(start, m_pos - start) + "' has no digits.");
        token.number = value;
    } else {
        while (m_pos < m_text.size() && IsDigit(m_text[m_pos]))
            ++m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            while (m_pos < m_text.size() && IsDigit(m_text[m_pos]))
                ++m_pos;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            // At least one digit is required after the 'e' and its optional sign, so "1e" and
            // "1e+" are errors and not the number 1.
            if (m_pos >= m_text.size() || !IsDigit(m_text[m_pos]))
                return Fail("The number '" + m_text.substr(start, m_pos - start) + "' has an incomplete exponent.");
            while (m_pos < m_text.size() && IsDigit(m_text[m_pos]))
                ++m_pos;
        }
        // Converts exactly the characters scanned above. A leading zero has no special meaning, so
        // 010 is ten, and a minus sign is a token of its own.
        token.number = std::strtod(m_text.substr(start, m_pos - start).c_str(), nullptr);
    }
    // Without this, "12px" would quietly become the number 12 and the name px.
    if (m_pos < m_text.size() && IsIdentStart(static_cast<unsigned char>(m_text[m_pos])))
        return Fail("The number '" + m_text.substr(start, m_pos - start) + "' runs into the name after it; put a space or an operator between them.");
    return true;
}

// Starts on the opening quote and stores the decoded text without the quotes. The other kind of
// quote is an ordinary character inside.
bool Lexer::ReadString(Token& token, char quote)
{
    token.type = Tok::String;
    ++m_pos;
    std::string& out = token.text;
    for (;;) {
        if (m_pos >= m_text.size() || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
            return Fail(std::string("This string is not closed: a ") + quote + " is missing before the end of the line.");
        char c = m_text[m_pos++];
        if (c == quote)
            return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        // For a backslash at the very end of the text, the top of the loop reports the string as
        // unclosed.
        if (m_pos >= m_text.size())
            continue;
        char e = m_text[m_pos++];
        switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'x':
        case 'u': {
            // Exactly this many digits are read: \x41 is 4 * 16 + 1 = 65, the letter A, and any
            // further digit is plain text.
            int count = e == 'x' ? 2 : 4;
            unsigned code = 0;
            for (int i = 0; i < count; ++i) {
                int v = m_pos < m_text.size() ? HexValue(m_text[m_pos]) : -1;
                if (v < 0)
                    return Fail(std::string("The escape sequence '\\") + e + "' needs " + std::to_string(count) + " hexadecimal digits.");
                code = code * 16 + static_cast<unsigned>(v);
                ++m_pos;
            }
            AppendUtf8(out, code);
            break;
        }
        // A backslash does not continue a string on the next line.
        case '\n':
        case '\r':
            --m_pos;
            return Fail(std::string("This string is not closed: a ") + quote + " is missing before the end of the line.");
        default:
            if (e >= '0' && e <= '7') {
                // Up to three octal digits, as long as they name a byte.
                unsigned code = static_cast<unsigned>(e - '0');
                // \101 gives 65, the letter A. In \777 the third digit would make 511, so reading
                // stops at 63, a question mark, and the last 7 stays as text.
                while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '7'
                       && code * 8 + static_cast<unsigned>(m_text[m_pos] - '0') <= 0xFF)
                    code = code * 8 + static_cast<unsigned>(m_text[m_pos++] - '0');
                AppendUtf8(out, code);
                break;
            }
            // An escape the language does not define stands for its
            // character, the backslash dropped, as in the reference
            // compilers and ECMAScript.
            out += e;
            break;
        }
    }
}

// The first entry that matches wins, which is why the table order matters: ">>>=" has to be tried
// before ">>". On a miss the position is unchanged and nothing is reported, as Tokenize words that
// error.
bool Lexer::ReadPunctuator(Token& token)
{
    const char first = m_text[m_pos];
    for (const Punctuator& p : kPunctuators) {
        if (p.text[0] == first && m_text.compare(m_pos, p.text.size(), p.text) == 0) {
            token.type = p.type;
            m_pos += p.text.size();
            return true;
        }
    }
    return false;
}

} // namespace quintrel

/*
 * Implements the byte string on top of std::string, with int positions and counts at the
 * interface. Most out-of-range arguments are pulled into range by Clamp instead of raising an
 * error, and null text arguments are mostly treated as empty. The trimming, span and token methods
 * share InSet, and the formatting methods all end in AppendFormatV. Editing methods change the
 * string in place, while the extracting ones return a new string.
 */
#include "platform/String.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Turns a signed argument into a usable position or count: with a limit of 5, -3 becomes 0 and 9
// becomes 5.
size_t Clamp(int value, size_t limit)
{
    if (value < 0)
        return 0;
    return std::min(static_cast<size_t>(value), limit);
}

bool InSet(char ch, const char* set)
{
    // strchr also matches the set's terminating NUL, so a NUL character has to be excluded
    // explicitly. A null set contains nothing.
    return set && std::strchr(set, ch) != nullptr && ch != '\0';
}

unsigned char Lower(char ch)
{
    // tolower is undefined for negative values other than EOF, so bytes above 127 must pass
    // through unsigned char first.
    return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(ch)));
}

bool IsSpace(char ch)
{
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

} // namespace

int CString::Compare(const char* other) const
{
    int r = std::strcmp(m_str.c_str(), other ? other : "");
    // strcmp promises only a sign, so the result is reduced to -1, 0 or 1.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const
{
    const char* a = m_str.c_str();
    const char* b = other ? other : "";
    for (;; ++a, ++b) {
        unsigned char ca = Lower(*a);
        unsigned char cb = Lower(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both bytes are equal here, so one zero means that both strings have ended.
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int first) const
{
    size_t from = Clamp(first, m_str.size());
    return CString(m_str.substr(from));
}

CString CString::Mid(int first, int count) const
{
    size_t from = Clamp(first, m_str.size());
    // The count is limited to what remains after from: Mid(3, 9) on "hello" gives from 3 and n 2,
    // so "lo".
    size_t n = Clamp(count, m_str.size() - from);
    return CString(m_str.substr(from, n));
}

CString CString::Left(int count) const
{
    return CString(m_str.substr(0, Clamp(count, m_str.size())));
}

CString CString::Right(int count) const
{
    size_t n = Clamp(count, m_str.size());
    return CString(m_str.substr(m_str.size() - n));
}

CString CString::SpanIncluding(const char* set) const
{
    size_t n = 0;
    while (n < m_str.size() && InSet(m_str[n], set))
        ++n;
    return Left(static_cast<int>(n));
}

CString CString::SpanExcluding(const char* set) const
{
    size_t n = 0;
    while (n < m_str.size() && !InSet(m_str[n], set))
        ++n;
    return Left(static_cast<int>(n));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || static_cast<size_t>(start) >= m_str.size())
        return -1;
    size_t pos = m_str.find(ch, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const
{
    // Unlike the search for a character, a start equal to the length is allowed: an empty sub is
    // found there, so Find("", 3) on "abc" gives 3.
    if (!sub || start < 0 || static_cast<size_t>(start) > m_str.size())
        return -1;
    size_t pos = m_str.find(sub, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(const char* set) const
{
    if (!set || !*set)
        return -1;
    size_t pos = m_str.find_first_of(set);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString& CString::MakeUpper()
{
    for (char& ch : m_str)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return *this;
}

CString& CString::MakeLower()
{
    for (char& ch : m_str)
        ch = static_cast<char>(Lower(ch));
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::Trim()
{
    // Trimming the right end first leaves fewer bytes for TrimLeft to move when it erases the
    // front.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const char* set)
{
    return TrimRight(set).TrimLeft(set);
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_str.size() && IsSpace(m_str[n]))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char ch)
{
    size_t n = 0;
    while (n < m_str.size() && m_str[n] == ch)
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(const char* set)
{
    size_t n = 0;
    while (n < m_str.size() && InSet(m_str[n], set))
        ++n;
    m_str.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_str.empty() && IsSpace(m_str.back()))
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(char ch)
{
    while (!m_str.empty() && m_str.back() == ch)
        m_str.pop_back();
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    while (!m_str.empty() && InSet(m_str.back(), set))
        m_str.pop_back();
    return *this;
}

int CString::Replace(char from, char to)
{
    int count = 0;
    for (char& ch : m_str) {
        if (ch == from) {
            ch = to;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from)
        return 0;
    const std::string needle(from);
    const std::string replacement(to ? to : "");
    std::string out;
    int count = 0;
    size_t pos = 0;
    for (;;) {
        size_t hit = m_str.find(needle, pos);
        if (hit == std::string::npos)
            break;
        out.append(m_str, pos, hit - pos);
        out += replacement;
        // The search goes on after the match in the source text, so replacements aren't searched
        // again and replacing "a" with "aa" ends. Replacing "aa" with "b" in "aaa" gives "ba" and
        // a count of 1.
        pos = hit + needle.size();
        ++count;
    }
    if (count) {
        // The tail after the last match is still to be copied; with no match the string stays
        // untouched.
        out.append(m_str, pos, std::string::npos);
        m_str.swap(out);
    }
    return count;
}

int CString::Remove(char ch)
{
    size_t before = m_str.size();
    // std::remove only moves the kept bytes forward; erase then cuts off the leftover end.
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int index, char ch)
{
    m_str.insert(Clamp(index, m_str.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    if (text)
        m_str.insert(Clamp(index, m_str.size()), text);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    size_t from = Clamp(index, m_str.size());
    m_str.erase(from, Clamp(count, m_str.size() - from));
    return GetLength();
}

// Runs of delimiters count as one, so a returned token is empty only when start becomes -1. On
// "a,,b" with start 0 the calls give "a" (start 2), "b" (start 4), then an empty string and -1.
CString CString::Tokenize(const char* delimiters, int& start) const
{
    if (start < 0) {
        return CString();
    }
    size_t pos = static_cast<size_t>(start);
    while (pos < m_str.size() && InSet(m_str[pos], delimiters))
        ++pos;
    if (pos >= m_str.size()) {
        start = -1;
        return CString();
    }
    size_t end = pos;
    while (end < m_str.size() && !InSet(m_str[end], delimiters))
        ++end;
    // Steps over the delimiter that ended the token. At the end of the text start becomes the
    // length, so the next call is the one that reports -1.
    start = static_cast<int>(end < m_str.size() ? end + 1 : end);
    return CString(m_str.substr(pos, end - pos));
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    // The text is cleared before the arguments are read, so none of them may point into this same
    // string.
    m_str.clear();
    AppendFormatV(format, args);
}

void CString::AppendFormatV(const char* format, va_list args)
{
    if (!format)
        return;
    va_list measure;
    // vsnprintf uses up its argument list, so the measuring pass needs its own copy.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A formatting error or an empty result adds nothing.
    if (length <= 0)
        return;
    size_t old = m_str.size();
    // One extra byte holds the NUL that vsnprintf writes, and the last resize drops it. Appending
    // 5 bytes to 3 resizes to 9, then to 8.
    m_str.resize(old + static_cast<size_t>(length) + 1);
    std::vsnprintf(m_str.data() + old, static_cast<size_t>(length) + 1, format, args);
    m_str.resize(old + static_cast<size_t>(length));
}

char* CString::GetBuffer(int minLength)
{
    // The buffer only grows here, and the added bytes are NUL. Call ReleaseBuffer after writing,
    // or the length still includes the unused part.
    if (minLength > 0 && static_cast<size_t>(minLength) > m_str.size())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

char* CString::GetBufferSetLength(int length)
{
    // The limit is the requested length itself, so the clamp only turns a negative length into 0.
    m_str.resize(Clamp(length, static_cast<size_t>(length < 0 ? 0 : length)));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_str.resize(std::strlen(m_str.c_str()));
    else
        m_str.resize(std::min(static_cast<size_t>(newLength), m_str.size()));
}

QString CString::ToQString() const
{
    // The size is passed explicitly, so a NUL inside the text doesn't end the conversion.
    return QString::fromUtf8(m_str.data(), static_cast<qsizetype>(m_str.size()));
}

CString CString::FromQString(const QString& text)
{
    return CString(text.toUtf8().toStdString());
}

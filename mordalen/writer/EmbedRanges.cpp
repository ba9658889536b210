#include "mordalen/writer/EmbedRanges.h"

#include <string>
#include <utility>

namespace {

struct CEmbedRange
{
    const char* m_key;
    std::initializer_list<std::pair<char16_t, char16_t>> m_spans;
};

// Ranges by Unicode blocks.
const CEmbedRange kRanges[] = {
    {"Uppercase", {{u'A', u'Z'}}},
    {"Lowercase", {{u'a', u'z'}}},
    {"Numerals", {{u'0', u'9'}, {u'.', u'.'}}},
    {"Punctuation", {{u' ', u'/'}, {u':', u'@'}, {u'[', u'`'}, {u'{', u'~'}, {0x2010, 0x2027}}},
    {"BasicLatin", {{0x20, 0x7E}}},
    {"SimplifiedChinese", {{0x3000, 0x303F}, {0x4E00, 0x9FA5}, {0xFF00, 0xFFEF}}},
    {"TraditionChineseLevel1", {{0x3000, 0x303F}, {0x4E00, 0x9FA5}, {0xFF00, 0xFFEF}}},
    {"TraditionChineseAll", {{0x3000, 0x303F}, {0x3400, 0x4DB5}, {0x4E00, 0x9FA5}, {0xFF00, 0xFFEF}}},
    {"ChineseAll", {{0x3000, 0x303F}, {0x3400, 0x4DB5}, {0x4E00, 0x9FA5}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}}},
    {"BasicHangul", {{0x1100, 0x11FF}, {0x3130, 0x318F}}},
    {"HangulAll", {{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xAC00, 0xD7A3}}},
    {"JapaneseKana", {{0x3000, 0x30FF}, {0xFF61, 0xFF9F}}},
    {"JapaneseKanjiLevel1", {{0x3000, 0x30FF}, {0x4E00, 0x9FA5}}},
    {"JapaneseAll", {{0x3000, 0x30FF}, {0x4E00, 0x9FA5}, {0xFF00, 0xFFEF}}},
    {"Thai", {{0x0E00, 0x0E7F}}},
    {"Devanagari", {{0x0900, 0x097F}}},
    {"LatinI", {{0x00A0, 0x00FF}}},
    {"LatinExtendedA", {{0x0100, 0x017F}}},
    {"LatinExtendedB", {{0x0180, 0x024F}}},
    {"LatinExtendedAdd'I", {{0x1E00, 0x1EFF}}},
    {"Greek", {{0x0370, 0x03FF}, {0x1F00, 0x1FFF}}},
    {"Cyrillic", {{0x0400, 0x04FF}}},
    {"Armenian", {{0x0530, 0x058F}}},
    {"Arabic", {{0x0600, 0x06FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}}},
    {"Hebrew", {{0x0590, 0x05FF}, {0xFB1D, 0xFB4F}}},
};

} // namespace

void AddEmbedRange(const CString& key, std::set<char16_t>& characters)
{
    for (const CEmbedRange& range : kRanges) {
        if (key != range.m_key)
            continue;
        for (const auto& [first, last] : range.m_spans)
            for (char32_t c = first; c <= last; ++c)
                characters.insert(static_cast<char16_t>(c));
    }
}

std::u16string DecodeUtf8(const CString& text)
{
    std::u16string result;
    const std::string& bytes = text.Str();
    result.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = lead < 0x80 || (lead >= 0xC0 && lead < 0xF8);
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= bytes.size() || (static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        if (!valid) {
            code = lead;
            extra = 0;
        }
        i += static_cast<size_t>(extra) + 1;
        if (code <= 0xFFFF)
            result.push_back(static_cast<char16_t>(code));
    }
    return result;
}

void AddTextCharacters(const CString& text, std::set<char16_t>& characters)
{
    for (char16_t c : DecodeUtf8(text))
        if (c >= 0x20)
            characters.insert(c);
}

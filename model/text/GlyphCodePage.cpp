#include "model/text/GlyphCodePage.h"

#include "model/document/OptionAccessors.h"
#include "platform/Profile.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; its five unassigned
// bytes map to the C1 controls of the same value, as Windows maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsCp1252(const CString& name)
{
    return name.CompareNoCase("WINDOWS-1252") == 0 || name.CompareNoCase("CP1252") == 0;
}

} // namespace

// iconv descriptors keep shift state and are not thread safe: one lock per
// descriptor.
struct CGlyphCodePage::Converter
{
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    std::mutex lock;

    // One UTF-16 unit from exactly these bytes, else the replacement.
    char16_t Convert(const char* bytes, int count)
    {
        std::lock_guard<std::mutex> guard(lock);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char input[2] = {bytes[0], count > 1 ? bytes[1] : '\0'};
        char* in = input;
        size_t inLeft = size_t(count);
        char output[8];
        char* out = output;
        size_t outLeft = sizeof(output);
        const size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
        if (done == size_t(-1) || inLeft != 0)
            return kGlyphReplacementChar;
        // A pending shift sequence ends the character.
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        if (sizeof(output) - outLeft != 2)
            return kGlyphReplacementChar;
        return char16_t(uint8_t(output[0]) | uint8_t(output[1]) << 8);
    }

    // The page's bytes of one UTF-16 unit: their count (1 or 2), else 0.
    int ConvertBack(char16_t unit, char bytes[2])
    {
        std::lock_guard<std::mutex> guard(lock);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char input[2] = {char(unit & 0xFF), char(unit >> 8)};
        char* in = input;
        size_t inLeft = sizeof(input);
        char output[8];
        char* out = output;
        size_t outLeft = sizeof(output);
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0)
            return 0;
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        const size_t count = sizeof(output) - outLeft;
        if (count < 1 || count > 2)
            return 0;
        bytes[0] = output[0];
        bytes[1] = count == 2 ? output[1] : '\0';
        return int(count);
    }
};

CGlyphCodePage::CGlyphCodePage(const CString& name) : m_name(name)
{
    for (int b = 0; b < 256; ++b)
        m_single[b] = char16_t(b);
    for (int b = 0; b < 32; ++b)
        m_single[0x80 + b] = kCp1252High[b];
    if (IsCp1252(name))
        return;
    auto converter = std::make_unique<Converter>();
    converter->cd = iconv_open("UTF-16LE", name);
    if (converter->cd == reinterpret_cast<iconv_t>(-1)) {
        m_named = false;
        return;
    }
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        m_single[b] = converter->Convert(&byte, 1);
    }
    m_converter = std::move(converter);
    auto encoder = std::make_unique<Converter>();
    encoder->cd = iconv_open(name, "UTF-16LE");
    if (encoder->cd != reinterpret_cast<iconv_t>(-1))
        m_encoder = std::move(encoder);
}

CGlyphCodePage::~CGlyphCodePage()
{
    if (m_converter)
        iconv_close(m_converter->cd);
    if (m_encoder)
        iconv_close(m_encoder->cd);
}

char16_t CGlyphCodePage::Decode(const char* bytes, int count) const
{
    if (count == 1)
        return m_single[uint8_t(bytes[0])];
    if (count != 2 || !m_converter)
        return kGlyphReplacementChar;
    return m_converter->Convert(bytes, 2);
}

int CGlyphCodePage::Encode(char32_t character, char bytes[2]) const
{
    // Characters beyond 16 bits have no place in a glyph's two bytes.
    if (character > 0xFFFF || (character >= 0xD800 && character <= 0xDFFF) || character == kGlyphReplacementChar)
        return 0;
    int count = 0;
    if (m_encoder) {
        count = m_encoder->ConvertBack(char16_t(character), bytes);
    } else {
        for (int b = 0; b < 256 && !count; ++b)
            if (m_single[b] == character) {
                bytes[0] = char(b);
                bytes[1] = '\0';
                count = 1;
            }
    }
    // A byte pair must read back as a lead byte and its trail; any result
    // must decode to the character itself, not a substitute.
    if (count == 2 && uint8_t(bytes[0]) < 0x80)
        return 0;
    if (count == 0 || Decode(bytes, count) != character)
        return 0;
    return count;
}

namespace {

std::mutex g_pageLock;
std::shared_ptr<const CGlyphCodePage> g_page;

std::shared_ptr<const CGlyphCodePage> CurrentPage()
{
    std::lock_guard<std::mutex> guard(g_pageLock);
    if (!g_page)
        g_page = std::make_shared<const CGlyphCodePage>(
            GetProfileString(OPTION_SECTION, GLYPH_CODE_PAGE_ENTRY, DEFAULT_GLYPH_CODE_PAGE));
    return g_page;
}

} // namespace

char16_t DecodeGlyphBytes(const char* bytes, int count)
{
    return CurrentPage()->Decode(bytes, count);
}

int EncodeGlyphChar(char32_t character, char bytes[2])
{
    return CurrentPage()->Encode(character, bytes);
}

void SetGlyphCodePage(const char* name)
{
    WriteProfileString(OPTION_SECTION, GLYPH_CODE_PAGE_ENTRY, name);
    auto page = std::make_shared<const CGlyphCodePage>(CString(name));
    std::lock_guard<std::mutex> guard(g_pageLock);
    g_page = std::move(page);
}

CString GetGlyphCodePageName()
{
    return CurrentPage()->GetName();
}

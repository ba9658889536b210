#pragma once

// The code page of the character bytes that text glyphs store: one byte, or
// a lead and a trail byte in a double-byte page. Windows-1252 is built in
// and is the default; any other page (GBK, Shift_JIS, Big5, KOI8-R ...) is
// decoded through iconv. The page is our own setting, the profile entry
// "Glyph Code Page" of section "Option", read on first use.

#include "platform/String.h"

#include <memory>

constexpr const char* GLYPH_CODE_PAGE_ENTRY = "Glyph Code Page";
constexpr const char* DEFAULT_GLYPH_CODE_PAGE = "WINDOWS-1252";
// What bytes that form no character of the page decode to.
constexpr char16_t kGlyphReplacementChar = 0xFFFD;

class CGlyphCodePage
{
public:
    // A page iconv does not know decodes as Windows-1252; IsNamedPage then
    // answers false.
    explicit CGlyphCodePage(const CString& name);
    ~CGlyphCodePage();
    CGlyphCodePage(const CGlyphCodePage&) = delete;
    CGlyphCodePage& operator=(const CGlyphCodePage&) = delete;

    // The count bytes (1 or 2) as one UTF-16 unit; reads no further byte.
    // Bytes that are not exactly one character of the page (a lone lead
    // byte, two single-byte characters, a character beyond 16 bits) give
    // kGlyphReplacementChar.
    char16_t Decode(const char* bytes, int count) const;
    // The bytes of one Unicode character in the page: 1, or 2 (a lead byte
    // of 128 or more and its trail byte); 0 when the page has no character
    // for it, or only a look-alike that would not decode back to it.
    int Encode(char32_t character, char bytes[2]) const;
    bool IsNamedPage() const { return m_named; }
    const CString& GetName() const { return m_name; }

private:
    struct Converter;
    CString m_name;
    bool m_named = true;
    char16_t m_single[256] = {};
    std::unique_ptr<Converter> m_converter;
    std::unique_ptr<Converter> m_encoder;
};

// Decodes through the page of the profile (or of SetGlyphCodePage); safe
// from any thread.
char16_t DecodeGlyphBytes(const char* bytes, int count);
// Encodes through the same page as DecodeGlyphBytes; 0 when the page
// cannot hold the character.
int EncodeGlyphChar(char32_t character, char bytes[2]);
// Stores the page in the profile and decodes with it from now on.
void SetGlyphCodePage(const char* name);
CString GetGlyphCodePageName();

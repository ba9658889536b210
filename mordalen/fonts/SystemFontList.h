#pragma once

// The list of installed outline fonts: their family names, files, metrics
// and the default font that answers for characters a font lacks. Built once
// on first use (fontconfig lists the files, FreeType reads their names and
// metrics) and never rebuilt while the program runs.

#include "platform/Export.h"
#include "platform/SingletonRegistry.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

// Style bits of font files and requests.
constexpr BYTE kFontStyleBold = 1;
constexpr BYTE kFontStyleItalic = 2;

// Character-set classes of SystemFontInfo::m_charsetClass.
enum FontCharsetClass : BYTE
{
    kCharsetOther = 0,
    kCharsetWestern = 1,
    kCharsetJapanese = 2,
    kCharsetKorean = 3,
    kCharsetSimplifiedChinese = 4,
    kCharsetTraditionalChinese = 5,
};

struct FontFileInfo
{
    CString m_path;
    // The face inside the file; -1 until it has been found by name.
    int32_t m_faceIndex = -1;
    // kFontStyleBold when the weight is above 599, kFontStyleItalic.
    BYTE m_style = 0;
};

struct SystemFontInfo
{
    // The family name as the font's own (legacy) family name entry gives it.
    CString m_faceName;
    BYTE m_charsetClass = kCharsetOther;
    BYTE m_defaultChar = 0;
    // Font design units of the first file found for the family.
    int16_t m_ascent = 0;
    int16_t m_descent = 0;
    int16_t m_internalLeading = 0;
    std::vector<FontFileInfo> m_files;
};

class KESTRAVA_EXPORT CSystemFontList : public CSingleton
{
public:
    CSystemFontList() = default;

    // The object registered as "CSystemFontList"; on first use it is created,
    // scanned and registered.
    static CSystemFontList* GetInstance();

    // Lists the installed TrueType and OpenType fonts.
    void ScanFonts();
    // Finds the family of fontconfig's default sans-serif font.
    void ReadFontPackage();
    // The installed family that stands in for a face name: the name itself
    // when it is installed, else the family fontconfig matches for it (a
    // metric-compatible one where the system knows one), else the default
    // font package; empty when no font is installed. Safe from any thread.
    CString GetSubstitute(const char* faceName);

    // The record whose face name equals the name without regard to case, or
    // null.
    SystemFontInfo* FindFont(const char* faceName);
    const SystemFontInfo* FindFont(const char* faceName) const;

    // Adds the file to the record of font.m_faceName, appending a record with
    // font's name and metrics (and no files) when there is none yet.
    void AddFontFile(const SystemFontInfo& font, const FontFileInfo& file);

    const std::vector<SystemFontInfo>& GetFonts() const { return m_fonts; }
    // The default font package: the family used for characters that the
    // requested font lacks; empty when none is known.
    const CString& GetFontPackage() const { return m_fontPackage; }

private:
    // The listed family of the file fontconfig matches for a family name.
    CString MatchFamily(const char* faceName) const;

    CString m_fontPackage;
    std::mutex m_substitutesMutex;
    // Lower-case missing face name to its substitute.
    std::unordered_map<CString, CString> m_substitutes;
    std::vector<SystemFontInfo> m_fonts;
    // Lower-case face name to its index in m_fonts.
    std::unordered_map<CString, size_t> m_index;
};

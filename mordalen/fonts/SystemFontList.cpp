#include "mordalen/fonts/SystemFontList.h"

#include "mordalen/fonts/SfntNames.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

CString LowerName(const char* name)
{
    CString lower(name);
    lower.MakeLower();
    return lower;
}

int16_t ClampToInt16(long value)
{
    return static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

// OS/2 code-page bits of the character sets that have a class of their own.
BYTE CharsetClassOf(const TT_OS2* os2, FT_Face face)
{
    if (os2 && os2->version >= 1) {
        const FT_ULong pages = os2->ulCodePageRange1;
        if (pages & (1ul << 17))
            return kCharsetJapanese;
        if (pages & (1ul << 19))
            return kCharsetKorean;
        if (pages & (1ul << 18))
            return kCharsetSimplifiedChinese;
        if (pages & (1ul << 20))
            return kCharsetTraditionalChinese;
        if (pages & 1ul)
            return kCharsetWestern;
        return kCharsetOther;
    }
    return FT_Get_Char_Index(face, 'A') != 0 ? kCharsetWestern : kCharsetOther;
}

// The record and file entry of one face: its family name, the metrics that
// Windows text metrics give (the OS/2 "win" extents, else the horizontal
// header's) and its style.
void DescribeFace(FT_Face face, SystemFontInfo& font, FontFileInfo& file)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool hasOs2 = os2 && os2->version != 0xFFFF;
    long ascent = face->ascender;
    long descent = -face->descender;
    if (hasOs2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    font.m_faceName = GetLegacyFamilyName(face);
    font.m_charsetClass = CharsetClassOf(hasOs2 ? os2 : nullptr, face);
    font.m_defaultChar = hasOs2 && os2->version >= 2 ? static_cast<BYTE>(os2->usDefaultChar) : 0;
    font.m_ascent = ClampToInt16(ascent);
    font.m_descent = ClampToInt16(descent);
    font.m_internalLeading = ClampToInt16(ascent + descent - face->units_per_EM);

    const unsigned weight = hasOs2 ? os2->usWeightClass : ((face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400);
    const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) || (hasOs2 && (os2->fsSelection & 1));
    file.m_style = static_cast<BYTE>((weight > 599 ? kFontStyleBold : 0) | (italic ? kFontStyleItalic : 0));
}

// Files and face indexes of the installed outline fonts in a stable order.
// Named instances of variable fonts are left out: their default instance is
// listed and other weights are synthesised like for any single-file font.
std::vector<std::pair<std::string, int>> ListFontFiles()
{
    std::vector<std::pair<std::string, int>> faces;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, nullptr);
    if (pattern && objects) {
        FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
        if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* path = nullptr;
                FcChar8* format = nullptr;
                int index = 0;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
                    continue;
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
                if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch)
                    continue;
                const char* kind = reinterpret_cast<const char*>(format);
                if ((std::strcmp(kind, "TrueType") != 0 && std::strcmp(kind, "CFF") != 0) || index < 0 || index > 0xFFFF)
                    continue;
                faces.emplace_back(reinterpret_cast<const char*>(path), index);
            }
            FcFontSetDestroy(set);
        }
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

} // namespace

CSystemFontList* CSystemFontList::GetInstance()
{
    return static_cast<CSystemFontList*>(CSingletonRegistry::Instance().FindOrCreate("CSystemFontList", [] {
        auto* list = new CSystemFontList();
        list->ScanFonts();
        list->ReadFontPackage();
        return list;
    }));
}

void CSystemFontList::ScanFonts()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    for (const auto& [path, index] : ListFontFiles()) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), index, &face) != 0)
            continue;
        SystemFontInfo font;
        FontFileInfo file;
        file.m_path = path.c_str();
        file.m_faceIndex = index;
        DescribeFace(face, font, file);
        FT_Done_Face(face);
        if (!font.m_faceName.IsEmpty())
            AddFontFile(font, file);
    }
    FT_Done_FreeType(library);
}

CString CSystemFontList::MatchFamily(const char* faceName) const
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return {};
    CString family;
    FcChar8* path = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The family the matched file is listed under here.
        for (const SystemFontInfo& font : m_fonts)
            for (const FontFileInfo& file : font.m_files)
                if (family.IsEmpty() && file.m_faceIndex == index && file.m_path == reinterpret_cast<const char*>(path))
                    family = font.m_faceName;
    }
    FcPatternDestroy(match);
    return family;
}

void CSystemFontList::ReadFontPackage()
{
    m_fontPackage = MatchFamily("sans-serif");
}

CString CSystemFontList::GetSubstitute(const char* faceName)
{
    if (FindFont(faceName))
        return faceName;
    const CString key = LowerName(faceName);
    std::lock_guard lock(m_substitutesMutex);
    auto it = m_substitutes.find(key);
    if (it == m_substitutes.end()) {
        CString family = MatchFamily(faceName);
        it = m_substitutes.emplace(key, family.IsEmpty() ? m_fontPackage : family).first;
    }
    return it->second;
}

SystemFontInfo* CSystemFontList::FindFont(const char* faceName)
{
    auto it = m_index.find(LowerName(faceName));
    return it == m_index.end() ? nullptr : &m_fonts[it->second];
}

const SystemFontInfo* CSystemFontList::FindFont(const char* faceName) const
{
    return const_cast<CSystemFontList*>(this)->FindFont(faceName);
}

void CSystemFontList::AddFontFile(const SystemFontInfo& font, const FontFileInfo& file)
{
    SystemFontInfo* record = FindFont(font.m_faceName);
    if (!record) {
        m_index.emplace(LowerName(font.m_faceName), m_fonts.size());
        m_fonts.push_back(font);
        record = &m_fonts.back();
        record->m_files.clear();
    }
    record->m_files.push_back(file);
}

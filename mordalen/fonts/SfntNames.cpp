#include "mordalen/fonts/SfntNames.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <QString>

namespace {

// The units of big-endian UTF-16 text in the machine's order; an odd last
// byte is dropped.
std::u16string ByteSwapUtf16(const FT_Byte* bytes, FT_UInt length)
{
    std::u16string text(length / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    return text;
}

CString Utf16ToUtf8(const std::u16string& text)
{
    return CString(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString());
}

} // namespace

void ForEachWindowsName(FT_FaceRec_* face, const std::function<bool(unsigned, unsigned, const CString&)>& visit)
{
    if (!face || !FT_IS_SFNT(face))
        return;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.platform_id != TT_PLATFORM_MICROSOFT)
            continue;
        if (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_SYMBOL_CS)
            continue;
        if (!visit(name.name_id, name.language_id, Utf16ToUtf8(ByteSwapUtf16(name.string, name.string_len))))
            return;
    }
}

CString GetLegacyFamilyName(FT_FaceRec_* face)
{
    CString first;
    CString english;
    ForEachWindowsName(face, [&](unsigned nameId, unsigned languageId, const CString& text) {
        if (nameId != TT_NAME_ID_FONT_FAMILY || text.IsEmpty())
            return true;
        if (first.IsEmpty())
            first = text;
        if (languageId == TT_MS_LANGID_ENGLISH_UNITED_STATES) {
            english = text;
            return false;
        }
        return true;
    });
    if (!english.IsEmpty())
        return english;
    if (!first.IsEmpty())
        return first;
    return CString(face && face->family_name ? face->family_name : "");
}

/*
 * Finds a font file for a name and style, borrows its face from the shared cache and turns glyphs
 * into points in 1024 units per em. Loading leaves in style the bits that the file does not
 * supply, and the caller passes these on to GetGlyphOutline, which bends the outline to match.
 * FreeType walks the outline through four callbacks that append to the caller's vector. Faces and
 * their glyph slots are shared, so the library lock is held from character lookup to the last
 * point.
 */
#include "mordalen/fonts/FontFace.h"

#include "mordalen/fonts/FTLibrary.h"
#include "mordalen/fonts/SfntNames.h"
#include "mordalen/fonts/SystemFontList.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_IDS_H

namespace {

// Windows Unicode map first, else the face's first map.
void SelectCharmap(FT_Face face)
{
    // A map that is already active is kept. The face is shared through the cache, so a map chosen
    // here also stays for its later users.
    if (face->charmap || face->num_charmaps <= 0)
        return;
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->platform_id == TT_PLATFORM_MICROSOFT && map->encoding_id == TT_MS_ID_UNICODE_CS) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
    FT_Set_Charmap(face, face->charmaps[0]);
}

bool FaceHasName(FT_Face face, const CString& name)
{
    if (face->family_name && name.CompareNoCase(face->family_name) == 0)
        return true;
    // The callback returns false at the first match to end the walk, as a later name that differs
    // would set found back to false.
    bool found = false;
    ForEachWindowsName(face, [&](unsigned, unsigned, const CString& text) {
        found = name.CompareNoCase(text) == 0;
        return !found;
    });
    return found;
}

struct OutlineSink
{
    std::vector<OutlinePoint>* points;
    double scale;

    void Add(FT_Pos x, FT_Pos y, BYTE kind)
    {
        // FreeType's y points up, so it is negated. With 2048 units per em the scale is 0.5, and
        // the point (1000, 700) becomes (500, -350). The casts drop fractions towards zero.
        points->push_back({static_cast<int32_t>(x * scale), -static_cast<int32_t>(y * scale), kind});
    }
};

int OutlineMoveTo(const FT_Vector* to, void* user)
{
    static_cast<OutlineSink*>(user)->Add(to->x, to->y, kOutlineMoveTo);
    return 0;
}

int OutlineLineTo(const FT_Vector* to, void* user)
{
    static_cast<OutlineSink*>(user)->Add(to->x, to->y, kOutlineOnCurve);
    return 0;
}

int OutlineConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->Add(control->x, control->y, kOutlineQuadControl);
    sink->Add(to->x, to->y, kOutlineOnCurve);
    return 0;
}

// A cubic becomes two quadratics joined at the midpoint of its controls.
int OutlineCubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->Add(control1->x, control1->y, kOutlineQuadControl);
    // The joint is computed in the font's own units, before Add scales it. Controls at (0, 100)
    // and (100, 100) join at (50, 100). The result approximates the cubic but keeps its ends and
    // its directions there.
    sink->Add((control1->x + control2->x) / 2, (control1->y + control2->y) / 2, kOutlineOnCurve);
    sink->Add(control2->x, control2->y, kOutlineQuadControl);
    sink->Add(to->x, to->y, kOutlineOnCurve);
    return 0;
}

// No scaling, hinting or bitmaps; the advance as the glyph has it.
constexpr FT_Int32 kOutlineLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP |
                                       FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_IGNORE_TRANSFORM;
// Tricky fonts only give usable outlines through their own hinting.
constexpr FT_Int32 kTrickyLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT |
                                      FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH | FT_LOAD_IGNORE_TRANSFORM;

} // namespace

int CFontFace::LoadFont(const char* faceName, BYTE& style)
{
    SystemFontInfo* font = CSystemFontList::GetInstance()->FindFont(faceName);
    if (!font || font->m_files.empty())
        return 0;
    // Without a file of exactly the requested style the first file is used and style keeps its
    // bits. A family with only a regular file, asked for bold, opens that file and leaves bold to
    // be synthesised.
    int fileNumber = 0;
    for (size_t i = 0; i < font->m_files.size(); ++i) {
        if (font->m_files[i].m_style == style) {
            fileNumber = static_cast<int>(i);
            style = 0;
            break;
        }
    }
    return OpenSystemFont(*font, fileNumber);
}

int CFontFace::LoadFontOrSubstitute(const char* faceName, BYTE& style)
{
    // LoadFont may clear style and still fail to open the file, so the request is saved and
    // restored before the substitute is tried.
    const BYTE requested = style;
    if (LoadFont(faceName, style))
        return 1;
    const CString substitute = CSystemFontList::GetInstance()->GetSubstitute(faceName);
    style = requested;
    return !substitute.IsEmpty() && LoadFont(substitute, style);
}

int CFontFace::OpenSystemFont(SystemFontInfo& font, int fileNumber)
{
    if (fileNumber < 0 || static_cast<size_t>(fileNumber) >= font.m_files.size())
        return 0;
    FontFileInfo& file = font.m_files[static_cast<size_t>(fileNumber)];
    CFTLibrary* library = CFTLibrary::GetInstance();
    auto lock = library->Lock();
    // A negative index means the file has not been searched yet. The search runs once and its
    // answer is stored in the record; a face that fails to open returns before that, so the next
    // call searches again.
    if (file.m_faceIndex < 0) {
        FT_Face first = library->OpenFace(file.m_path, 0);
        if (!first)
            return 0;
        // A file without a face of this name answers with its first face,
        // every time.
        int found = 0;
        for (FT_Long i = 0; i < first->num_faces; ++i) {
            FT_Face face = i == 0 ? first : library->OpenFace(file.m_path, static_cast<int>(i));
            if (!face)
                return 0;
            if (FaceHasName(face, font.m_faceName)) {
                found = static_cast<int>(i);
                break;
            }
        }
        file.m_faceIndex = found;
    }
    if (!OpenFace(file.m_path, file.m_faceIndex))
        return 0;

    m_style = static_cast<BYTE>(((m_face->style_flags & FT_STYLE_FLAG_BOLD) ? kFontStyleBold : 0) |
                                ((m_face->style_flags & FT_STYLE_FLAG_ITALIC) ? kFontStyleItalic : 0));
    const int height = font.m_ascent + font.m_descent;
    // With ascent 1638 and descent 410 the height is 2048 and k is 0.5, giving 819 and 205. A
    // height of zero gives zero metrics instead of a division by zero.
    const double k = height > 0 ? 1024.0 / height : 0.0;
    m_ascent = static_cast<int16_t>(font.m_ascent * k);
    m_descent = static_cast<int16_t>(font.m_descent * k);
    m_leading = static_cast<int16_t>(font.m_internalLeading * k);
    m_familyName = m_face->family_name ? m_face->family_name : "";
    return 1;
}

int CFontFace::OpenFace(const char* path, int faceIndex)
{
    FT_Face face = CFTLibrary::GetInstance()->OpenFace(path, faceIndex);
    if (!face)
        return 0;
    // Set only on success, so a failed open leaves the former face in place.
    m_face = face;
    return 1;
}

int CFontFace::GetGlyphOutline(std::vector<OutlinePoint>& points, char16_t character, BYTE style)
{
    if (!m_face)
        return 0;
    auto lock = CFTLibrary::GetInstance()->Lock();
    SelectCharmap(m_face);
    const FT_UInt glyph = FT_Get_Char_Index(m_face, character);
    // Index 0 is FreeType's answer for a character the map lacks. The fallback gets its own copy
    // of the style because LoadFont may clear it, and the original is still needed if the fallback
    // lacks the character too.
    if (glyph == 0) {
        const CString& package = CSystemFontList::GetInstance()->GetFontPackage();
        CFontFace fallback;
        BYTE fallbackStyle = style;
        if (!package.IsEmpty() && fallback.LoadFont(package, fallbackStyle)) {
            SelectCharmap(fallback.m_face);
            if (const FT_UInt fallbackGlyph = FT_Get_Char_Index(fallback.m_face, character))
                return fallback.AppendOutline(points, fallbackGlyph, fallbackStyle);
        }
    }
    return AppendOutline(points, glyph, style);
}

// Expects the caller to hold the library lock, since loading a glyph overwrites the slot that the
// face shares among its users.
int CFontFace::AppendOutline(std::vector<OutlinePoint>& points, unsigned glyphIndex, BYTE style)
{
    const FT_Face face = m_face;
    const FT_UShort unitsPerEm = face->units_per_EM;
    // A face without scalable outlines can report 0 here, and the size is a divisor below.
    if (unitsPerEm == 0)
        return 0;
    FT_Int32 flags = kOutlineLoadFlags;
    if (FT_IS_TRICKY(face)) {
        // The flags for tricky fonts do not include FT_LOAD_NO_SCALE, so a size must be set before
        // the glyph is loaded.
        FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(face->height * 0.87), static_cast<FT_F26Dot6>(face->height * 0.895), 72, 72);
        flags = kTrickyLoadFlags;
    }
    if (FT_Load_Glyph(face, glyphIndex, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return 0;
    FT_Outline& outline = face->glyph->outline;
    // The outline is changed in place in the glyph slot, and the next load replaces it. At 2048
    // units per em the strength is 36 units. The advance is not touched, so synthesised bold keeps
    // the regular spacing.
    if (style & kFontStyleBold)
        FT_Outline_Embolden(&outline, unitsPerEm / 56);
    if (style & kFontStyleItalic) {
        // The matrix is in 16.16 fixed point: 0x4E00 is about 0.305, so a point 1000 units above
        // the baseline moves about 305 to the right, and 0xFFFF is just under 1.
        FT_Matrix shear{0xFFFF, 0x4E00, 0, 0xFFFF};
        FT_Outline_Transform(&outline, &shear);
    }

    static const FT_Outline_Funcs funcs{OutlineMoveTo, OutlineLineTo, OutlineConicTo, OutlineCubicTo, 0, 0};
    const size_t oldSize = points.size();
    OutlineSink sink{&points, 1024.0 / unitsPerEm};
    if (FT_Outline_Decompose(&outline, &funcs, &sink) != 0) {
        // Drops only the points of this glyph, so outlines the caller gathered earlier stay.
        points.resize(oldSize);
        return 0;
    }
    return static_cast<int>(face->glyph->advance.x * 1024 / unitsPerEm);
}

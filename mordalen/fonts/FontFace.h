#pragma once

// A font opened for glyph outlines. Outlines come in 1024 units per em with
// y pointing down; ascent, descent and leading are scaled so that ascent +
// descent = 1024. The FreeType face is borrowed from the CFTLibrary cache, so
// a CFontFace is a cheap value that its users keep on the stack.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <cstdint>
#include <vector>

struct FT_FaceRec_;
struct SystemFontInfo;

// Kinds of OutlinePoint::m_kind.
constexpr BYTE kOutlineOnCurve = 0;
constexpr BYTE kOutlineMoveTo = 1;
constexpr BYTE kOutlineQuadControl = 4;

// One point of a glyph outline. A contour starts with a move-to point; each
// quadratic control point is followed by the on-curve point that ends its
// curve; cubic curves arrive already split into two quadratic ones.
struct OutlinePoint
{
    int32_t m_x = 0;
    int32_t m_y = 0;
    BYTE m_kind = kOutlineOnCurve;
};

class KESTRAVA_EXPORT CFontFace
{
public:
    // Opens the installed font of this face name (see CSystemFontList) in the
    // requested style (kFontStyleBold, kFontStyleItalic). On return style
    // holds the bits still to be synthesised by GetGlyphOutline: cleared when
    // a file of exactly that style exists, else unchanged. 1 on success, 0
    // when the name is not installed or no file opens.
    int LoadFont(const char* faceName, BYTE& style);
    // LoadFont of the face name, or of the family the system substitutes
    // for it when it is not installed (CSystemFontList::GetSubstitute), so
    // that a text in a missing font still draws and exports.
    int LoadFontOrSubstitute(const char* faceName, BYTE& style);

    // Opens file fileNumber of the record, finding and remembering its face
    // index by family name when it is still -1. 1 on success, else 0.
    int OpenSystemFont(SystemFontInfo& font, int fileNumber);

    // Takes the cached face of this file and index. 1 on success, else 0.
    int OpenFace(const char* path, int faceIndex);

    // Appends the outline of the UTF-16 character in the given synthesised
    // style and returns its advance in 1024 units per em. A character that
    // the font lacks comes from the default font package when that font has
    // it, else from the font's missing-glyph. On failure the points appended
    // by this call are removed and 0 is returned.
    int GetGlyphOutline(std::vector<OutlinePoint>& points, char16_t character, BYTE style);

    bool IsOpen() const { return m_face != nullptr; }
    const CString& GetFamilyName() const { return m_familyName; }
    // kFontStyleBold and kFontStyleItalic as the face itself declares them.
    BYTE GetStyle() const { return m_style; }
    int16_t GetAscent() const { return m_ascent; }
    int16_t GetDescent() const { return m_descent; }
    int16_t GetLeading() const { return m_leading; }
    FT_FaceRec_* GetFace() const { return m_face; }

private:
    int AppendOutline(std::vector<OutlinePoint>& points, unsigned glyphIndex, BYTE style);

    CString m_familyName;
    BYTE m_style = 0;
    int16_t m_ascent = 0;
    int16_t m_descent = 0;
    int16_t m_leading = 0;
    FT_FaceRec_* m_face = nullptr;
};

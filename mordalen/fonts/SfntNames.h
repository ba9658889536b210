#pragma once

// Name entries of SFNT (TrueType and OpenType) faces.

#include "platform/String.h"

#include <functional>

struct FT_FaceRec_;

// Calls visit with the id and UTF-8 text of every name entry of the Windows
// platform in UTF-16 (platform 3, encoding 0 or 1); visit returns false to
// stop. Faces without SFNT tables have no entries.
void ForEachWindowsName(FT_FaceRec_* face, const std::function<bool(unsigned nameId, unsigned languageId, const CString& text)>& visit);

// The face's legacy family name (name id 1, US English preferred), which is
// the name the face is listed under; FreeType's family name when the face
// has none.
CString GetLegacyFamilyName(FT_FaceRec_* face);

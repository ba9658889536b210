#pragma once

// Characters of the description's texts (UTF-8) as the bytes that text
// glyphs keep: one byte, or a lead and a trail byte, in the glyph code page.

#include "platform/String.h"

#include <functional>

// Calls add(bytes, count) for every character of the UTF-8 text, count 1 or
// 2; a character that the code page cannot hold gives "?".
void ForEachGlyphCharacter(const CString& text, const std::function<void(const char* bytes, int count)>& add);

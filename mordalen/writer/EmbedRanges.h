#pragma once

// The characters of the named ranges that an edit text embeds.

#include "platform/String.h"

#include <set>

// Adds the characters of the range with this key ("Uppercase", "Numerals",
// "Greek"...); an unknown key adds nothing.
void AddEmbedRange(const CString& key, std::set<char16_t>& characters);

// Adds the UTF-16 characters of UTF-8 text (those beyond the basic plane
// cannot be font glyphs and are skipped).
void AddTextCharacters(const CString& text, std::set<char16_t>& characters);

// Decodes UTF-8 text into UTF-16 characters of the basic plane; a malformed
// byte decodes as itself.
std::u16string DecodeUtf8(const CString& text);

#pragma once

// Static texts (DefineText, DefineText2) and edit texts (DefineEditText).
// A static text's glyph indexes become characters through its fonts' code
// tables; every line of the text becomes a paragraph and every change of
// font, size or colour a new run.

#include "mordalen/TextDesc.h"
#include "mordalen/reader/SwfReadContext.h"
#include "mordalen/reader/SwfStream.h"

#include <memory>

// textVersion 1 or 2; tag: the data after the text id. fontMissing, when
// given, tells whether a record names a font not defined yet (players find
// fonts defined later, so the caller reads such a text again at the end).
std::unique_ptr<CTextDesc> ReadStaticText(CSwfStream& tag, int textVersion, const CSwfReadContext& context,
                                          bool* fontMissing = nullptr);
// tag: the data after the text id.
std::unique_ptr<CTextDesc> ReadEditText(CSwfStream& tag, const CSwfReadContext& context);

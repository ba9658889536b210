#pragma once

// The HTML of a dynamic text field as text glyphs: the tags that Flash
// writes (p align, font face/color/size, a href/target, b, i) set the style
// of the glyphs of the text between them.

#include "model/movie/ModelList.h"
#include "model/text/TextGlyph.h"
#include "platform/String.h"

// What every glyph of the field takes from the field's record.
struct CGlyphParagraphValues
{
    int lineSpacing = 0;
    int indent = 0;
    int leftMargin = 0;
    int rightMargin = 0;
};

void SetGlyphParagraphValues(CTextGlyph& glyph, const CGlyphParagraphValues& values);

// The format of HTML text in a field that names no font.
inline constexpr const char* kHtmlDefaultFace = "Times New Roman";
inline constexpr int kHtmlDefaultSize = 12;

// Appends the glyphs of the HTML text to glyphs; text outside the tags
// takes the style of base, the field's own format as players do.
void ParseHtmlText(const CString& html, const CTextGlyph& base, const CGlyphParagraphValues& values,
                   CModelList<CTextGlyph>& glyphs);

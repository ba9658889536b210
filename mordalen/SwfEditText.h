#pragma once

// The coded fields of the DefineEditText tag and their meaning in the
// description, shared by the reader and the writer so that both map them
// alike.

#include "mordalen/TextDesc.h"

#include <cstdint>

// The tag's two flag bytes as one 16-bit value, first byte high.
enum SwfEditTextFlag : uint16_t
{
    kSwfEditHasText = 0x8000,
    kSwfEditWordWrap = 0x4000,
    kSwfEditMultiline = 0x2000,
    kSwfEditPassword = 0x1000,
    kSwfEditReadOnly = 0x0800,
    kSwfEditHasColor = 0x0400,
    kSwfEditHasMaxLength = 0x0200,
    kSwfEditHasFont = 0x0100,
    kSwfEditHasFontClass = 0x0080,
    kSwfEditAutoSize = 0x0040,
    kSwfEditHasLayout = 0x0020,
    kSwfEditNoSelect = 0x0010,
    kSwfEditBorder = 0x0008,
    kSwfEditWasStatic = 0x0004,
    kSwfEditHtml = 0x0002,
    kSwfEditUseOutlines = 0x0001,
};

// The file's alignment codes.
enum SwfEditAlignment : uint8_t
{
    kSwfAlignLeft = 0,
    kSwfAlignRight = 1,
    kSwfAlignCenter = 2,
    kSwfAlignJustify = 3,
};

inline uint8_t SwfAlignmentOf(uint8_t alignment)
{
    switch (alignment) {
    case kAlignCenter: return kSwfAlignCenter;
    case kAlignRight: return kSwfAlignRight;
    case kAlignJustify: return kSwfAlignJustify;
    default: return kSwfAlignLeft;
    }
}

inline uint8_t AlignmentOfSwf(uint8_t code)
{
    switch (code) {
    case kSwfAlignCenter: return kAlignCenter;
    case kSwfAlignRight: return kAlignRight;
    case kSwfAlignJustify: return kAlignJustify;
    default: return kAlignLeft;
    }
}

// The line-type flags of the file for a description's line type and text
// flags, and back.
inline uint16_t SwfLineFlagsOf(uint8_t lineType, uint8_t textFlags)
{
    switch (lineType) {
    case kMultiline: return kSwfEditMultiline | kSwfEditWordWrap;
    case kMultilineNoWrap: return kSwfEditMultiline;
    case kPassword: return kSwfEditPassword | ((textFlags & kEditTextWordWrap) ? kSwfEditWordWrap : 0);
    default: return (textFlags & kEditTextWordWrap) ? kSwfEditWordWrap : 0;
    }
}

inline uint8_t LineTypeOfSwf(uint16_t flags)
{
    if (flags & kSwfEditPassword)
        return kPassword;
    if (flags & kSwfEditMultiline)
        return (flags & kSwfEditWordWrap) ? kMultiline : kMultilineNoWrap;
    return kSingleLine;
}

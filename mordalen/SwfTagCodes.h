#pragma once

// The SWF tag codes that the reader handles and the writer writes; the reader
// skips every other tag.

#include <cstdint>

enum SwfTagCode : uint16_t
{
    kTagEnd = 0,
    kTagShowFrame = 1,
    kTagDefineShape = 2,
    kTagPlaceObject = 4,
    kTagRemoveObject = 5,
    kTagDefineBits = 6,
    kTagDefineButton = 7,
    kTagJpegTables = 8,
    kTagSetBackgroundColor = 9,
    kTagDefineFont = 10,
    kTagDefineText = 11,
    kTagDoAction = 12,
    kTagDefineFontInfo = 13,
    kTagDefineSound = 14,
    kTagStartSound = 15,
    kTagDefineButtonSound = 17,
    kTagSoundStreamHead = 18,
    kTagSoundStreamBlock = 19,
    kTagDefineBitsLossless = 20,
    kTagDefineBitsJpeg2 = 21,
    kTagDefineShape2 = 22,
    kTagDefineButtonCxform = 23,
    kTagPlaceObject2 = 26,
    kTagRemoveObject2 = 28,
    kTagDefineShape3 = 32,
    kTagDefineText2 = 33,
    kTagDefineButton2 = 34,
    kTagDefineBitsJpeg3 = 35,
    kTagDefineBitsLossless2 = 36,
    kTagDefineEditText = 37,
    kTagDefineSprite = 39,
    kTagFrameLabel = 43,
    kTagSoundStreamHead2 = 45,
    kTagDefineFont2 = 48,
    kTagExportAssets = 56,
    kTagImportAssets = 57,
    kTagDoInitAction = 59,
    kTagDefineFontInfo2 = 62,
    kTagPlaceObject3 = 70,
    kTagImportAssets2 = 71,
    kTagDefineFont3 = 75,
    kTagDefineShape4 = 83,
    kTagDefineBitsJpeg4 = 90,
};

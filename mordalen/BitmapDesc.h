#pragma once

// A bitmap of a movie description: a copy of the image and how to encode it.

#include "mordalen/CharacterDesc.h"
#include "platform/Export.h"

#include <cstdint>
#include <memory>

class QImage;

// Bitmap compressions.
enum BitmapCompression : int32_t
{
    kBitmapJpeg = 1,
    kBitmapLossless = 2,
};

class KESTRAVA_EXPORT CBitmapDesc : public CCharacterDesc
{
public:
    CBitmapDesc();
    ~CBitmapDesc() override;

    int32_t m_hasAlpha = 0;
    // The whole image in its own pixel format, owned; null when the builder
    // could not copy it.
    std::unique_ptr<QImage> m_image;
    int32_t m_jpegQuality = 0;      // 0-100
    int32_t m_compression = kBitmapJpeg;
};

#pragma once

// A view over the pixels of a client-sized raster image in the stage's two
// formats: 32 bits (bytes blue, green, red and a fourth byte that drawing
// leaves alone) and 16 bits (little-endian 5-6-5 words). Rows from the top.

#include <QImage>

#include <cstdint>

struct CPixelCanvas
{
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    // 32, or 16 for every other display depth.
    int depth = 32;

    static CPixelCanvas Of(QImage& image)
    {
        return {image.bits(), image.width(), image.height(), int(image.bytesPerLine()), image.depth() == 32 ? 32 : 16};
    }
    uint8_t* Row(int y) const { return bits + ptrdiff_t(y) * stride; }
};

// Pixel access of the two formats; the fills are written once over these so
// that each format runs a loop of its own.
struct CPixel32
{
    static constexpr int Bytes = 4;
    static void Read(const uint8_t* p, int& r, int& g, int& b)
    {
        b = p[0];
        g = p[1];
        r = p[2];
    }
    static void Write(uint8_t* p, int r, int g, int b)
    {
        p[0] = uint8_t(b);
        p[1] = uint8_t(g);
        p[2] = uint8_t(r);
    }
};

struct CPixel16
{
    static constexpr int Bytes = 2;
    // A channel unpacks by shifting, its low bits zero; packing drops them.
    static void Read(const uint8_t* p, int& r, int& g, int& b)
    {
        const int word = p[0] | p[1] << 8;
        r = (word >> 11) * 8;
        g = ((word >> 5) & 63) * 4;
        b = (word & 31) * 8;
    }
    static void Write(uint8_t* p, int r, int g, int b)
    {
        const int word = (r / 8) << 11 | (g / 4) << 5 | b / 8;
        p[0] = uint8_t(word);
        p[1] = uint8_t(word >> 8);
    }
};

#pragma once

// Animated GIF files made byte by byte: Qt writes no animated GIF.

#include <QByteArray>

#include <optional>
#include <vector>

struct GifFrame
{
    // Hundredths of a second; none leaves out the frame's control block.
    std::optional<int> delay;
    // 0 red, 1 blue.
    int colour = 0;
};

// A 2 x 1 GIF whose global table holds red and blue; each frame paints both
// pixels in its colour.
inline QByteArray AnimatedGif(const std::vector<GifFrame>& frames)
{
    QByteArray gif = QByteArray::fromHex("474946383961" "0200" "0100" "800000" "FF0000" "0000FF");
    for (const GifFrame& frame : frames) {
        if (frame.delay) {
            gif += QByteArray::fromHex("21F90404");
            gif += char(*frame.delay & 0xFF);
            gif += char(*frame.delay >> 8);
            gif += QByteArray::fromHex("0000");
        }
        gif += QByteArray::fromHex("2C" "0000" "0000" "0200" "0100" "00");
        // LZW, minimum code size 2: clear, two pixels of the colour, end, in
        // 3-bit codes.
        gif += frame.colour == 0 ? QByteArray::fromHex("0202040A00") : QByteArray::fromHex("02024C0A00");
    }
    gif += char(0x3B);
    return gif;
}

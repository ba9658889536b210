#pragma once

// Assembles small SWF files byte by byte for the reader's tests: a header,
// tags in order and the closing End tag, optionally zlib-compressed.

#include "mordalen/MovieDesc.h"
#include "mordalen/reader/SwfMovieReader.h"
#include "mordalen/writer/SwfBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CSwfTestFile
{
public:
    explicit CSwfTestFile(int version = 6) : m_version(version) {}

    void SetFrame(int32_t xMin, int32_t xMax, int32_t yMin, int32_t yMax);
    void SetFrameRate(uint16_t rate8dot8) { m_frameRate = rate8dot8; }
    // The header's frame count (1 unless set).
    void SetFrameCount(uint16_t count) { m_frameCount = count; }
    void AddTag(int code, const CSwfBuffer& body, bool forceLong = false);
    void AddTag(int code, const std::vector<uint8_t>& body, bool forceLong = false);
    void AddShowFrame();

    // The whole file; the End tag closes it unless withEnd is false.
    std::vector<uint8_t> Build(bool compressed = false, bool withEnd = true) const;
    // Offsets in Build()'s result at which each tag starts, End included.
    std::vector<size_t> TagOffsets() const;

private:
    int m_version;
    int32_t m_frame[4] = {0, 11000, 0, 8000};
    uint16_t m_frameRate = 12 << 8;
    uint16_t m_frameCount = 1;
    CSwfBuffer m_tags;
    std::vector<size_t> m_tagOffsets;
};

// Reads bytes through the reader; the description is kept in out.
SwfReadResult ReadSwf(const std::vector<uint8_t>& bytes, std::unique_ptr<CMovieDesc>& out);
// Reads a file of these tags (long headers) and the closing End; fails the
// test unless the file reads.
std::unique_ptr<CMovieDesc> ReadTagFile(int version, const std::vector<std::pair<int, CSwfBuffer>>& tags);

// The dictionary record at an index, checked to be of the kind of T.
template <typename T>
const T& CharacterAt(const CMovieDesc& movie, size_t index, int kind)
{
    const CCharacterDesc& character = *movie.m_header->m_dictionary.at(index);
    EXPECT_EQ(character.m_kind, kind) << index;
    return static_cast<const T&>(character);
}

// Bodies of common tags.
// A DefineShape3 square 0..size twips with one solid RGBA fill (fill 1) and
// no line.
CSwfBuffer SquareShape(uint16_t id, int32_t size, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// The same square with the FILLSTYLE record given (of a DefineShape3).
CSwfBuffer SquareShape(uint16_t id, int32_t size, const CSwfBuffer& fillStyle);
// The bytes as a zlib stream.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data);
// A DefineBitsLossless body: format 3 (colour table of tableSize entries
// first in the pixel data), 4 or 5, the pixel data compressed here.
CSwfBuffer LosslessBitmap(uint16_t id, int format, int width, int height, int tableSize,
                          const std::vector<uint8_t>& pixelData);
// PlaceObject2 placing a character at a depth with a translation.
CSwfBuffer PlaceCharacter(uint16_t id, uint16_t depth, int32_t x, int32_t y);
// The same placement as a mask of the depths up to clipDepth (0: none).
CSwfBuffer PlaceMask(uint16_t id, uint16_t depth, int32_t x, int32_t y, uint16_t clipDepth);
// RemoveObject2 of the object at a depth.
CSwfBuffer RemoveDepth(uint16_t depth);
// DefineSprite of the given control tags (each ends with End).
CSwfBuffer Sprite(uint16_t id, uint16_t frameCount, const CSwfBuffer& tags);

// A glyph's shape: a rectangle in em units (1024) standing on the baseline
// at the origin, its edges written with the bits given.
void RectangleGlyph(CSwfBuffer& out, int32_t width, int32_t height, int edgeBits);
// A DefineFont of one glyph: a square filling the em square above the
// baseline.
CSwfBuffer SquareGlyphFont(uint16_t id);
// A text record of the square glyph, 20 pixels high on the baseline at
// 20 pixels, with a font (fontId >= 0) and a colour when given.
void SquareGlyphRecord(CSwfBuffer& t, int fontId, const uint8_t* rgb, int x);

// The first sprite's layers, for short test code.
const CSpriteDesc& MainScene(const CMovieDesc& movie);

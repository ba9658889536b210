#pragma once

// The in-memory movie description that WriteMovieFile writes and
// ReadMovieFile fills: a header with the dictionary and one sprite per scene.

#include "mordalen/BitmapDesc.h"
#include "mordalen/ButtonDesc.h"
#include "mordalen/CharacterDesc.h"
#include "mordalen/ShapeDesc.h"
#include "mordalen/SpriteDesc.h"
#include "mordalen/TextDesc.h"
#include "platform/Export.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <vector>

// A font as a file embedded it (DefineFont2 or DefineFont3 with its
// layout): the writer takes glyphs and metrics from it before a system font
// of the same name and style. Units of 1024 per em.
struct CEmbeddedFontDesc
{
    struct CGlyph
    {
        char16_t m_code = 0;
        int32_t m_advance = 0;
        std::vector<CPathPointDesc> m_outline;   // move, line and control points
    };
    CString m_name;
    uint8_t m_style = 0;   // kFontBold, kFontItalic
    int16_t m_ascent = 0;
    int16_t m_descent = 0;
    int16_t m_leading = 0;
    std::vector<CGlyph> m_glyphs;
};

struct KESTRAVA_EXPORT CMovieHeaderDesc
{
    CMovieHeaderDesc() = default;
    ~CMovieHeaderDesc();
    CMovieHeaderDesc(const CMovieHeaderDesc&) = delete;
    CMovieHeaderDesc& operator=(const CMovieHeaderDesc&) = delete;

    uint32_t m_backgroundColor = 0xFFFFFF;   // COLORREF, red in the low byte
    float m_frameRate = 12.0f;
    int32_t m_width = 8000;                  // twips
    int32_t m_height = 6000;
    // Origin of the frame rectangle, filled on reading.
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    uint8_t m_swfVersion = 7;
    uint8_t m_compress = 1;
    uint8_t m_actionScriptVersion = 2;
    int32_t m_soundRate = 44100;             // Hz
    int32_t m_soundBitRate = 96;             // kbit/s
    int32_t m_soundChannels = 2;
    int32_t m_jpegQuality = 95;              // 0-100
    // Storage of the shapes' arrays (see CShapeDesc), released at once when
    // the description goes; declared before the dictionary, it outlives it.
    std::pmr::monotonic_buffer_resource m_arena;
    // The character id of a record is its index + 1. Deleted last first.
    std::vector<std::unique_ptr<CCharacterDesc>> m_dictionary;
    // Filled by the reader, and by the builder from the fonts an import
    // kept; a description of a movie made in the program has none.
    std::vector<CEmbeddedFontDesc> m_embeddedFonts;
};

struct KESTRAVA_EXPORT CMovieDesc
{
    CMovieDesc() = default;
    ~CMovieDesc();
    CMovieDesc(const CMovieDesc&) = delete;
    CMovieDesc& operator=(const CMovieDesc&) = delete;

    // Storage of the frames' placements (see CFrameDesc), in the scenes and
    // in the dictionary's sprites, released at once when the description
    // goes; declared first, it outlives both.
    std::pmr::monotonic_buffer_resource m_placeArena;
    std::unique_ptr<CMovieHeaderDesc> m_header;
    // One sprite per scene, in scene order. Deleted last first.
    std::vector<std::unique_ptr<CSpriteDesc>> m_scenes;
};

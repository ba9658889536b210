#pragma once

// Small movie descriptions and a reader of the tags of written files, for the
// writer's tests.

#include "mordalen/MovieDesc.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A description with the header's defaults on a stage of the given pixels,
// uncompressed, and one empty scene.
std::unique_ptr<CMovieDesc> MakeMovie(int widthPixels, int heightPixels);

// Appends a character and returns its id.
int AddCharacter(CMovieDesc& movie, std::unique_ptr<CCharacterDesc> character);

// A filled rectangle (pixels) with the given fill.
std::unique_ptr<CShapeDesc> MakeRectangle(int left, int top, int right, int bottom, const CFillStyleDesc& fill);
CFillStyleDesc SolidFill(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

// A button showing the character in its up and hit states at depth 1.
std::unique_ptr<CButtonDesc> MakeButton(int characterId);

// A layer of the scene (appended above the others) with the given flags.
CLayerDesc& AddLayer(CSpriteDesc& sprite, int32_t flags = kLayerNormal, int32_t frameCount = 1);
// A frame record of the layer at this frame number; good until the next
// frame of the same layer.
CFrameDesc& AddFrame(CLayerDesc& layer, int frameNumber);
// A placement of the character, translated by (dx, dy) pixels; good until
// the next placement in the same frame.
CPlaceDesc& AddPlace(CFrameDesc& frame, int characterId, int dx = 0, int dy = 0);

class CSoundObject;
// A one-second 440 Hz tone encoded as MP3 at 22050 Hz, mono.
std::unique_ptr<CSoundObject> MakeToneSound();

// malloc'd action bytes for a record.
CActionBytes MakeActionBytes(const std::vector<uint8_t>& bytes, int32_t& size);
// ActionPush of the text then ActionTrace, ending with ActionEnd.
std::vector<uint8_t> TraceActions(const std::string& text);
// A clip-event record (Mordalen.h form) running the actions on the events.
std::vector<uint8_t> ClipEventRecord(uint32_t events, const std::vector<uint8_t>& actions);

// A written file's tags, the body inflated when the file is compressed.
struct CWrittenTag
{
    int m_code = 0;
    std::vector<uint8_t> m_body;
};
struct CWrittenFile
{
    std::string m_signature;
    int m_version = 0;
    uint32_t m_length = 0;
    uint32_t m_frameCount = 0;
    std::vector<CWrittenTag> m_tags;
    // The tags inside DefineSprite bodies, by sprite id.
    std::vector<CWrittenTag> SpriteTags(int spriteId) const;
};
// Reads the file; fails the current test when it is not well formed.
CWrittenFile ReadWrittenFile(const std::string& path);

// A unique path in a fresh folder for the test.
std::string TestSwfPath(const std::string& name);

// Little-endian fields of file bytes (bounds-checked).
uint32_t U16(const std::vector<uint8_t>& b, size_t at);
uint32_t U32(const std::vector<uint8_t>& b, size_t at);

/*
 * Builds movie descriptions piece by piece and turns a written SWF file back into tags that a test
 * can inspect. A test starts from MakeMovie, passes the ids that AddCharacter returns to AddPlace
 * or MakeButton, and hangs layers, frames and placements under a scene. Pixel arguments are stored
 * as twips, 20 to the pixel. For reading, ReadWrittenFile decodes the header and gives the body to
 * ReadTags, which SpriteTags runs again on nested tags. Bad structure is recorded as a gtest
 * failure, while U16 and U32 throw past the end.
 */
#include "WriterFixtures.h"

#include "mordalen/SwfTagCodes.h"
#include "mordalen/sound/SoundObject.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

std::unique_ptr<CMovieDesc> MakeMovie(int widthPixels, int heightPixels)
{
    auto movie = std::make_unique<CMovieDesc>();
    movie->m_header = std::make_unique<CMovieHeaderDesc>();
    movie->m_header->m_width = widthPixels * 20;
    movie->m_header->m_height = heightPixels * 20;
    movie->m_header->m_compress = 0;
    movie->m_scenes.push_back(std::make_unique<CSpriteDesc>());
    movie->m_scenes.back()->m_name = "Scene 1";
    return movie;
}

int AddCharacter(CMovieDesc& movie, std::unique_ptr<CCharacterDesc> character)
{
    movie.m_header->m_dictionary.push_back(std::move(character));
    // Ids count from 1, so the first character gets 1 and id n sits at index n - 1 of the
    // dictionary.
    return static_cast<int>(movie.m_header->m_dictionary.size());
}

CFillStyleDesc SolidFill(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    CFillStyleDesc fill;
    fill.m_fillType = kFillSolid;
    fill.m_red = r;
    fill.m_green = g;
    fill.m_blue = b;
    fill.m_alpha = a;
    fill.m_matrix.m_scaleX = fill.m_matrix.m_scaleY = 1.0f;
    return fill;
}

std::unique_ptr<CShapeDesc> MakeRectangle(int left, int top, int right, int bottom, const CFillStyleDesc& fill)
{
    auto shape = std::make_unique<CShapeDesc>();
    shape->m_fillStyles.push_back(fill);
    shape->m_styleChanges.push_back({0, 0, 1});
    auto point = [&](int x, int y, uint8_t kind, uint16_t change) {
        CPathPointDesc p;
        p.m_x = x * 20;
        p.m_y = y * 20;
        p.m_kind = kind;
        p.m_styleChange = change;
        shape->m_points.push_back(p);
    };
    // Only the opening move names the single style change, as 1; the lines pass 0 and carry none.
    // The last line returns to the start to close the outline.
    point(left, top, kPointMoveTo, 1);
    point(right, top, kPointLineTo, 0);
    point(right, bottom, kPointLineTo, 0);
    point(left, bottom, kPointLineTo, 0);
    point(left, top, kPointLineTo, 0);
    return shape;
}

std::unique_ptr<CButtonDesc> MakeButton(int characterId)
{
    auto button = std::make_unique<CButtonDesc>();
    CButtonRecordDesc record;
    record.m_stateFlags = kButtonStateUp | kButtonStateHitTest;
    record.m_characterId = static_cast<uint16_t>(characterId);
    record.m_depth = 1;
    button->m_records.push_back(record);
    return button;
}

CLayerDesc& AddLayer(CSpriteDesc& sprite, int32_t flags, int32_t frameCount)
{
    auto layer = std::make_unique<CLayerDesc>();
    layer->m_flags = flags;
    layer->m_frameCount = frameCount;
    layer->m_name.Format("Layer %d", static_cast<int>(sprite.m_layers.size() + 1));
    sprite.m_layers.push_back(std::move(layer));
    // The layer itself lives on the heap, owned by the list through a pointer, so this reference
    // survives later calls for the same sprite.
    return *sprite.m_layers.back();
}

CFrameDesc& AddFrame(CLayerDesc& layer, int frameNumber)
{
    CFrameDesc& frame = layer.m_frames.emplace_back();
    frame.m_frameNumber = frameNumber;
    return frame;
}

CPlaceDesc& AddPlace(CFrameDesc& frame, int characterId, int dx, int dy)
{
    CPlaceDesc& place = frame.m_places.emplace_back();
    place.m_characterId = characterId;
    // The matrix is optional and is created even for a zero offset, with both scales at 1 so that
    // the character keeps its size.
    CMatrixDesc& matrix = place.m_matrix.emplace();
    matrix.m_scaleX = matrix.m_scaleY = 1.0f;
    matrix.m_translateX = dx * 20;
    matrix.m_translateY = dy * 20;
    return place;
}

std::unique_ptr<CSoundObject> MakeToneSound()
{
    const uint32_t rate = 22050;
    std::vector<int16_t> samples(rate);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * i / rate));
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> wav;
    auto put = [&wav](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    auto tag = [&wav](const char* text) { wav.insert(wav.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size covers what follows it: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36, plus 44100 bytes of samples.
    put(36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);          // PCM
    put(1, 2);          // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataSize, 4);
    for (int16_t sample : samples)
        put(static_cast<uint16_t>(sample), 2);
    const std::string path = MakeTestFolder() + "/tone.wav";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before ImportFile is given its path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    auto sound = std::make_unique<CSoundObject>();
    const SoundSettings settings{22050, 32, 1};
    EXPECT_EQ(sound->ImportFile(path.c_str(), &settings), 1);
    return sound;
}

CActionBytes MakeActionBytes(const std::vector<uint8_t>& bytes, int32_t& size)
{
    CActionBytes buffer(static_cast<unsigned char*>(std::malloc(bytes.size())));
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    size = static_cast<int32_t>(bytes.size());
    return buffer;
}

std::vector<uint8_t> TraceActions(const std::string& text)
{
    // The push data is a type byte, the text and its terminating zero, hence + 2. "hi" gives
    // length 4 and the bytes 96 04 00 00 68 69 00 before the trace. The field has 16 bits, so the
    // text can have at most 65533 characters.
    const size_t length = text.size() + 2;
    std::vector<uint8_t> bytes = {0x96, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), 0};
    for (char c : text)
        bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(0);
    bytes.push_back(0x26);   // trace
    bytes.push_back(0);      // end
    return bytes;
}

std::vector<uint8_t> ClipEventRecord(uint32_t events, const std::vector<uint8_t>& actions)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(events >> (8 * i)));
    // The size counts the actions alone, so 9 bytes of actions make a 17-byte record.
    const uint32_t size = static_cast<uint32_t>(actions.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(size >> (8 * i)));
    bytes.insert(bytes.end(), actions.begin(), actions.end());
    return bytes;
}

uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

namespace {

std::vector<CWrittenTag> ReadTags(const std::vector<uint8_t>& bytes, size_t at)
{
    std::vector<CWrittenTag> tags;
    while (at + 2 <= bytes.size()) {
        // The high ten bits are the code and the low six the length: 0x0040 is code 1 with no
        // body. A length of 0x3F means that the real one follows in four bytes.
        const uint32_t header = U16(bytes, at);
        at += 2;
        uint32_t length = header & 0x3F;
        if (length == 0x3F) {
            length = U32(bytes, at);
            at += 4;
        }
        // EXPECT_LE only records the failure, so the check is repeated to leave the loop before
        // the copy below would run past the buffer.
        EXPECT_LE(at + length, bytes.size()) << "a tag runs past the end of the file";
        if (at + length > bytes.size())
            break;
        tags.push_back({static_cast<int>(header >> 6), std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + length)});
        at += length;
        if (tags.back().m_code == kTagEnd)
            break;
    }
    EXPECT_TRUE(!tags.empty() && tags.back().m_code == kTagEnd) << "the tags do not end with End";
    return tags;
}

} // namespace

std::vector<CWrittenTag> CWrittenFile::SpriteTags(int spriteId) const
{
    // A sprite body begins with a two-byte id and a two-byte frame count, so its own tags start at
    // offset 4.
    for (const CWrittenTag& tag : m_tags)
        if (tag.m_code == kTagDefineSprite && static_cast<int>(U16(tag.m_body, 0)) == spriteId)
            return ReadTags(tag.m_body, 4);
    ADD_FAILURE() << "no sprite " << spriteId;
    return {};
}

CWrittenFile ReadWrittenFile(const std::string& path)
{
    CWrittenFile file;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as zero bytes and is caught here too; the caller then
    // gets a default result.
    EXPECT_GE(bytes.size(), 8u);
    if (bytes.size() < 8)
        return file;
    file.m_signature.assign(bytes.begin(), bytes.begin() + 3);
    file.m_version = bytes[3];
    file.m_length = U32(bytes, 4);
    std::vector<uint8_t> body;
    if (file.m_signature == "CWS") {
        // The stored length is that of the inflated file, including the 8 header bytes, which are
        // not compressed.
        body.resize(file.m_length - 8);
        uLongf size = static_cast<uLongf>(body.size());
        EXPECT_EQ(uncompress(body.data(), &size, bytes.data() + 8, static_cast<uLong>(bytes.size() - 8)), Z_OK);
        EXPECT_EQ(size, body.size());
    } else {
        EXPECT_EQ(file.m_signature, "FWS");
        EXPECT_EQ(file.m_length, bytes.size());
        body.assign(bytes.begin() + 8, bytes.end());
    }
    // Skip the frame RECT, then rate and count.
    const int bits = body.at(0) >> 3;
    // The RECT is a 5-bit width and four fields of that width, rounded up to whole bytes: 15-bit
    // fields make 65 bits, so 9 bytes. The two-byte rate comes next, then the count, hence + 2 and
    // + 4 below.
    const size_t rectBytes = (5 + 4 * bits + 7) / 8;
    file.m_frameCount = U16(body, rectBytes + 2);
    file.m_tags = ReadTags(body, rectBytes + 4);
    return file;
}

std::string TestSwfPath(const std::string& name)
{
    return MakeTestFolder() + "/" + name;
}

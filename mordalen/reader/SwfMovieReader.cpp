#include "mordalen/reader/SwfMovieReader.h"

#include "mordalen/MovieFileError.h"
#include "mordalen/reader/SwfActionBytes.h"
#include "mordalen/reader/SwfBitmapReader.h"
#include "mordalen/reader/SwfButtonReader.h"
#include "mordalen/reader/SwfFontReader.h"
#include "mordalen/reader/SwfInflate.h"
#include "mordalen/reader/SwfPlaceReader.h"
#include "mordalen/reader/SwfReadContext.h"
#include "mordalen/reader/SwfReadProgress.h"
#include "mordalen/reader/SwfRecords.h"
#include "mordalen/reader/SwfShapeReader.h"
#include "mordalen/reader/SwfSoundReader.h"
#include "mordalen/SwfTagCodes.h"
#include "mordalen/reader/SwfTextReader.h"
#include "mordalen/reader/SwfTimeline.h"

#include <algorithm>
#include <limits>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The prefix that marks the export name of an ActionScript 2 class sprite.
constexpr std::string_view kClassPrefix = "__Packages.";

int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// One timeline being read: its display list and its sound stream.
struct CTimelineRead
{
    explicit CTimelineRead(CSpriteDesc& sprite) : m_timeline(sprite) {}

    CSwfTimeline m_timeline;
    CSwfSoundStream m_stream;
    CSoundInfoDesc* m_streamStart = nullptr;   // the frame sound that starts the stream
    const uint8_t* m_streamAt = nullptr;       // the block tag that started it
};

class CSwfMovieReader
{
public:
    // body: the movie's bytes after the eight-byte file header, which
    // offsets in reasons count from the start of.
    CSwfMovieReader(int swfVersion, CMovieHeaderDesc& header, std::pmr::memory_resource* pointStorage,
                    CReadProgress& progress, const uint8_t* body, CProgressWork* work)
        : m_context(swfVersion, header, pointStorage), m_progress(progress), m_body(body), m_work(work)
    {
    }

    // Reads the tags of the main timeline up to its End tag, or up to the end
    // of the data, into the scene.
    void ReadMainTimeline(CSwfStream& body, CSpriteDesc& scene, uint16_t headerFrames)
    {
        CTimelineRead read(scene);
        read.m_timeline.SetHeaderFrames(headerFrames);
        ReadTags(body, read, true);
        FinishTimeline(read);
        ResolveInitActionIds(scene);
        ReadLateFontTexts();
        for (const auto& [id, actions] : m_earlyInitActions)
            AddMovieFileError(m_work, "the init actions of character " + std::to_string(id)
                                          + " are left out: the movie defines no sprite with that id");
    }

    // Whether anything of the movie could be read: a tag, or the End tag of
    // an empty movie. A file with neither is refused.
    bool ReadAnyTag() const { return m_tagsRead > 0 || (m_endRead && m_tagsLeftOut == 0); }

private:
    // A tag's code, its data and where it starts.
    struct CTag
    {
        uint16_t m_code = 0;
        CSwfStream m_data;
        const uint8_t* m_start = nullptr;
    };

    static CTag ReadTagHeader(CSwfStream& stream)
    {
        const uint8_t* start = stream.GetCurrent();
        uint16_t codeAndLength = stream.ReadU16();
        size_t length = codeAndLength & 0x3F;
        // The long form may carry any length, short ones included.
        if (length == 0x3F)
            length = stream.ReadU32();
        return CTag{static_cast<uint16_t>(codeAndLength >> 6), stream.ReadSub(length), start};
    }

    // Players keep what they can of a movie: data that ends, in the main
    // timeline or a sprite, ends the timeline there; a malformed tag is
    // left out and the next one read. Both are noted as reasons.
    void ReadTags(CSwfStream& stream, CTimelineRead& read, bool mainTimeline)
    {
        for (;;) {
            if (stream.AtEnd()) {
                if (mainTimeline)
                    Note("the movie ends without an End tag", stream.GetCurrent());
                return;
            }
            const uint8_t* start = stream.GetCurrent();
            CTag tag;
            try {
                tag = ReadTagHeader(stream);
            } catch (const CSwfFormatError&) {
                Note(mainTimeline ? "the data ends inside a tag; the rest of the movie is lost"
                                  : "the data ends inside a tag; the rest of the sprite is lost",
                     start);
                return;
            }
            if (tag.m_code == kTagEnd) {
                m_endRead = true;
                return;
            }
            if (mainTimeline)
                m_progress.Update(stream.GetPos());
            try {
                ReadTag(tag, read, mainTimeline);
                ++m_tagsRead;
            } catch (const CSwfFormatError& error) {
                Note(error.what(), start, tag.m_code);
                ++m_tagsLeftOut;
            }
        }
    }

    void ReadTag(CTag& tag, CTimelineRead& read, bool mainTimeline)
    {
        if (ReadControlTag(tag, read)) {
            if (mainTimeline && tag.m_code == kTagShowFrame)
                m_firstFrameShown = true;
        } else if (mainTimeline) {
            ReadDefinitionTag(tag, read.m_timeline);
        }
    }

    // A reason with where it arose: the tag (when known) and its offset in
    // the uncompressed file.
    void Note(const char* what, const uint8_t* at, int tagCode = -1)
    {
        size_t offset = static_cast<size_t>(at - m_body) + 8;
        std::string reason = tagCode >= 0 ? "tag " + std::to_string(tagCode) + " at byte " : "at byte ";
        reason += std::to_string(offset) + ": " + what;
        AddMovieFileError(m_work, reason);
    }

    // The tags a sprite may hold as well as the main timeline. Returns false
    // for any other tag.
    bool ReadControlTag(CTag& tag, CTimelineRead& read)
    {
        CSwfStream& data = tag.m_data;
        CSwfTimeline& timeline = read.m_timeline;
        switch (tag.m_code) {
        case kTagShowFrame:
            timeline.ShowFrame();
            break;
        case kTagPlaceObject:
        case kTagPlaceObject2:
        case kTagPlaceObject3: {
            int version = tag.m_code == kTagPlaceObject ? 1 : tag.m_code == kTagPlaceObject2 ? 2 : 3;
            CSwfPlaceTag place = ReadPlaceObject(data, version, m_context);
            timeline.Place(place);
            break;
        }
        case kTagRemoveObject:
            data.ReadU16();   // character id
            timeline.Remove(data.ReadU16());
            break;
        case kTagRemoveObject2:
            timeline.Remove(data.ReadU16());
            break;
        case kTagFrameLabel:
            timeline.SetLabel(m_context.DecodeString(data.ReadString()));
            break;
        case kTagDoAction: {
            size_t count = data.GetRemaining();
            timeline.AddActions(data.ReadBytes(count), count);
            break;
        }
        case kTagStartSound: {
            uint16_t soundId = data.ReadU16();
            CSoundInfoDesc info = ReadSoundInfo(data);
            CCharacterDesc* sound = m_context.FindCharacter(soundId);
            if (sound && sound->m_kind == kSoundCharacter) {
                info.m_soundId = static_cast<uint16_t>(m_context.FindId(soundId));
                timeline.StartSound(std::move(info));
            }
            break;
        }
        case kTagSoundStreamHead:
        case kTagSoundStreamHead2:
            read.m_stream.ReadHead(data);
            break;
        case kTagSoundStreamBlock:
            timeline.DropTagsAsRead();
            if (read.m_stream.ReadBlock(data)) {
                read.m_streamAt = tag.m_start;
                CSoundInfoDesc info;
                info.m_syncCode = kSoundSyncStream;
                info.m_loopCount = 1;
                read.m_streamStart = timeline.SetSound(std::move(info));
            }
            break;
        default:
            return false;
        }
        return true;
    }

    void ReadDefinitionTag(CTag& tag, CSwfTimeline& timeline)
    {
        CSwfStream& data = tag.m_data;
        switch (tag.m_code) {
        case kTagSetBackgroundColor: {
            CSwfColor color = ReadRgb(data);
            // The first one counts, as in players.
            if (m_backgroundSet)
                break;
            m_backgroundSet = true;
            m_context.GetHeader().m_backgroundColor = static_cast<uint32_t>(color.m_red)
                | (static_cast<uint32_t>(color.m_green) << 8) | (static_cast<uint32_t>(color.m_blue) << 16);
            break;
        }
        case kTagJpegTables:
            ReadJpegTables(data, m_context);
            break;
        case kTagDefineFontInfo:
        case kTagDefineFontInfo2:
            ReadFontInfo(data, tag.m_code == kTagDefineFontInfo ? 1 : 2, m_context);
            break;
        case kTagDefineButtonCxform:
            ReadButtonCxform(data, m_context);
            break;
        case kTagDefineButtonSound:
            ReadButtonSound(data, m_context);
            break;
        case kTagExportAssets:
            ReadExportAssets(data);
            break;
        case kTagImportAssets:
        case kTagImportAssets2:
            ReadImportAssets(data, tag.m_code == kTagImportAssets2);
            break;
        case kTagDoInitAction:
            ReadInitActions(data, timeline);
            break;
        case kTagDefineShape:
        case kTagDefineShape2:
        case kTagDefineShape3:
        case kTagDefineShape4: {
            int version = tag.m_code == kTagDefineShape ? 1 : tag.m_code == kTagDefineShape2 ? 2
                        : tag.m_code == kTagDefineShape3 ? 3 : 4;
            Define(data, [&] { return ReadShape(data, version, m_context); });
            break;
        }
        case kTagDefineBits:
        case kTagDefineBitsJpeg2:
        case kTagDefineBitsJpeg3:
        case kTagDefineBitsJpeg4:
            Define(data, [&] { return ReadJpegBitmap(data, tag.m_code, m_context); });
            break;
        case kTagDefineBitsLossless:
        case kTagDefineBitsLossless2:
            Define(data, [&] { return ReadLosslessBitmap(data, tag.m_code == kTagDefineBitsLossless2, m_context); });
            break;
        case kTagDefineFont:
            DefineFont(data, [&](uint16_t id) { ReadDefineFont(data, id, m_context); });
            break;
        case kTagDefineFont2:
        case kTagDefineFont3:
            DefineFont(data, [&](uint16_t id) {
                ReadDefineFont2(data, id, tag.m_code == kTagDefineFont2 ? 2 : 3, m_context);
            });
            break;
        case kTagDefineText:
        case kTagDefineText2:
            DefineText(data, tag.m_code == kTagDefineText ? 1 : 2);
            break;
        case kTagDefineEditText:
            Define(data, [&] { return ReadEditText(data, m_context); });
            break;
        case kTagDefineSound:
            Define(data, [&] { return ReadDefineSound(data); });
            break;
        case kTagDefineButton:
        case kTagDefineButton2:
            Define(data, [&] { return ReadButton(data, tag.m_code == kTagDefineButton ? 1 : 2, m_context); });
            break;
        case kTagDefineSprite: {
            uint16_t id = CSwfStream(data).ReadU16();
            bool fresh = m_context.IsFreeId(id);
            Define(data, [&] { return ReadSprite(data); });
            if (fresh)
                TakeEarlyInitActions(id, static_cast<CSpriteDesc&>(*m_context.FindCharacter(id)));
            break;
        }
        default:
            break;   // a tag the description has no place for
        }
    }

    // Reads a tag that defines a character under a file id: the id comes
    // first, and a repeated id leaves the tag unread.
    template <typename Read>
    void Define(CSwfStream& data, Read read)
    {
        uint16_t id = data.ReadU16();
        if (m_context.IsFreeId(id))
            m_context.AddCharacter(id, read());
    }

    // The same for fonts, which the context keeps apart from the dictionary.
    template <typename Read>
    void DefineFont(CSwfStream& data, Read read)
    {
        uint16_t id = data.ReadU16();
        if (m_context.IsFreeId(id))
            read(id);
    }

    // A static text that names a font defined later in the file is read
    // again once all fonts are known.
    void DefineText(CSwfStream& data, int version)
    {
        const uint16_t id = CSwfStream(data).ReadU16();
        bool fontMissing = false;
        CSwfStream records;
        Define(data, [&] {
            records = data;
            return ReadStaticText(data, version, m_context, &fontMissing);
        });
        // Only once the text is in the dictionary.
        if (fontMissing)
            m_lateFontTexts.push_back({static_cast<CTextDesc*>(m_context.FindCharacter(id)), records, version});
    }

    void ReadLateFontTexts()
    {
        for (CLateFontText& late : m_lateFontTexts)
            late.m_text->m_paragraphs = std::move(ReadStaticText(late.m_records, late.m_version, m_context)->m_paragraphs);
        m_lateFontTexts.clear();
    }

    std::unique_ptr<CSpriteDesc> ReadSprite(CSwfStream& data)
    {
        auto sprite = std::make_unique<CSpriteDesc>();
        sprite->m_symbolFlag = kSymbolSprite;
        // The ShowFrame tags tell the real frame count.
        const uint16_t headerFrames = data.ReadU16();
        CTimelineRead read(*sprite);
        read.m_timeline.SetHeaderFrames(headerFrames);
        ReadTags(data, read, false);
        FinishTimeline(read);
        return sprite;
    }

    // Closes a timeline; its stream sound, complete now, joins the
    // dictionary before the sprite that plays it.
    // A stream that cannot join (a full dictionary) is left out as a tag
    // that cannot be read is, and the timeline keeps the rest.
    void FinishTimeline(CTimelineRead& read)
    {
        try {
            std::unique_ptr<CSoundObject> sound = read.m_stream.TakeSound();
            if (sound && read.m_streamStart)
                read.m_streamStart->m_soundId = static_cast<uint16_t>(m_context.AddCharacter(std::move(sound)));
        } catch (const CSwfFormatError& error) {
            Note(error.what(), read.m_streamAt, kTagSoundStreamBlock);
        }
        read.m_timeline.Finish();
    }

    void ReadExportAssets(CSwfStream& data)
    {
        // Names exported before the first frame is shown load with it.
        const char* firstFrame = m_firstFrameShown ? "0" : "1";
        size_t count = data.ReadU16();
        data.CheckCount(count, 3);
        for (size_t i = 0; i < count; ++i) {
            CCharacterDesc* character = m_context.FindCharacter(data.ReadU16());
            CString name = m_context.DecodeString(data.ReadString());
            if (!character)
                continue;
            character->m_exportName = firstFrame + name;
            if (character->m_kind == kSpriteCharacter && name.Str().starts_with(kClassPrefix)) {
                auto* sprite = static_cast<CSpriteDesc*>(character);
                sprite->m_classFlag = sprite->m_layers.empty() ? 1 : 0;
            }
        }
    }

    void ReadImportAssets(CSwfStream& data, bool secondForm)
    {
        data.ReadString();   // URL
        if (secondForm)
            data.Skip(2);    // reserved
        size_t count = data.ReadU16();
        data.CheckCount(count, 3);
        for (size_t i = 0; i < count; ++i) {
            uint16_t id = data.ReadU16();
            data.ReadString();
            // The description cannot hold an imported character; its id
            // stays taken so that placements of it are dropped.
            if (m_context.IsFreeId(id))
                m_context.ReserveId(id);
        }
    }

    // Players run init actions that come before their sprite's definition
    // too: those wait here for the sprite.
    void ReadInitActions(CSwfStream& data, CSwfTimeline& timeline)
    {
        uint16_t id = data.ReadU16();
        size_t count = data.GetRemaining();
        const uint8_t* actions = data.ReadBytes(count);
        timeline.AddInitActions(id, actions, count);
        if (m_context.IsFreeId(id)) {
            m_earlyInitActions[id].insert(m_earlyInitActions[id].end(), actions, actions + count);
            return;
        }
        CCharacterDesc* character = m_context.FindCharacter(id);
        if (!character || character->m_kind != kSpriteCharacter)
            return;
        auto* sprite = static_cast<CSpriteDesc*>(character);
        AppendActions(sprite->m_initActionBytes, sprite->m_initActionSize, actions, count);
    }

    // The main timeline's init actions name their sprites by file id until
    // every sprite is known; those of no sprite are left out.
    void ResolveInitActionIds(CSpriteDesc& scene)
    {
        if (!scene.m_asRead)
            return;
        auto& tags = scene.m_asRead->m_tags;
        std::erase_if(tags, [&](CTimelineTagDesc& tag) {
            if (tag.m_kind != TimelineTagKind::InitActions)
                return false;
            const CCharacterDesc* sprite = m_context.FindCharacter(static_cast<uint16_t>(tag.m_characterId));
            if (!sprite || sprite->m_kind != kSpriteCharacter)
                return true;
            tag.m_characterId = m_context.FindId(static_cast<uint16_t>(tag.m_characterId));
            return false;
        });
    }

    void TakeEarlyInitActions(uint16_t id, CSpriteDesc& sprite)
    {
        auto early = m_earlyInitActions.find(id);
        if (early == m_earlyInitActions.end())
            return;
        AppendActions(sprite.m_initActionBytes, sprite.m_initActionSize, early->second.data(), early->second.size());
        m_earlyInitActions.erase(early);
    }

    struct CLateFontText
    {
        CTextDesc* m_text;
        CSwfStream m_records;   // the tag after the text id
        int m_version;
    };

    CSwfReadContext m_context;
    std::vector<CLateFontText> m_lateFontTexts;
    std::map<uint16_t, std::vector<uint8_t>> m_earlyInitActions;
    CReadProgress& m_progress;
    const uint8_t* m_body;
    CProgressWork* m_work;
    size_t m_tagsRead = 0;
    size_t m_tagsLeftOut = 0;
    bool m_endRead = false;
    bool m_firstFrameShown = false;
    bool m_backgroundSet = false;
};

} // namespace

SwfReadResult CheckSwfHeader(const uint8_t* data, size_t size)
{
    if (size < 4 || data[1] != 'W' || data[2] != 'S' || (data[0] != 'F' && data[0] != 'C' && data[0] != 'Z')
        || data[3] == 0)
        return kSwfReadNotSwf;
    // LZMA compression (ZWS) came after the versions read here.
    if (size < 8 || data[0] == 'Z')
        return kSwfReadFailed;
    return kSwfReadOk;
}

SwfReadResult ReadMovieBytes(const uint8_t* data, size_t size, CProgressWork* work,
                             std::unique_ptr<CMovieDesc>& description,
                             std::pmr::memory_resource* pointStorage)
{
    ClearMovieFileError();
    auto refuse = [&](SwfReadResult result, const char* reason) {
        AddMovieFileError(work, reason);
        return result;
    };
    SwfReadResult header = CheckSwfHeader(data, size);
    if (header == kSwfReadNotSwf)
        return refuse(header, "the file has no SWF signature");
    if (header != kSwfReadOk)
        return refuse(header, size < 8 ? "the file ends inside its header" : "the file is compressed with LZMA");
    try {
        uint8_t version = data[3];
        bool compressed = data[0] == 'C';
        CSwfStream header(data + 4, 4);
        size_t fileLength = header.ReadU32();
        std::vector<uint8_t> inflated;
        CSwfStream body(data + 8, size - 8);
        if (compressed) {
            // A damaged stream keeps what came before the damage.
            if (!InflateSwfBody(data + 8, size - 8, fileLength > 8 ? fileLength - 8 : 0, inflated))
                AddMovieFileError(work, "at byte " + std::to_string(inflated.size() + 8)
                                            + ": the compressed data is damaged; the rest of the movie is lost");
            body = CSwfStream(inflated.data(), inflated.size());
        }

        auto movie = std::make_unique<CMovieDesc>();
        movie->m_header = std::make_unique<CMovieHeaderDesc>();
        CMovieHeaderDesc& head = *movie->m_header;
        CSwfRect frame;
        uint16_t headerFrames = 0;
        try {
            frame = ReadRect(body);
            head.m_frameRate = static_cast<float>(body.ReadU16()) / 256.0f;
            // The ShowFrame tags tell the real frame count.
            headerFrames = body.ReadU16();
        } catch (const CSwfFormatError&) {
            return refuse(kSwfReadFailed, "the file ends inside its header");
        }
        head.m_originX = frame.m_xMin;
        head.m_originY = frame.m_yMin;
        head.m_width = ClampToInt32(static_cast<int64_t>(frame.m_xMax) - frame.m_xMin);
        head.m_height = ClampToInt32(static_cast<int64_t>(frame.m_yMax) - frame.m_yMin);
        head.m_swfVersion = version;
        head.m_compress = compressed ? 1 : 0;
        // ActionScript 2 needs a player of version 6 or later.
        head.m_actionScriptVersion = version >= 6 ? 2 : 1;

        auto scene = std::make_unique<CSpriteDesc>();
        CReadProgress progress(work, body.GetSize());
        CSwfMovieReader reader(version, head, pointStorage, progress, body.GetCurrent() - body.GetPos(), work);
        reader.ReadMainTimeline(body, *scene, headerFrames);
        if (!reader.ReadAnyTag())
            return refuse(kSwfReadFailed, "not one tag of the movie can be read");
        movie->m_scenes.push_back(std::move(scene));
        progress.Update(body.GetSize());
        description = std::move(movie);
        return kSwfReadOk;
    } catch (const std::bad_alloc&) {
        return refuse(kSwfReadFailed, "not enough memory to read the movie");
    } catch (const std::length_error&) {
        return refuse(kSwfReadFailed, "not enough memory to read the movie");
    } catch (const CReadCancelled&) {
        ClearMovieFileError();
        return kSwfReadCancelled;
    }
}

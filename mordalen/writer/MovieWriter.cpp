#include "mordalen/writer/MovieWriter.h"

#include "mordalen/SwfTagCodes.h"
#include "mordalen/sound/SoundObject.h"
#include "mordalen/writer/ActionBytes.h"
#include "mordalen/writer/BitmapWriter.h"
#include "mordalen/writer/ButtonWriter.h"
#include "mordalen/writer/Deflate.h"
#include "mordalen/writer/ShapeWriter.h"
#include "mordalen/writer/SoundWriter.h"
#include "mordalen/writer/SwfBuffer.h"
#include "mordalen/writer/SwfWriteError.h"
#include "mordalen/writer/TextWriter.h"
#include "mordalen/writer/TimelineWriter.h"
#include "mordalen/writer/WriteProgress.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

CMovieWriter::CMovieWriter(const CMovieDesc& description, CWriteProgress& progress, CTextWriter& texts)
    : m_description(description), m_header(*description.m_header), m_progress(progress), m_texts(texts)
{
}

int CMovieWriter::FileVersion(const CMovieHeaderDesc& header)
{
    // The tags written (clip events with 32-bit flags, eight gradient
    // records) are those of versions 6 and 7.
    return std::clamp<int>(header.m_swfVersion, 6, 7);
}

std::vector<uint8_t> CMovieWriter::Write()
{
    if (m_header.m_dictionary.size() > 0xFFFF)
        throw CSwfWriteError("The movie has more characters than a SWF file can hold");
    // The file is made in one buffer: the header, whose length and frame
    // count are filled in at the end, then the tags.
    CSwfBuffer file;
    file.Reserve(Survey());
    file.WriteBytes(m_header.m_compress ? "CWS" : "FWS", 3);
    file.WriteU8(static_cast<uint32_t>(FileVersion(m_header)));
    file.WriteU32(0);
    file.WriteRect(m_header.m_originX, m_header.m_originX + m_header.m_width, m_header.m_originY,
                   m_header.m_originY + m_header.m_height);
    const double rate = std::clamp(static_cast<double>(m_header.m_frameRate), 0.0, 255.0);
    file.WriteU16(static_cast<uint32_t>(std::lround(rate * 256.0)));
    const size_t frameCountAt = file.Size();
    file.WriteU16(0);

    CSwfBuffer background;
    background.WriteU8(m_header.m_backgroundColor & 0xFF);
    background.WriteU8((m_header.m_backgroundColor >> 8) & 0xFF);
    background.WriteU8((m_header.m_backgroundColor >> 16) & 0xFF);
    file.WriteTag(kTagSetBackgroundColor, background);
    WriteDefinitions(file);
    WriteExports(file);
    // A movie read from a file keeps its tags, its init actions among them;
    // several scenes follow one another on the one timeline.
    const CTimelineAsRead* asRead = m_description.m_scenes.size() == 1 ? m_description.m_scenes[0]->m_asRead.get() : nullptr;
    CTimelineWriter timeline(m_header.m_dictionary, m_header.m_frameRate, m_progress);
    if (!asRead)
        WriteInitActions(file, timeline);

    long long frameCount = 0;
    if (asRead) {
        timeline.WriteTagsAsRead(file, *asRead);
        frameCount = asRead->m_headerFrames;
    } else {
        for (size_t i = 0; i < m_description.m_scenes.size(); ++i)
            frameCount += timeline.WriteFrames(file, *m_description.m_scenes[i], m_sceneFrames[i]);
    }
    // A movie shows at least one frame.
    if (frameCount == 0 && !asRead) {
        file.WriteTag(kTagShowFrame, nullptr, 0);
        frameCount = 1;
    }
    if (frameCount > CTimelineWriter::kMaxFrames)
        throw CSwfWriteError("The movie has more frames than a SWF file can hold");
    file.WriteTag(kTagEnd, nullptr, 0);
    if (file.Size() > 0xFFFFFFFFu)
        throw CSwfWriteError("The movie is larger than a SWF file can hold");
    file.PatchU16(frameCountAt, static_cast<uint32_t>(frameCount));
    file.PatchU32(4, static_cast<uint32_t>(file.Size()));
    std::vector<uint8_t> bytes = file.Release();
    if (!m_header.m_compress)
        return bytes;
    std::vector<uint8_t> compressed(bytes.begin(), bytes.begin() + 8);
    compressed.reserve(bytes.size() / 2);
    DeflateAppend(compressed, bytes.data() + 8, bytes.size() - 8);
    return compressed;
}

size_t CMovieWriter::Survey()
{
    // Points and placements make up most of a movie.
    size_t size = 1024;
    m_exported.clear();
    m_initSprites.clear();
    // A progress unit for each character and each frame.
    const auto& dictionary = m_header.m_dictionary;
    long long units = static_cast<long long>(dictionary.size());
    for (size_t i = 0; i < dictionary.size(); ++i) {
        const CCharacterDesc& character = *dictionary[i];
        const int id = static_cast<int>(i + 1);
        if (character.m_kind == kShapeCharacter) {
            size += 32 + static_cast<const CShapeDesc&>(character).m_points.size() * 5;
        } else if (character.m_kind == kSpriteCharacter) {
            const auto& sprite = static_cast<const CSpriteDesc&>(character);
            units += CTimelineWriter::CountFrames(sprite);
            if (sprite.m_initActionBytes && sprite.m_initActionSize > 0)
                m_initSprites.push_back(id);
        }
        // The export name is the first-frame flag and the identifier.
        if (character.m_exportName.GetLength() >= 2)
            m_exported.push_back(id);
    }
    m_sceneFrames.clear();
    for (const auto& scene : m_description.m_scenes) {
        m_sceneFrames.push_back(CTimelineWriter::CountFrames(*scene));
        units += m_sceneFrames.back();
        for (const auto& layer : scene->m_layers)
            size += layer->m_frames.size() * 24;
    }
    m_progress.SetTotalUnits(units);
    return size;
}

void CMovieWriter::CheckDefinedBefore(int usedId, int userId, int kind) const
{
    const std::string which = "Character " + std::to_string(userId) + " uses character " + std::to_string(usedId);
    if (usedId <= 0 || usedId >= userId)
        throw CSwfWriteError(which + ", which is not defined before it");
    if (kind >= 0 && m_header.m_dictionary[usedId - 1]->m_kind != kind)
        throw CSwfWriteError(which + ", which is of the wrong kind");
}

void CMovieWriter::WriteDefinitions(CSwfBuffer& out)
{
    const auto& dictionary = m_header.m_dictionary;
    for (size_t i = 0; i < dictionary.size(); ++i) {
        const int id = static_cast<int>(i + 1);
        const CCharacterDesc& character = *dictionary[i];
        switch (character.m_kind) {
        case kShapeCharacter:
            WriteShapeTag(out, id, static_cast<const CShapeDesc&>(character), dictionary);
            break;
        case kSpriteCharacter:
            WriteSprite(out, id, static_cast<const CSpriteDesc&>(character));
            break;
        case kButtonCharacter: {
            const auto& button = static_cast<const CButtonDesc&>(character);
            for (const CButtonRecordDesc& record : button.m_records)
                if (record.m_characterId != 0 && (record.m_stateFlags & 0x0F) != 0)
                    CheckDefinedBefore(record.m_characterId, id);
            for (const CSoundInfoDesc& sound : button.m_stateSounds)
                if (sound.m_soundId != 0)
                    CheckDefinedBefore(sound.m_soundId, id, kSoundCharacter);
            WriteButtonTags(out, id, button);
            break;
        }
        case kTextCharacter:
            m_texts.WriteText(out, id, static_cast<const CTextDesc&>(character));
            break;
        case kSoundCharacter:
            WriteSoundTag(out, id, static_cast<const CSoundObject&>(character));
            break;
        case kBitmapCharacter:
            WriteBitmapTag(out, id, static_cast<const CBitmapDesc&>(character));
            break;
        default:
            throw CSwfWriteError("The dictionary holds a record of an unknown kind");
        }
        m_progress.Step();
    }
}

void CMovieWriter::WriteSprite(CSwfBuffer& out, int characterId, const CSpriteDesc& sprite)
{
    if (sprite.m_asRead) {
        for (const CTimelineTagDesc& tag : sprite.m_asRead->m_tags)
            if (tag.m_kind == TimelineTagKind::Place && tag.m_characterId != 0)
                CheckDefinedBefore(tag.m_characterId, characterId);
    } else {
        for (const auto& layer : sprite.m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& place : frame.m_places)
                    if (place.m_characterId != 0)
                        CheckDefinedBefore(place.m_characterId, characterId);
    }
    const size_t tag = out.BeginTag(kTagDefineSprite);
    out.WriteU16(static_cast<uint32_t>(characterId));
    const size_t frameCountAt = out.Size();
    out.WriteU16(0);
    CTimelineWriter timeline(m_header.m_dictionary, m_header.m_frameRate, m_progress);
    int frameCount = 0;
    if (sprite.m_asRead) {
        timeline.WriteTagsAsRead(out, *sprite.m_asRead);
        frameCount = sprite.m_asRead->m_headerFrames;
    } else {
        frameCount = timeline.WriteFrames(out, sprite);
    }
    // A class sprite holds only code; any other sprite shows a frame.
    if (frameCount == 0 && !sprite.m_classFlag && !sprite.m_asRead && sprite.m_shownFrames != 0) {
        out.WriteTag(kTagShowFrame, nullptr, 0);
        frameCount = 1;
    }
    out.WriteTag(kTagEnd, nullptr, 0);
    out.PatchU16(frameCountAt, static_cast<uint32_t>(frameCount));
    out.EndTag(tag);
}

void CMovieWriter::WriteExports(CSwfBuffer& out)
{
    // The export name is the first-frame flag ("1" or "0") followed by the
    // identifier; every exported character is defined in the first frame.
    if (m_exported.empty())
        return;
    CSwfBuffer body;
    body.WriteU16(static_cast<uint32_t>(m_exported.size()));
    for (const int id : m_exported) {
        body.WriteU16(static_cast<uint32_t>(id));
        body.WriteString(std::string_view(m_header.m_dictionary[id - 1]->m_exportName.Str()).substr(1));
    }
    out.WriteTag(kTagExportAssets, body);
}

void CMovieWriter::WriteInitActions(CSwfBuffer& out, CTimelineWriter& timeline)
{
    // Class code first, so that the registrations of the symbols' init
    // actions find their classes; then the init actions a file ran before
    // its first frame in the file's order, then the rest. Those a file ran
    // in a later frame go at the start of that frame (the last, when the
    // movie is shorter now).
    const auto& dictionary = m_header.m_dictionary;
    long long frames = 0;
    for (const int sceneFrames : m_sceneFrames)
        frames += sceneFrames;
    std::vector<std::pair<int, int>> first;   // (order, character id)
    std::vector<std::pair<std::pair<int, int>, int>> later;   // ((frame, order), character id)
    for (const int id : m_initSprites) {
        const auto& sprite = static_cast<const CSpriteDesc&>(*dictionary[id - 1]);
        const int frame = static_cast<int>(std::min<long long>(sprite.m_initActionFrame, frames));
        if (sprite.IsClassSprite())
            CTimelineWriter::WriteInitAction(out, id, sprite);
        else if (frame > 1)
            later.push_back({{frame, sprite.m_initActionOrder}, id});
        else
            first.emplace_back(sprite.m_initActionOrder > 0 ? sprite.m_initActionOrder : INT_MAX, id);
    }
    std::stable_sort(first.begin(), first.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, id] : first)
        CTimelineWriter::WriteInitAction(out, id, static_cast<const CSpriteDesc&>(*dictionary[id - 1]));
    std::stable_sort(later.begin(), later.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<int, int>> laterIds;
    for (const auto& [place, id] : later)
        laterIds.emplace_back(place.first, id);
    timeline.SetLaterInitActions(std::move(laterIds));
}

/*
 * Turns the layers of a timeline, each a list of frame records, into SWF control tags, frame by
 * frame. WriteFrames gives the layers their depths with LayOutBands, compares each new record with
 * what its layer showed before in ShowRecord, and lets ChangeDepth write the smallest tag that
 * brings a depth up to date. The state that links these steps is m_slots, the placement now on
 * each depth, and m_bands, each layer's position among its records. WriteTagsAsRead is a second
 * path that replays a list of tags in its own order and leaves m_slots alone. Tag bodies are
 * mostly built in m_scratch, which each user clears first, so its content does not outlive the tag
 * being written.
 */
#include "mordalen/writer/TimelineWriter.h"

#include "mordalen/SwfTagCodes.h"
#include "mordalen/sound/SoundObject.h"
#include "mordalen/writer/ActionBytes.h"
#include "mordalen/writer/SoundInfoWriter.h"
#include "mordalen/writer/SoundStreamWriter.h"
#include "mordalen/writer/SwfBuffer.h"
#include "mordalen/writer/SwfWriteError.h"
#include "mordalen/writer/WriteProgress.h"

#include <algorithm>
#include <climits>
#include <string>
#include <cstring>

namespace {

// Depths are written as 16-bit values, so this is the highest one that fits.
constexpr int kMaxDepth = 65535;

bool SameMatrix(const std::optional<CMatrixDesc>& a, const std::optional<CMatrixDesc>& b)
{
    // A missing matrix equals only another missing one. Against an explicit identity it counts as
    // a change, which costs a redundant move tag but shows the same picture.
    if (!a || !b)
        return a.has_value() == b.has_value();
    return SameTransform(*a, *b);
}

bool SameXform(const std::optional<CColorXformDesc>& a, const std::optional<CColorXformDesc>& b)
{
    if (!a || !b)
        return a.has_value() == b.has_value();
    return std::memcmp(&*a, &*b, sizeof(CColorXformDesc)) == 0;
}

bool SameActions(const CPlaceDesc& a, const CPlaceDesc& b)
{
    // A null block counts as size 0 whatever size is stored with it, so it equals an empty one.
    // The comparison of bytes is reached only with equal positive sizes, when both pointers are
    // set.
    const int32_t sizeA = a.m_actionBytes ? a.m_actionSize : 0;
    const int32_t sizeB = b.m_actionBytes ? b.m_actionSize : 0;
    return sizeA == sizeB && (sizeA <= 0 || std::memcmp(a.m_actionBytes.get(), b.m_actionBytes.get(), sizeA) == 0);
}

bool HasActions(const CPlaceDesc& place) { return place.m_actionBytes && place.m_actionSize > 0; }

// A stable sort: equal items keep their order. The lists sorted here hold a
// few items a frame, for which std::stable_sort would take a buffer from the
// heap every time.
template <class T, class Less>
void StableSortFew(std::vector<T>& items, Less less)
{
    // Longer lists go to the library, as the insertion sort below takes quadratic time.
    if (items.size() > 16) {
        std::stable_sort(items.begin(), items.end(), less);
        return;
    }
    for (size_t i = 1; i < items.size(); ++i) {
        const T item = items[i];
        size_t k = i;
        // The shift stops at an equal item, since less is strict, and that keeps the sort stable:
        // a second 3 put into 1, 3, 5 moves only the 5 and lands behind the first 3.
        for (; k > 0 && less(item, items[k - 1]); --k)
            items[k] = items[k - 1];
        items[k] = item;
    }
}

// The fields of a PlaceObject2 tag; a null field is not written, except
// the matrix, which a placement of the writer's own always carries.
struct CPlaceFields
{
    int depth = 0;
    bool move = false;
    // 0 leaves the character out, as for a move that only changes the object already at the depth.
    int32_t characterId = 0;
    bool hasMatrix = true;
    const CMatrixDesc* matrix = nullptr;   // with hasMatrix: null for the identity
    const CColorXformDesc* colorXform = nullptr;
    // A pointer rather than a value, so that a ratio of 0 can be told from no ratio.
    const uint16_t* ratio = nullptr;
    const CString* name = nullptr;
    int clipDepth = 0;
    const uint8_t* clipActions = nullptr;
    int32_t clipActionSize = 0;
};

// The flags are the only sign of which fields follow, so each test below must match its flag and
// the fields must keep this order. Placing a new character with a matrix gives 0x02 + 0x04 = 0x06;
// moving an object with a matrix and a colour transform gives 0x01 + 0x04 + 0x08 = 0x0D. The body
// is a buffer apart from out, as it is complete before the tag is written.
void WritePlaceObject2(CSwfBuffer& out, CSwfBuffer& body, const CPlaceFields& f)
{
    // Flags, from the highest bit: clip actions, clip depth, name, ratio,
    // colour transform, matrix, character, move.
    const uint32_t flags = (f.clipActions ? 0x80u : 0u) | (f.clipDepth > 0 ? 0x40u : 0u) | (f.name ? 0x20u : 0u) |
                           (f.ratio ? 0x10u : 0u) | (f.colorXform ? 0x08u : 0u) | (f.hasMatrix ? 0x04u : 0u) |
                           (f.characterId != 0 ? 0x02u : 0u) | (f.move ? 0x01u : 0u);
    body.Clear();
    body.WriteU8(flags);
    body.WriteU16(static_cast<uint32_t>(f.depth));
    if (f.characterId != 0)
        body.WriteU16(static_cast<uint32_t>(f.characterId));
    if (f.hasMatrix && f.matrix)
        body.WriteMatrix(*f.matrix);
    else if (f.hasMatrix)
        body.WriteIdentityMatrix();
    if (f.colorXform)
        body.WriteColorXform(*f.colorXform, true);
    if (f.ratio)
        body.WriteU16(*f.ratio);
    if (f.name)
        body.WriteString(f.name->Str());
    if (f.clipDepth > 0)
        body.WriteU16(static_cast<uint32_t>(f.clipDepth));
    if (f.clipActions)
        WriteClipActions(body, f.clipActions, f.clipActionSize);
    out.WriteTag(kTagPlaceObject2, body);
}

} // namespace

CTimelineWriter::CTimelineWriter(const std::vector<std::unique_ptr<CCharacterDesc>>& dictionary, float frameRate,
                                 CWriteProgress& progress)
    : m_dictionary(dictionary), m_frameRate(frameRate), m_progress(progress)
{
}

// Ids start at 1, so character n lies at index n - 1 and 0 is refused. The kind is read only once
// the range holds. Callers cast the result to a sound or a sprite on the strength of this check,
// and some call it for the check alone.
const CCharacterDesc& CTimelineWriter::Character(int characterId, int kind, const char* what) const
{
    if (characterId <= 0 || static_cast<size_t>(characterId) > m_dictionary.size() ||
        m_dictionary[characterId - 1]->m_kind != kind)
        throw CSwfWriteError(what);
    return *m_dictionary[characterId - 1];
}

// Needs the m_lastFrame values that LayOutBands sets, so it must run after it. Sounds that
// AddStream accepts are remembered in m_streamed; WriteFrames starts the others as separate
// sounds.
void CTimelineWriter::FindStreams(const CSpriteDesc& sprite, CSoundStreamWriter& streams)
{
    m_streamed.clear();
    for (size_t i = 0; i < sprite.m_layers.size(); ++i) {
        const auto& frames = sprite.m_layers[i]->m_frames;
        for (size_t k = 0; k < frames.size(); ++k) {
            const CSoundInfoDesc* sound = frames[k].m_sound.get();
            if (!sound || sound->m_soundId == 0 || sound->m_syncCode != kSoundSyncStream)
                continue;
            // A stream plays until its layer's next record or the layer's end.
            const int end = k + 1 < frames.size() ? frames[k + 1].m_frameNumber : m_bands[i].m_lastFrame + 1;
            const auto& object = static_cast<const CSoundObject&>(
                Character(sound->m_soundId, kSoundCharacter, "A frame sound names a character that is not a sound"));
            if (streams.AddStream(frames[k].m_frameNumber, end, object))
                m_streamed.push_back(sound);
        }
    }
}

void CTimelineWriter::StartSound(CSwfBuffer& out, const CSoundInfoDesc& sound)
{
    Character(sound.m_soundId, kSoundCharacter, "A frame sound names a character that is not a sound");
    m_scratch.Clear();
    m_scratch.WriteU16(sound.m_soundId);
    WriteSoundInfo(m_scratch, sound);
    out.WriteTag(kTagStartSound, m_scratch);
}

// A record can lie beyond its layer's stated length, so both count: a layer of 10 frames with a
// record at frame 12 gives 12. A sprite without layers gives 0.
int CTimelineWriter::CountFrames(const CSpriteDesc& sprite)
{
    int frames = 0;
    for (const auto& layer : sprite.m_layers) {
        frames = std::max(frames, layer->m_frameCount);
        for (const auto& record : layer->m_frames)
            frames = std::max(frames, record.m_frameNumber);
    }
    return frames;
}

// Returns the highest depth in use when the placements can keep their own depths, and 0 when they
// cannot or when none has one. Layers at depths 1, 2 and then 3 give 3; if the second layer used 2
// again, the result would be 0 and LayOutBands would number everything afresh.
int CTimelineWriter::KeptDepthsTop(const CSpriteDesc& sprite)
{
    // Kept depths must stack as the layers and placements do, and the bands
    // of placements without one lie above them all: an edit that reordered
    // them, or put a new placement below a kept one, is written with bands.
    int below = 0;
    bool chosenBelow = false;
    for (const auto& layer : sprite.m_layers) {
        int top = below;
        bool chosen = false;
        for (const auto& record : layer->m_frames) {
            // Each record starts again from the top of the layers below, because records of one
            // layer follow each other in time and may share depths.
            int last = below;
            bool chosenInRecord = false;
            for (const CPlaceDesc& place : record.m_places) {
                if (place.m_depth <= 0) {
                    chosen = chosenInRecord = true;
                    continue;
                }
                // A kept depth fails if a placement without one lies below it, in a lower layer or
                // earlier in this record, since that placement gets a band above the kept depths
                // and would end up in front.
                if (chosenBelow || chosenInRecord || place.m_depth <= last || place.m_depth > kMaxDepth)
                    return 0;
                last = place.m_depth;
            }
            top = std::max(top, last);
        }
        below = top;
        chosenBelow = chosenBelow || chosen;
    }
    return below;
}

// Each layer gets a block of consecutive depths as wide as its fullest record needs. With no kept
// depths, layers that need 2 and 3 get bases 1 and 3 and use depths 1-2 and 3-5. A layer that
// needs none shares its base with the next layer and takes no depth from it.
void CTimelineWriter::LayOutBands(const CSpriteDesc& sprite)
{
    // Fresh bands also drop the record position, shown depths and clip depth of the timeline
    // written before.
    m_bands.assign(sprite.m_layers.size(), CLayerBand());
    const int keptTop = KeptDepthsTop(sprite);
    m_keepDepths = keptTop > 0;
    std::vector<int> keptTops(sprite.m_layers.size(), 0);
    int nextDepth = keptTop + 1;
    for (size_t i = 0; i < sprite.m_layers.size(); ++i) {
        const CLayerDesc& layer = *sprite.m_layers[i];
        CLayerBand& band = m_bands[i];
        band.m_baseDepth = nextDepth;
        band.m_lastFrame = layer.m_frameCount;
        for (const auto& record : layer.m_frames) {
            int chosen = 0;
            for (const CPlaceDesc& place : record.m_places) {
                if (m_keepDepths && place.m_depth > 0)
                    keptTops[i] = std::max(keptTops[i], place.m_depth);
                else
                    ++chosen;
            }
            band.m_span = std::max(band.m_span, chosen);
            band.m_lastFrame = std::max(band.m_lastFrame, record.m_frameNumber);
        }
        nextDepth += band.m_span;
        // nextDepth is one past the last depth handed out, so 65536 is still allowed here.
        if (nextDepth - 1 > kMaxDepth)
            throw CSwfWriteError("A timeline needs more depths than a SWF file has");
    }
    const auto topOf = [&](size_t i) {
        return std::max(keptTops[i], m_bands[i].m_span > 0 ? m_bands[i].m_baseDepth + m_bands[i].m_span - 1 : 0);
    };
    // A mask clips the masked layers that follow it; with none it clips
    // nothing, and a clipping object is never drawn itself.
    for (size_t i = 0; i < sprite.m_layers.size(); ++i) {
        if (!(sprite.m_layers[i]->m_flags & kLayerMaskBit))
            continue;
        // A mask that shows nothing has no top depth and falls back on its base. That base can be
        // one past the limit when the lower layers use up the depths, hence the min below.
        int clipDepth = topOf(i) > 0 ? topOf(i) : m_bands[i].m_baseDepth;
        for (size_t j = i + 1; j < sprite.m_layers.size(); ++j) {
            const int32_t flags = sprite.m_layers[j]->m_flags;
            // The group ends at the first layer that is not masked or is a mask itself. A mask at
            // depth 1 followed by masked layers at 2-3 and 4 clips up to 4.
            if (!(flags & kLayerMaskGroupBit) || (flags & kLayerMaskBit))
                break;
            clipDepth = std::max(clipDepth, topOf(j));
        }
        m_bands[i].m_clipDepth = std::min(clipDepth, kMaxDepth);
    }
    // Slots are indexed by depth - 1 and never shrink, so the next WriteFrames can clear whatever
    // this timeline leaves behind.
    m_slots.resize(std::max<size_t>(m_slots.size(), static_cast<size_t>(nextDepth - 1)));
}

// Returns the number of ShowFrame tags written, which can be less than frameCount.
int CTimelineWriter::WriteFrames(CSwfBuffer& out, const CSpriteDesc& sprite, int frameCount)
{
    if (frameCount > kMaxFrames)
        throw CSwfWriteError("A timeline has more frames than a SWF file can hold");
    // Takes down what an earlier call left on the display list. It must come before LayOutBands,
    // while m_slots still describes that timeline; the old placements are only tested for null
    // here, not read.
    for (size_t depth = 1; depth <= m_slots.size(); ++depth)
        ChangeDepth(out, static_cast<int>(depth), nullptr, 0);
    LayOutBands(sprite);
    CSoundStreamWriter streams(m_frameRate);
    FindStreams(sprite, streams);
    std::vector<const CFrameDesc*> records(sprite.m_layers.size());
    // A negative m_shownFrames means the whole count. Frames past the limit still write their
    // tags, only without a ShowFrame: with 10 frames and a limit of 9, the tenth frame's tags
    // follow the ninth ShowFrame.
    const int shown = sprite.m_shownFrames >= 0 ? std::min(sprite.m_shownFrames, frameCount) : frameCount;
    for (int frame = 1; frame <= frameCount; ++frame) {
        // The frame numbers in m_laterInit run on across calls: after 10 frames written, frame 3
        // here takes the entries up to 13. The scan stops at the first later entry, so the list
        // has to be in ascending order. Init actions go out before the frame's placements.
        for (; m_nextInit < m_laterInit.size() && m_laterInit[m_nextInit].first <= m_framesWritten + frame;
             ++m_nextInit) {
            const int id = m_laterInit[m_nextInit].second;
            const CCharacterDesc& sprite =
                Character(id, kSpriteCharacter, "Init actions name a character that is not a sprite");
            WriteInitAction(out, id, static_cast<const CSpriteDesc&>(sprite));
        }
        for (size_t i = 0; i < sprite.m_layers.size(); ++i) {
            const auto& frames = sprite.m_layers[i]->m_frames;
            CLayerBand& band = m_bands[i];
            // Records out of frame order are not shown.
            while (band.m_nextRecord < frames.size() && frames[band.m_nextRecord].m_frameNumber < frame)
                ++band.m_nextRecord;
            records[i] = nullptr;
            // At most one record is taken a frame. A second one with the same number is passed
            // over by the loop above when the next frame begins.
            if (band.m_nextRecord < frames.size() && frames[band.m_nextRecord].m_frameNumber == frame)
                records[i] = &frames[band.m_nextRecord++];
        }
        m_blocks.clear();
        for (const CFrameDesc* record : records) {
            if (record && record->m_actionsFirst)
                WriteFrameActions(out, *record);
            if (record)
                for (const CActionBlockDesc& block : record->m_actionBlocks)
                    m_blocks.push_back(&block);
        }
        // Blocks with the same m_after stay in layer order.
        StableSortFew(m_blocks, [](const CActionBlockDesc* a, const CActionBlockDesc* b) { return a->m_after < b->m_after; });
        // Blocks of actions go among the changes: those wait to be ordered.
        const bool ordered = !m_blocks.empty() || std::any_of(records.begin(), records.end(), [](const CFrameDesc* record) {
            return record && (record->m_removeOrder > 0 ||
                              std::any_of(record->m_places.begin(), record->m_places.end(),
                                          [](const CPlaceDesc& place) { return place.m_order > 0; }));
        });
        // When no record carries an order, this list stays empty and ShowRecord writes its changes
        // at once, layer by layer.
        m_frameChanges.clear();
        for (size_t i = 0; i < sprite.m_layers.size(); ++i) {
            CLayerBand& band = m_bands[i];
            if (const CFrameDesc* record = records[i]) {
                // A record with m_actionsFirst had its label written together with its actions
                // above.
                if (!record->m_label.IsEmpty() && !record->m_actionsFirst) {
                    m_scratch.Clear();
                    m_scratch.WriteString(record->m_label.Str());
                    out.WriteTag(kTagFrameLabel, m_scratch);
                }
                ShowRecord(out, band, record, ordered);
                FetchAhead(sprite.m_layers[i]->m_frames, band.m_nextRecord);
            } else if (frame == band.m_lastFrame + 1) {
                ShowRecord(out, band, nullptr, ordered);
            }
        }
        StableSortFew(m_frameChanges, [](const CChange& a, const CChange& b) { return a.m_order < b.m_order; });
        size_t nextBlock = 0;
        for (const CChange& change : m_frameChanges) {
            // A block goes behind the changes whose order is at most its m_after: with m_after 2
            // it follows change 2 and precedes change 3. With 0 it still follows removals of order
            // 0.
            for (; nextBlock < m_blocks.size() && m_blocks[nextBlock]->m_after < change.m_order; ++nextBlock)
                WriteDoAction(out, m_blocks[nextBlock]->m_actionBytes, m_blocks[nextBlock]->m_actionSize);
            ChangeDepth(out, change.m_depth, change.m_place, change.m_clipDepth);
        }
        // Blocks that come after the last change, or belong to a frame without changes, are left
        // for here.
        for (; nextBlock < m_blocks.size(); ++nextBlock)
            WriteDoAction(out, m_blocks[nextBlock]->m_actionBytes, m_blocks[nextBlock]->m_actionSize);
        streams.WriteFrame(out, frame);
        for (const CFrameDesc* record : records) {
            const CSoundInfoDesc* sound = record ? record->m_sound.get() : nullptr;
            // A sound already carried by the stream must not be started as well. The match is by
            // the address of its description, so two records that use the same sound are told
            // apart.
            if (sound && sound->m_soundId != 0 &&
                std::find(m_streamed.begin(), m_streamed.end(), sound) == m_streamed.end())
                StartSound(out, *sound);
        }
        for (const CFrameDesc* record : records)
            if (record && !record->m_actionsFirst && record->m_actionBlocks.empty())
                WriteDoAction(out, record->m_actionBytes, record->m_actionSize);
        if (frame <= shown)
            out.WriteTag(kTagShowFrame, nullptr, 0);
        m_progress.Step();
    }
    // Counts the shown frames only, to stay in step with the ShowFrame tags when later init
    // actions are due.
    m_framesWritten += shown;
    return shown;
}

// Written straight into out between BeginTag and EndTag, with the sprite's id ahead of the action
// records.
void CTimelineWriter::WriteInitAction(CSwfBuffer& out, int characterId, const CSpriteDesc& sprite)
{
    const size_t tag = out.BeginTag(kTagDoInitAction);
    out.WriteU16(static_cast<uint32_t>(characterId));
    WriteActionRecords(out, sprite.m_initActionBytes.get(), sprite.m_initActionSize);
    out.EndTag(tag);
}

// WriteFrames later skips both the label and the actions of such a record, so neither is written
// twice.
void CTimelineWriter::WriteFrameActions(CSwfBuffer& out, const CFrameDesc& record)
{
    // Actions that ran before the frame's placements go with its label.
    if (!record.m_label.IsEmpty()) {
        m_scratch.Clear();
        m_scratch.WriteString(record.m_label.Str());
        out.WriteTag(kTagFrameLabel, m_scratch);
    }
    WriteDoAction(out, record.m_actionBytes, record.m_actionSize);
}

void CTimelineWriter::WriteDoAction(CSwfBuffer& out, const CActionBytes& bytes, int32_t size)
{
    // An empty block writes no tag at all.
    if (!bytes || size <= 0)
        return;
    m_scratch.Clear();
    WriteActionRecords(m_scratch, bytes.get(), size);
    out.WriteTag(kTagDoAction, m_scratch);
}

// next is the index after the record just shown. Only the first placement of a record is fetched,
// and these are hints that leave the output unchanged.
void CTimelineWriter::FetchAhead(const std::vector<CFrameDesc>& frames, size_t next) const
{
    // A record's placements lie apart from it, and the character each names
    // lies elsewhere again: while one record is written, the placement after
    // next and the character of the next one are fetched.
    if (next + 1 < frames.size() && !frames[next + 1].m_places.empty()) {
        const CPlaceDesc& place = frames[next + 1].m_places.front();
        __builtin_prefetch(&place);
        __builtin_prefetch(&place.m_colorXform);
        __builtin_prefetch(&place.m_actionBytes);
    }
    if (next < frames.size() && !frames[next].m_places.empty()) {
        const int characterId = frames[next].m_places.front().m_characterId;
        // ShowRecord has not checked this id yet, and finding the address already reads the
        // dictionary entry, so the range is tested here too.
        if (characterId > 0 && static_cast<size_t>(characterId) <= m_dictionary.size())
            __builtin_prefetch(&m_dictionary[characterId - 1]->m_kind);
    }
}

// With a null record the layer's shown depths are all cleared. Otherwise the new placements and
// the old depths are merged into one list sorted by depth, and each depth is handled once.
void CTimelineWriter::ShowRecord(CSwfBuffer& out, CLayerBand& band, const CFrameDesc* record, bool ordered)
{
    // The depths the record shows and those the layer showed before, lowest
    // first; a depth the record leaves empty is cleared.
    m_changes.clear();
    int chosen = 0;
    const size_t count = record ? record->m_places.size() : 0;
    for (size_t i = 0; i < count; ++i) {
        const CPlaceDesc* place = &record->m_places[i];
        // Only placements without a kept depth use up the band: with base 10, placements of depth
        // 3, none and none go to 3, 10 and 11. An empty placement also takes its number, so those
        // behind it do not shift.
        const int depth = m_keepDepths && place->m_depth > 0 ? place->m_depth : band.m_baseDepth + chosen++;
        // Character 0 stands for an empty depth and turns into a removal.
        if (place->m_characterId == 0)
            place = nullptr;
        if (place && (place->m_characterId < 0 || static_cast<size_t>(place->m_characterId) > m_dictionary.size()))
            throw CSwfWriteError("A placement shows character " + std::to_string(place->m_characterId)
                                 + ", which is not in the dictionary");
        if (place && m_dictionary[place->m_characterId - 1]->m_kind == kSoundCharacter)
            throw CSwfWriteError("A placement shows sound " + std::to_string(place->m_characterId));
        m_changes.emplace_back(depth, place);
    }
    // These are added behind the record's own entries, which the stable sort relies on. With 1 and
    // 2 shown and a record placing 2 and 3, the sorted list is 1 remove, 2 place, 2 remove, 3
    // place; the second entry for 2 is then skipped.
    for (int depth : band.m_shown)
        m_changes.emplace_back(depth, nullptr);
    // Removals go where a file had them among the frame's changes, else
    // before them all.
    const int removeOrder = record && record->m_places.empty() ? record->m_removeOrder : 0;
    // A depth both shown before and now keeps the record's placement.
    StableSortFew(m_changes, [](const auto& a, const auto& b) { return a.first < b.first; });
    band.m_shown.clear();
    for (size_t k = 0; k < m_changes.size(); ++k) {
        const auto [depth, place] = m_changes[k];
        if (k > 0 && m_changes[k - 1].first == depth)
            continue;
        // In an ordered frame the changes wait in m_frameChanges, so m_slots still holds the
        // previous frame. A removal is queued only where something stands, and a placement without
        // an order goes last as INT_MAX.
        if (!ordered)
            ChangeDepth(out, depth, place, band.m_clipDepth);
        else if (place || m_slots[depth - 1].m_place)
            m_frameChanges.push_back({!place ? removeOrder : place->m_order > 0 ? place->m_order : INT_MAX, depth, place,
                                      band.m_clipDepth});
        if (place)
            band.m_shown.push_back(depth);
    }
}

// The id must already be known to lie in the dictionary, as ShowRecord ensures for placements it
// passes on.
bool CTimelineWriter::IsSpriteLike(int characterId) const
{
    const int kind = m_dictionary[characterId - 1]->m_kind;
    return kind == kSpriteCharacter || kind == kButtonCharacter;
}

// Chooses between nothing, remove, place, move and replace by comparing the new placement with the
// one in the slot. The order of the tests matters: the first comparison with the same character,
// name and actions keeps a running instance, and only then is a replacement considered.
void CTimelineWriter::ChangeDepth(CSwfBuffer& out, int depth, const CPlaceDesc* place, int clipDepth)
{
    CSlot& slot = m_slots[depth - 1];
    const CPlaceDesc* old = slot.m_place;
    if (!old && !place)
        return;
    if (old && !place) {
        Remove(out, depth);
    } else if (!old) {
        Place(out, depth, *place, clipDepth, PlaceMode::New, false);
    } else if (old->m_characterId == place->m_characterId && old->m_instanceName == place->m_instanceName &&
               SameActions(*old, *place)) {
        // The same instance goes on: only a changed transform is written.
        if (!SameMatrix(old->m_matrix, place->m_matrix) || !SameXform(old->m_colorXform, place->m_colorXform))
            Place(out, depth, *place, 0, PlaceMode::Move, old->m_colorXform.has_value());
    } else if (!IsSpriteLike(old->m_characterId) && !IsSpriteLike(place->m_characterId) &&
               (place->m_replace ||
                (old->m_instanceName.IsEmpty() && place->m_instanceName.IsEmpty() && !HasActions(*place)))) {
        Place(out, depth, *place, 0, PlaceMode::Replace, old->m_colorXform.has_value());
    } else {
        // A new instance: names, handlers and clip timelines start afresh.
        Remove(out, depth);
        Place(out, depth, *place, clipDepth, PlaceMode::New, false);
    }
    // Stored even when no tag was needed, so the next comparison uses the newest description. It
    // is a bare pointer and is read at the next change, so the descriptions must live through the
    // whole WriteFrames call.
    slot.m_place = place;
}

void CTimelineWriter::Place(CSwfBuffer& out, int depth, const CPlaceDesc& place, int clipDepth, PlaceMode mode,
                            bool resetXform)
{
    // New writes the character without the move flag, Move writes the flag without a character,
    // and Replace writes both.
    const bool move = mode != PlaceMode::New;
    const bool hasCharacter = mode != PlaceMode::Move;
    // An object that loses its colour transform gets the neutral one.
    const CColorXformDesc neutral;
    CPlaceFields fields;
    fields.depth = depth;
    fields.move = move;
    fields.characterId = hasCharacter ? place.m_characterId : 0;
    // hasMatrix stays true, so a missing matrix goes out as the identity. Left out of a move, it
    // would keep the object's previous position.
    fields.matrix = place.m_matrix ? &*place.m_matrix : nullptr;
    fields.colorXform = place.m_colorXform ? &*place.m_colorXform : resetXform ? &neutral : nullptr;
    if (hasCharacter && !place.m_instanceName.IsEmpty())
        fields.name = &place.m_instanceName;
    // The clip depth and the handlers are given only when an object is first placed.
    fields.clipDepth = move ? 0 : clipDepth;
    if (!move && HasActions(place)) {
        fields.clipActions = place.m_actionBytes.get();
        fields.clipActionSize = place.m_actionSize;
    }
    WritePlaceObject2(out, m_scratch, fields);
}

// Writes exactly the fields the tag holds: unlike in Place, a missing matrix stays missing and a
// ratio is carried through. Character 0 is allowed and leaves the character out.
void CTimelineWriter::PlaceAsRead(CSwfBuffer& out, const CTimelineTagDesc& tag)
{
    if (tag.m_characterId != 0) {
        if (tag.m_characterId < 0 || static_cast<size_t>(tag.m_characterId) > m_dictionary.size())
            throw CSwfWriteError("A placement shows character " + std::to_string(tag.m_characterId)
                                 + ", which is not in the dictionary");
        if (m_dictionary[tag.m_characterId - 1]->m_kind == kSoundCharacter)
            throw CSwfWriteError("A placement shows sound " + std::to_string(tag.m_characterId));
    }
    CPlaceFields fields;
    fields.depth = tag.m_depth;
    fields.move = tag.m_move;
    fields.characterId = tag.m_characterId;
    fields.hasMatrix = tag.m_matrix.has_value();
    fields.matrix = tag.m_matrix ? &*tag.m_matrix : nullptr;
    fields.colorXform = tag.m_colorXform ? &*tag.m_colorXform : nullptr;
    fields.ratio = tag.m_ratio ? &*tag.m_ratio : nullptr;
    fields.name = tag.m_name ? &*tag.m_name : nullptr;
    fields.clipDepth = tag.m_clipDepth;
    if (!tag.m_actions.empty()) {
        fields.clipActions = tag.m_actions.data();
        fields.clipActionSize = static_cast<int32_t>(tag.m_actions.size());
    }
    WritePlaceObject2(out, m_scratch, fields);
}

// The tags carry their own depths and order, so no bands are laid out and nothing is compared.
// Action bytes are copied as they are, without WriteActionRecords.
void CTimelineWriter::WriteTagsAsRead(CSwfBuffer& out, const CTimelineAsRead& timeline)
{
    for (const CTimelineTagDesc& tag : timeline.m_tags) {
        switch (tag.m_kind) {
        case TimelineTagKind::Place:
            PlaceAsRead(out, tag);
            break;
        case TimelineTagKind::Remove:
            Remove(out, tag.m_depth);
            break;
        case TimelineTagKind::Actions:
            out.WriteTag(kTagDoAction, tag.m_actions.data(), tag.m_actions.size());
            break;
        case TimelineTagKind::InitActions: {
            // Called for its check alone, before BeginTag, so that a wrong id does not leave a tag
            // half written.
            Character(tag.m_characterId, kSpriteCharacter, "Init actions name a character that is not a sprite");
            const size_t at = out.BeginTag(kTagDoInitAction);
            out.WriteU16(static_cast<uint32_t>(tag.m_characterId));
            out.WriteBytes(tag.m_actions.data(), tag.m_actions.size());
            out.EndTag(at);
            break;
        }
        case TimelineTagKind::Label:
            m_scratch.Clear();
            m_scratch.WriteString(tag.m_label.Str());
            out.WriteTag(kTagFrameLabel, m_scratch);
            break;
        case TimelineTagKind::StartSound:
            StartSound(out, tag.m_sound);
            break;
        case TimelineTagKind::ShowFrame:
            out.WriteTag(kTagShowFrame, nullptr, 0);
            // Progress moves with each ShowFrame here, while WriteFrames steps for each frame,
            // shown or not.
            m_progress.Step();
            break;
        }
    }
}

// RemoveObject2 names just the depth. The slot is not touched here: ChangeDepth updates it after
// the call.
void CTimelineWriter::Remove(CSwfBuffer& out, int depth)
{
    m_scratch.Clear();
    m_scratch.WriteU16(static_cast<uint32_t>(depth));
    out.WriteTag(kTagRemoveObject2, m_scratch);
}

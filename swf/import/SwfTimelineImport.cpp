// Timelines: movie clips, buttons and the scene, their layers, frames and
// placements.

#include "swf/import/SwfImporter.h"

#include "model/document/CurrentMovie.h"
#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "mordalen/decompiler/Decompiler.h"
#include "platform/ProgressWork.h"
#include "platform/StringTable.h"
#include "swf/import/SwfImportFormats.h"
#include "swf/import/SwfMatrixImport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

// ImportLayers assigns these to mask and masked layers; a plain layer keeps the flags it was
// created with.
constexpr int kImportedLayerFlags = CLayerModel::Visible | CLayerModel::Created;
// State i (0 to 3) stands in keyframe i + 1 and is bit i of a button record's state flags.
constexpr int kButtonStates = 4;

// Casting a double outside int's range is undefined, so the value is clamped first. Clamping lets
// NaN through, which is why FiniteOrZero comes before it. The cast cuts toward zero: 99.9 gives
// 99.
int ToInt(double value)
{
    value = FiniteOrZero(value);
    return static_cast<int>(std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// The element's colour values from a colour transform; the effect is on
// unless the transform changes nothing.
void ConvertColorXform(const CColorXformDesc& xform, CElementInst& element)
{
    // Both arrays run red, green, blue, alpha, the order the channel pointers are used in: the
    // first four take multipliers as percentages (0.5 becomes 50), the next four the offsets.
    const double multipliers[4] = {xform.m_redMult, xform.m_greenMult, xform.m_blueMult, xform.m_alphaMult};
    const double offsets[4] = {xform.m_redAdd, xform.m_greenAdd, xform.m_blueAdd, xform.m_alphaAdd};
    auto channels = CColorValues::Channels(element.m_color);
    bool changes = false;
    for (int i = 0; i < 4; ++i) {
        *channels[static_cast<size_t>(i)] = ToInt(multipliers[i] * 100.0);
        *channels[static_cast<size_t>(i) + 4] = ToInt(offsets[i]);
        // The test is on the transform, not on the stored numbers: a multiplier of 0.995 is stored
        // as 99 but still counts as 1. The negated comparison makes a NaN multiplier count as a
        // change.
        changes = changes || !(std::fabs(multipliers[i] - 1.0) < 0.01) || ToInt(offsets[i]) != 0;
    }
    element.m_colorEffectOn = changes ? 1 : 0;
}

// The element kind that shows a dictionary record of that kind; 0 for none.
int ReferenceKindOf(int characterKind)
{
    // ConvertPlacement drops a placement whose character gives 0 here.
    switch (characterKind) {
    case kShapeCharacter: return CElementRef::Graphic;
    case kSpriteCharacter: return CElementRef::MovieClip;
    case kButtonCharacter: return CElementRef::Button;
    case kTextCharacter: return CElementRef::Text;
    default: return 0;
    }
}

// Makes the layer hold keyframes 1 to 4, the states of a button.
void MakeStateKeyframes(CLayerModel& layer)
{
    // The layer may already hold frames, so the first loop adds just those that lack and the
    // second turns the older ones into keyframes too. The frames copy the layer's id, so a new
    // layer must get its id before this call.
    while (layer.GetFrameCount() < kButtonStates)
        layer.AppendFrame(true);
    for (CFrameModel* frame = layer.GetFrames().GetHead(); frame; frame = frame->GetNext()) {
        frame->m_keyframe = 1;
        frame->m_layerId = layer.m_id;
    }
}

// The element id is the character's, unless another element of the frame
// already has it.
void GiveElementId(CElementInst& element, const CFrameModel& frame, int characterId)
{
    // When character 7 is placed twice in a frame, the first element gets id 7 and the second a
    // new id. This works only if the earlier element is already in the frame, so the caller must
    // add each one before converting the next.
    element.m_elementId = frame.FindElement(characterId) ? static_cast<int>(NewSymbolId()) : characterId;
}

// A button's events: on its instance, which the export writes them from.
void KeepButtonActions(const CButtonDesc& button, CElementInst& element)
{
    element.m_instanceScript = button.m_actionText;
    element.m_keptScript = OwnActions(button.m_actionText, button.m_actionBytes, button.m_actionSize);
}

} // namespace

// Returns an empty result when there are no bytes, the size is zero or negative, or
// NeedsOwnActions finds that the text does not call for them. Callers can therefore assign the
// result without testing it.
CKeptActions OwnActions(const CString& text, const CActionBytes& bytes, int32_t size,
                        const std::vector<uint8_t>& poolBefore)
{
    CKeptActions kept;
    if (!bytes || size <= 0 || !NeedsOwnActions(text))
        return kept;
    kept.m_text = text;
    // The pool bytes must come first: m_bytes is one run in which the record's own actions follow
    // what stood before them.
    kept.m_bytes = poolBefore;
    kept.m_bytes.insert(kept.m_bytes.end(), bytes.get(), bytes.get() + size);
    return kept;
}

// Gathers the character ids that scenes, sprites and buttons place. ImportMovieClip looks its own
// id up here, so this has to run before the clips are imported. A placement counts even when the
// sprite or button that holds it is itself never placed.
void CSwfImporter::CollectPlacedIds()
{
    // Cleared first, so that a second call does not keep ids from the call before.
    m_placedIds.clear();
    auto collect = [this](const CSpriteDesc& sprite) {
        for (const auto& layer : sprite.m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& place : frame.m_places)
                    m_placedIds.insert(place.m_characterId);
    };
    for (const auto& scene : m_description->m_scenes)
        collect(*scene);
    for (const auto& character : m_description->m_header->m_dictionary) {
        if (character && character->m_kind == kSpriteCharacter)
            collect(static_cast<const CSpriteDesc&>(*character));
        else if (character && character->m_kind == kButtonCharacter)
            for (const CButtonRecordDesc& record : static_cast<const CButtonDesc&>(*character).m_records)
                m_placedIds.insert(record.m_characterId);
    }
}

// Finds, for each sprite with init actions, the frame and the order in which the first scene's
// tags run them. ImportMovieClip copies the pair to the clip, so this too must come first.
void CSwfImporter::CollectInitPlaces()
{
    m_initPlaces.clear();
    const CSpriteDesc* scene = m_description->m_scenes.empty() ? nullptr : m_description->m_scenes.front().get();
    // Without the tags as read the map stays empty, and the clips keep the init frame and order
    // they were created with.
    if (!scene || !scene->m_asRead)
        return;
    // The frame number grows after each ShowFrame, so tags before the first one belong to frame 1.
    // For init 5, ShowFrame, init 9, init 5, init 9 the map holds 5 at (1, 1) and 9 at (2, 2). A
    // repeated id keeps its first place but still uses up an order number, so orders may have
    // gaps.
    int frame = 1;
    int order = 0;
    for (const CTimelineTagDesc& tag : scene->m_asRead->m_tags) {
        if (tag.m_kind == TimelineTagKind::ShowFrame)
            ++frame;
        else if (tag.m_kind == TimelineTagKind::InitActions)
            m_initPlaces.try_emplace(tag.m_characterId, frame, ++order);
    }
}

// Makes the library symbol and its timeline, then fills the timeline through ImportLayers with the
// clip as the current timeline. A sprite that IsClassSprite accepts gets neither: it is kept as a
// class, and the progress its layers would have reported is added at once.
void CSwfImporter::ImportMovieClip(const CSpriteDesc& sprite, int characterId, int step)
{
    if (IsClassSprite(&sprite)) {
        KeepImportedClass(sprite);
        Advance(step);
        return;
    }
    CElementInst* symbol = AddLibrarySymbol(CElementRef::MovieClip, characterId, sprite.m_exportName);
    // The export leaves out a symbol that is neither placed nor exported,
    // and its init actions with it: players run them all the same.
    if (sprite.m_exportName.IsEmpty() && sprite.m_initActionSize > 0 && !m_placedIds.count(characterId))
        symbol->m_linkage.SetFromImportName("1" + FormatSymbolName(characterId));
    CTimelineModel* clip = NewSymbolTimeline(CTimelineModel::MovieClip, characterId, FormatSymbolName(characterId));
    if (!clip)
        return;
    clip->m_initScript = sprite.m_initActionText;
    clip->m_keptInitScript = OwnActions(sprite.m_initActionText, sprite.m_initActionBytes, sprite.m_initActionSize);
    // The pair in the map is frame first, then order; the tie must list the members the same way.
    if (const auto place = m_initPlaces.find(characterId); place != m_initPlaces.end())
        std::tie(clip->m_initFrame, clip->m_initOrder) = place->second;
    // ConvertMatrix reads this flag to place around a symbol's registration point. It must be set
    // while the layers are built and cleared afterwards, or the scene's placements would use the
    // symbol origin.
    m_symbolFlag = 1;
    // The timeline that was current is put back once the clip is filled.
    CTimelineModel* scene = m_movie->GetCurrentTimeline();
    m_movie->SetCurrentTimeline(clip);
    ImportLayers(*clip, sprite, step);
    KeepShownFrames(*clip, sprite);
    // ImportLayers numbers its layers from 1 to their count, so the next free id is one more.
    clip->m_nextLayerId = clip->GetLayers().GetCount() + 1;
    m_movie->SetCurrentTimeline(scene);
    m_symbolFlag = 0;
    RecognizeRegisterClass(*symbol, *clip);
}

// Turns the button's records into layers: one layer for each depth, with the depth as its id, and
// one keyframe for each state. A record puts an element into the keyframe of every state whose
// flag it carries.
void CSwfImporter::ImportButton(const CButtonDesc& button, int characterId)
{
    SetWorkText(FormatResString(IDS_BUILD_BUTTON, characterId));
    AddLibrarySymbol(CElementRef::Button, characterId, button.m_exportName);
    CTimelineModel* timeline =
        NewSymbolTimeline(CTimelineModel::Button, characterId, FormatResString(IDS_BUTTON_SYMBOL_NAME, characterId));
    if (!timeline)
        return;
    // The same point that ConvertMatrix uses as the origin while m_symbolFlag is set.
    timeline->m_registrationX = timeline->m_registrationY = 2000.0;
    timeline->m_initScript = button.m_actionText;
    m_symbolFlag = 1;
    if (CLayerModel* first = timeline->GetLayers().GetHead())
        MakeStateKeyframes(*first);
    for (const CButtonRecordDesc& record : button.m_records) {
        const CCharacterDesc* character = GetCharacter(record.m_characterId);
        if (!character)
            continue;
        // Records of one depth share a layer, as when a different shape stands there for each
        // state.
        CLayerModel* layer = timeline->FindLayer(record.m_depth);
        if (!layer) {
            // The list stays in descending order of id.
            CLayerModel* after = nullptr;
            // With layers 9, 5 and 1 and a record at depth 3, the walk stops with `after` at layer
            // 5, and the new layer goes between 5 and 1. `after` stays null when no layer has a
            // higher id.
            for (CLayerModel* l = timeline->GetLayers().GetHead(); l && l->m_id > record.m_depth; l = l->GetNext())
                after = l;
            layer = timeline->AddLayer(after, std::make_unique<CLayerModel>());
            // The id is set before the keyframes are made, because MakeStateKeyframes copies it
            // into them.
            layer->m_id = record.m_depth;
            layer->m_ownerId = timeline->m_id;
            layer->m_name = LayerName(record.m_depth);
            MakeStateKeyframes(*layer);
        }
        for (int state = 0; state < kButtonStates; ++state) {
            // Flags of 5 (binary 0101) select states 0 and 2, so the element is made for keyframes
            // 1 and 3. Each state gets an element of its own, since a frame owns its elements.
            if (!(record.m_stateFlags & (1 << state)))
                continue;
            CFrameModel* frame = layer->GetFrame(state + 1);
            auto element = std::make_unique<CElementInst>();
            element->m_layerId = layer->m_id;
            element->m_frameNumber = frame->m_number;
            element->m_elementId = record.m_characterId;
            element->m_itemName = FormatSymbolName(record.m_characterId);
            const int kind = ReferenceKindOf(character->m_kind);
            element->AddRef(kind, record.m_characterId);
            if (kind == CElementRef::Button)
                KeepButtonActions(*static_cast<const CButtonDesc*>(character), *element);
            ConvertMatrix(&record.m_matrix, *element);
            ConvertColorXform(record.m_colorXform, *element);
            // A keyframe holds one element for its depth: a later record with the same depth and
            // state replaces the earlier one.
            frame->DeleteElements();
            frame->GetElements().Append(std::move(element));
        }
    }
    timeline->RenumberLayers();
    AddButtonSoundLayer(*timeline, button);
    // Ids are depths and can have gaps, so the count of layers will not do: with ids 1 and 40 the
    // next must be 41, not 3. The scan comes after the sound layer is added, to take in its id as
    // well.
    int lastId = 0;
    for (const CLayerModel* l = timeline->GetLayers().GetHead(); l; l = l->GetNext())
        lastId = std::max(lastId, l->m_id);
    timeline->m_nextLayerId = lastId + 1;
    m_symbolFlag = 0;
}

// Puts the state sounds on a layer of their own, each in its state's keyframe; a button without
// sounds gets no such layer. It goes at the tail with the highest id, which ends the descending
// order that ImportButton's search by depth relies on, so it must run after the records are
// placed.
void CSwfImporter::AddButtonSoundLayer(CTimelineModel& timeline, const CButtonDesc& button)
{
    const auto& sounds = button.m_stateSounds;
    if (std::none_of(sounds.begin(), sounds.end(), [](const CSoundInfoDesc& s) { return s.m_soundId != 0; }))
        return;
    int lastId = 0;
    for (const CLayerModel* l = timeline.GetLayers().GetHead(); l; l = l->GetNext())
        lastId = std::max(lastId, l->m_id);
    CLayerModel* layer = timeline.AddLayer(timeline.GetLayers().GetTail(), std::make_unique<CLayerModel>());
    layer->m_id = lastId + 1;
    layer->m_ownerId = timeline.m_id;
    layer->m_name = LoadResString(IDS_SOUND_LAYER_NAME);
    MakeStateKeyframes(*layer);
    for (int state = 0; state < kButtonStates; ++state) {
        const CSoundInfoDesc& slot = sounds[static_cast<size_t>(state)];
        if (slot.m_soundId == 0)
            continue;
        // Stop is tested first and wins over m_noMultiple; a sound with neither plays as an event.
        const int sync = slot.m_syncCode == kSoundSyncStop ? CFrameSound::Stop
            : slot.m_noMultiple ? CFrameSound::Start : CFrameSound::Event;
        layer->GetFrame(state + 1)->m_sound.Set(slot.m_soundId, sync, slot.m_loopCount, CFrameSound::NoEffect);
    }
    timeline.RenumberLayers();
}

// Fills the model's first scene from the description's first scene. m_symbolFlag must be 0 here,
// so that ConvertMatrix places around the stage origin.
void CSwfImporter::ImportScene(int share)
{
    CTimelineModel* scene = m_movie->GetTimelineList(CTimelineModel::Scene)->GetHead();
    if (!scene)
        return;
    scene->m_id = m_characterCount + 1;
    m_movie->SetCurrentTimeline(scene);
    if (!m_description->m_scenes.empty() && m_description->m_scenes.front()) {
        ImportLayers(*scene, *m_description->m_scenes.front(), share);
        KeepShownFrames(*scene, *m_description->m_scenes.front());
        scene->m_nextLayerId = scene->GetLayers().GetCount() + 1;
    }
    // Layer shares are whole numbers and lose their remainder (a share of 10 over 3 layers reports
    // 9), so the bar is moved to its end here.
    if (m_work)
        m_work->SetPos(m_work->GetMax(), TRUE);
}

void CSwfImporter::KeepShownFrames(CTimelineModel& timeline, const CSpriteDesc& sprite)
{
    // A frame whose tags stand after the last ShowFrame is never shown, and
    // a sprite of no frames shows none: players count the header's frames.
    if (!sprite.m_asRead)
        return;
    // Must run after ImportLayers, as it compares with the finished length: 10 frames in the
    // header against 12 in the timeline stores 10, while 12 against 12 stores nothing.
    const int shown = sprite.m_asRead->m_headerFrames;
    if (shown < timeline.GetFrameCount() || shown == 0)
        timeline.m_shownFrames = shown;
}

// Works in passes: it builds the layers from the top down and moves masks above their runs, links
// masked layers to masks, then imports the frames and restores the timeline's length. Record i
// gets layer id i + 1. The layer the timeline already has serves as the top one.
void CSwfImporter::ImportLayers(CTimelineModel& timeline, const CSpriteDesc& sprite, int share)
{
    const int count = static_cast<int>(sprite.m_layers.size());
    if (count == 0)
        return;
    CModelList<CLayerModel>& layers = timeline.GetLayers();
    CLayerModel* top = layers.GetHead();
    if (!top)
        top = timeline.AddLayer(nullptr, std::make_unique<CLayerModel>());
    // A run of masked layers (from the top down) waits for its mask, which
    // then moves above the run.
    CLayerModel* runStart = nullptr;
    // The layer above the run, or null when the run starts at the head of the list.
    CLayerModel* beforeRun = nullptr;
    // Pairs each layer with its record, because moving masks breaks the match between list
    // position and record index.
    std::vector<std::pair<CLayerModel*, const CLayerDesc*>> built;
    // Records are stored lowest first and the model's list starts at the top, hence the backward
    // loop: three records give ids 3, 2, 1.
    for (int index = count - 1; index >= 0; --index) {
        const CLayerDesc& record = *sprite.m_layers[static_cast<size_t>(index)];
        const int id = index + 1;
        CLayerModel* layer = top;
        if (index != count - 1) {
            layer = timeline.AddLayer(layers.GetTail(), std::make_unique<CLayerModel>());
            SetWorkText(FormatResString(IDS_BUILD_LAYER, id));
        }
        layer->m_id = id;
        layer->m_ownerId = timeline.m_id;
        layer->m_name = LayerName(id);
        if (record.m_flags == kLayerMasked) {
            layer->m_type = CLayerModel::Masked;
            layer->m_flags = kImportedLayerFlags;
            // Left blank until the run's mask is found, which then names the layer after both ids.
            if (layer != top)
                layer->m_name.Empty();
            if (!runStart) {
                runStart = layer;
                beforeRun = layer == layers.GetHead() ? nullptr : timeline.GetLayers().FindIf([&](const CLayerModel& l) {
                    return l.GetNext() == layer;
                });
            }
        } else if (record.m_flags == kLayerMask) {
            layer->m_type = CLayerModel::Mask;
            layer->m_flags = kImportedLayerFlags;
            if (runStart) {
                // With 4 plain, 3 and 2 masked and 1 the mask, the list 4, 3, 2, 1 becomes 4, 1,
                // 3, 2.
                layers.InsertAfter(beforeRun, layers.Detach(layer));
                // Lower layers are not in the list yet, so going on to the tail reaches nothing
                // beyond the run.
                for (CLayerModel* l = layer->GetNext(); l; l = l->GetNext())
                    l->m_name.Format(LoadResString(IDS_MASKED_LAYER_NAME).GetString(), l->m_id, id);
                runStart = beforeRun = nullptr;
            }
            if (layer != top)
                layer->m_name = FormatResString(IDS_MASK_LAYER_NAME, id);
        }
        built.emplace_back(layer, &record);
    }
    // Each mask masks the masked layers directly below it.
    int maskId = 0;
    // Runs after the masks have moved, since it relies on each mask standing above its layers. A
    // plain layer ends the mask's reach: a masked layer below it gets mask id 0.
    for (CLayerModel* l = layers.GetHead(); l; l = l->GetNext()) {
        if (l->m_type == CLayerModel::Mask)
            maskId = l->m_id;
        else if (l->m_type == CLayerModel::Masked)
            l->m_maskId = maskId;
        else
            maskId = 0;
    }
    timeline.RenumberLayers();
    const int layerShare = share / count;
    int frames = 0;
    // Measured by the records' own lengths, since ImportFrames may take the last frame off a
    // layer. On a tie the upper layer is kept.
    std::pair<CLayerModel*, int> longest{nullptr, 0};
    for (auto& [layer, record] : built) {
        ImportFrames(*layer, *record, layerShare);
        frames = std::max(frames, layer->GetFrameCount());
        if (record->m_frameCount > longest.second)
            longest = {layer, record->m_frameCount};
    }
    // The timeline keeps its length though its last frames show nothing
    // (scripts read _totalframes and _currentframe): the longest layer
    // gets back the frames it lost.
    if (auto [layer, length] = longest; layer && frames < length) {
        // If the longest record has 10 frames and no layer kept more than 9, that layer gets a
        // plain tenth frame. Nothing is added when some layer still reaches the full length.
        while (layer->GetFrameCount() < length)
            layer->AppendFrame(false);
        layer->RenumberFrames();
    }
    timeline.SetCurrentLayer(count);
}

// Makes a keyframe for each frame record and plain frames for the gaps, then pads the layer to the
// record's length and drops a last frame that shows nothing. Sounds and characters must be in the
// model already, since the frames look them up.
void CSwfImporter::ImportFrames(CLayerModel& layer, const CLayerDesc& record, int share)
{
    int last = 0;
    for (const auto& frameRecord : record.m_frames) {
        Poll();
        if (CTimelineModel* timeline = layer.GetTimeline())
            timeline->ClearSelection();
        const int n = frameRecord.m_frameNumber;
        // Frames come in order; a record out of order has no place.
        if (n <= last)
            continue;
        CFrameModel* frame;
        // The first frame of a layer that already has one is reused. Records at 1 and 5 thus fill
        // frame 1, append plain frames 2 to 4 and add a keyframe as frame 5.
        if (n == 1 && layer.GetFrameCount() >= 1) {
            frame = layer.GetFrame(1);
        } else {
            while (layer.GetFrameCount() < n - 1)
                layer.AppendFrame(false);
            frame = layer.AppendFrame(true);
        }
        last = n;
        frame->m_keyframe = 1;
        // Set before the placements are converted: ConvertPlacement copies it to each element.
        frame->m_layerId = layer.m_id;
        frame->m_label = frameRecord.m_label;
        frame->m_actions = frameRecord.m_actionText;
        frame->m_actionsFirst = frameRecord.m_actionsFirst;
        frame->m_removeOrder = frameRecord.m_removeOrder;
        // Actions are kept either for the whole frame or block by block, not both.
        if (frameRecord.m_actionBlocks.empty())
            frame->m_keptActions = OwnActions(frameRecord.m_actionText, frameRecord.m_actionBytes,
                                              frameRecord.m_actionSize, frameRecord.m_poolBefore);
        for (const CActionBlockDesc& block : frameRecord.m_actionBlocks)
            frame->m_actionBlocks.push_back(
                {block.m_actionText, block.m_after,
                 OwnActions(block.m_actionText, block.m_actionBytes, block.m_actionSize, block.m_poolBefore).m_bytes});
        if (const CSoundInfoDesc* info = frameRecord.m_sound.get()) {
            // A sound that was not imported, or has no data object, leaves the frame silent.
            if (const CSoundItem* sound = m_movie->FindSound(info->m_soundId); sound && sound->GetInstance()) {
                // Negative counts are raised to 0 before the cast; -1 would otherwise turn into
                // 4294967295.
                const CSoundObject& object = *sound->GetInstance();
                frame->m_sound.FromSwfSoundInfo(*info, static_cast<uint32_t>(std::max(object.m_sampleCount, 0)),
                                                static_cast<uint32_t>(std::max(object.m_sampleRate, 0)));
            }
        }
        // Old elements go first, as the frame may be a reused one. Each placement is then put at
        // the head, so the last one in the record ends up first in the list.
        frame->DeleteElements();
        for (const auto& place : frameRecord.m_places)
            if (std::unique_ptr<CElementInst> element = ConvertPlacement(place, *frame))
                frame->GetElements().Prepend(std::move(element));
        if (frameRecord.m_inBetween)
            frame->m_tweenState = 2;
        frame->m_dirty = true;
    }
    // A layer without records keeps the frames it has and is not padded.
    if (!record.m_frames.empty()) {
        while (layer.GetFrameCount() < record.m_frameCount)
            layer.AppendFrame(false);
        const CFrameModel* end = layer.GetLastFrame();
        // The last frame goes when it shows nothing: an empty keyframe or a
        // plain frame after one. A plain frame shows its keyframe's objects.
        const CFrameModel* shown = end && !end->IsKeyFrame() ? layer.GetPrevKeyFrame(end) : end;
        // At most one frame is removed, and never the layer's only one. A label, script or sound
        // keeps it even though it shows no objects.
        if (end && layer.GetFrameCount() > 1 && (!shown || shown->IsEmpty()) && end->GetLabel().IsEmpty()
            && end->GetScript().IsEmpty() && end->GetSound().IsEmpty())
            layer.RemoveFrame(layer.GetFrameCount());
        layer.RenumberFrames();
        layer.UpdateTweens();
    }
    // Reported even when the layer had no records, so that progress still adds up.
    Advance(share);
}

// Makes the element for one placement, or returns null when the character is missing, has no
// element kind, or is a shape whose id is not in m_graphicIds. The caller skips a null and must
// add the element to the frame before the next call.
std::unique_ptr<CElementInst> CSwfImporter::ConvertPlacement(const CPlaceDesc& place, const CFrameModel& frame) const
{
    const int id = place.m_characterId;
    const CCharacterDesc* character = GetCharacter(id);
    if (!character)
        return nullptr;
    const int kind = ReferenceKindOf(character->m_kind);
    if (kind == 0 || (kind == CElementRef::Graphic && !m_graphicIds.count(id)))
        return nullptr;
    auto element = std::make_unique<CElementInst>();
    element->m_layerId = frame.m_layerId;
    element->m_frameNumber = frame.m_number;
    GiveElementId(*element, frame, id);
    element->AddRef(kind, id);
    element->m_itemName = FormatSymbolName(id);
    element->m_instanceName = place.m_instanceName;
    element->m_depth = place.m_depth;
    element->m_replace = place.m_replace;
    element->m_placeOrder = place.m_order;
    // A clip's events belong to the placement, a button's to its definition, so two placements of
    // one button carry the same script.
    if (kind == CElementRef::MovieClip) {
        element->m_instanceScript = place.m_actionText;
        element->m_keptScript = OwnActions(place.m_actionText, place.m_actionBytes, place.m_actionSize);
    } else if (kind == CElementRef::Button) {
        KeepButtonActions(*static_cast<const CButtonDesc*>(character), *element);
    }
    // Must come before the text's shift below, because it sets the translation anew and would wipe
    // it out.
    ConvertMatrix(place.m_matrix ? &*place.m_matrix : nullptr, *element);
    if (kind == CElementRef::Text) {
        // The text moves to its own origin: the placement takes its corner,
        // to the twip.
        const auto& text = static_cast<const CTextDesc&>(*character);
        element->m_translateX += text.m_xMin * 0.05;
        element->m_translateY += text.m_yMin * 0.05;
    }
    // Without a transform the element keeps the colour values it was created with.
    if (place.m_colorXform)
        ConvertColorXform(*place.m_colorXform, *element);
    return element;
}

// Sets position, scale and matrix of a new element. A null matrix leaves it unscaled at the
// origin.
void CSwfImporter::ConvertMatrix(const CMatrixDesc* matrix, CElementInst& element) const
{
    // Symbols place around their registration point; the scene around the
    // stage origin, where the SWF's (0, 0) lies.
    const double originX = m_symbolFlag ? 2000.0 : m_stageOriginX;
    const double originY = m_symbolFlag ? 2000.0 : m_stageOriginY;
    // On a stage 550 wide the scene's value is 2000 - 275 = 1725.
    element.m_registrationX = m_symbolFlag ? 2000.0 : 2000.0 - m_movie->m_stageWidth / 2;
    element.m_registrationY = m_symbolFlag ? 2000.0 : 2000.0 - m_movie->m_stageHeight / 2;
    element.m_translateX = originX;
    element.m_translateY = originY;
    element.m_scaleX = element.m_scaleY = 1.0;
    element.m_a = element.m_d = 1.0;
    if (!matrix)
        return;
    // Twips become pixels on top of the origin: 100 twips inside a symbol give 2000 + 5 = 2005.
    element.m_translateX += matrix->m_translateX * 0.05;
    element.m_translateY += matrix->m_translateY * 0.05;
    const CModelMatrix m = ConvertSwfMatrix(matrix->m_scaleX, matrix->m_scaleY, matrix->m_rotateSkew0, matrix->m_rotateSkew1);
    element.m_scaleX = m.scaleX;
    element.m_scaleY = m.scaleY;
    element.m_a = m.a;
    element.m_b = m.b;
    element.m_c = m.c;
    element.m_d = m.d;
    // On only for rotation or skew; a matrix that merely scales is carried by the scale values and
    // leaves it at 0.
    element.m_matrixOn = m.b != 0.0 || m.c != 0.0 ? 1 : 0;
}

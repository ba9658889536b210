// Buttons: one character per placed instance, with the records of its four
// states, the sounds of the states and the instance's handlers.

#include "swf/export/MovieBuilder.h"

#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <algorithm>

namespace {

constexpr int kHitFrame = 4;
// Keys of the symbols being flattened, apart from the characters' keys.
constexpr int kFlatteningKind = -1;

uint8_t StateFlags(int frameNumber, bool lastOfLayer, bool hasHitFrame)
{
    static constexpr uint8_t kOwnState[] = {0, kButtonStateUp, kButtonStateOver, kButtonStateDown,
                                            kButtonStateHitTest};
    // Without a hit frame, a layer's last state also shows in the states
    // after it and is the hit area.
    static constexpr uint8_t kToTheEnd[] = {0, 0x0F, 0x0E, 0x0C, kButtonStateHitTest};
    return !hasHitFrame && lastOfLayer ? kToTheEnd[frameNumber] : kOwnState[frameNumber];
}

bool IsSpriteKind(int kind)
{
    return kind == CElementRef::Group || kind == CElementRef::MovieClip || kind == CElementRef::Graphic;
}

int TimelineKindOf(int elementKind)
{
    switch (elementKind) {
    case CElementRef::Group:
        return CTimelineModel::Group;
    case CElementRef::MovieClip:
        return CTimelineModel::MovieClip;
    default:
        return CTimelineModel::Graphic;
    }
}

// The elements of a frame from the bottom up.
std::vector<CElementInst*> BottomUp(const CFrameModel& frame)
{
    std::vector<CElementInst*> elements;
    for (CElementInst* element = frame.GetElements().GetHead(); element; element = element->GetNext())
        elements.push_back(element);
    std::reverse(elements.begin(), elements.end());
    return elements;
}

} // namespace

void CMovieBuilder::AddButtonFrame(CElementInst* element, int frameNumber, uint8_t flags, int relativeDepth,
                                   std::vector<std::pair<int, CButtonRecordDesc>>& records, int& used)
{
    used = 1;
    const int kind = element->GetKind();
    std::pmr::vector<CPlaceDesc> shapes;
    if (PlaceGraphicShapes(*element, shapes)) {
        // The shapes come top first.
        int depth = relativeDepth;
        for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
            if (it->m_characterId <= 0)
                continue;
            CButtonRecordDesc record;
            record.m_stateFlags = flags;
            record.m_characterId = uint16_t(it->m_characterId);
            record.m_matrix = *it->m_matrix;
            if (it->m_colorXform)
                record.m_colorXform = *it->m_colorXform;
            records.emplace_back(depth++, record);
        }
        used = depth - relativeDepth;
        return;
    }
    int character = 0;
    switch (kind) {
    case CElementRef::Shape:
    case CElementRef::Group:
    case CElementRef::Button:
    case CElementRef::MovieClip:
        character = DefineCharacter(element, 1);
        break;
    case CElementRef::Text:
        character = DefineText(element->GetFirstRef()->m_id, 1);
        break;
    case CElementRef::Graphic:
        character = DefineGraphic(element->GetFirstRef()->m_id, 1);
        break;
    default:
        break;
    }
    if (character <= 0)
        return;
    CButtonRecordDesc record;
    record.m_stateFlags = flags;
    record.m_characterId = uint16_t(character);
    record.m_matrix = BuildMatrix(*element);
    if (auto xform = BuildColorXform(*element))
        record.m_colorXform = *xform;
    if (!(flags & kButtonStateHitTest) || !IsSpriteKind(kind)) {
        records.emplace_back(relativeDepth, record);
        return;
    }
    // A sprite cannot be a hit area: its shapes take its place there, at
    // depths of their own from its depth up.
    used = 0;
    if (frameNumber != kHitFrame) {
        record.m_stateFlags = uint8_t(flags & ~kButtonStateHitTest);
        records.emplace_back(relativeDepth, record);
        used = 1;
    }
    std::vector<CButtonRecordDesc> hitArea;
    FlattenHitArea(*element, hitArea, record.m_matrix);
    int depth = relativeDepth;
    for (auto it = hitArea.rbegin(); it != hitArea.rend(); ++it)
        records.emplace_back(depth++, *it);
    used = std::max(used, int(hitArea.size()));
}

std::unique_ptr<CButtonDesc> CMovieBuilder::BuildButton(CElementInst* element)
{
    CTimelineModel* timeline = m_movie->FindTimeline(CTimelineModel::Button, element->GetFirstRef()->m_id);
    if (!timeline)
        return nullptr;
    m_timelines.push_back(timeline);
    auto button = std::make_unique<CButtonDesc>();

    std::vector<CLayerModel*> layers;
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext())
        if (IsExportedLayer(*layer))
            layers.push_back(layer);

    bool hasHitFrame = false;
    for (CLayerModel* layer : layers)
        for (CFrameModel* frame = layer->GetFrames().GetHead(); frame && frame->m_number <= kHitFrame;
             frame = frame->GetNext()) {
            // A project file may hold a record numbered below the first state.
            if (frame->m_number < 1)
                continue;
            hasHitFrame = hasHitFrame || frame->m_number == kHitFrame;
            const CFrameSound& sound = frame->GetSound();
            CSoundInfoDesc& slot = button->m_stateSounds[size_t(frame->m_number - 1)];
            if (sound.m_soundId > 0 && (sound.m_sync == CFrameSound::Event || sound.m_sync == CFrameSound::Start)
                && slot.m_soundId == 0) {
                slot.m_soundId = uint16_t(DefineSound(sound.m_soundId, 1));
                // The state starts its sound as its keyframe would: the
                // same sync and as many loops.
                sound.ToSwfSyncAndLoops(slot);
            }
        }

    // Each layer's records at depths relative to the layer's base; a layer
    // spans the most depths any of its frames uses, flattened hit areas
    // included, so that no two layers share a depth.
    std::vector<std::vector<std::pair<int, CButtonRecordDesc>>> layerRecords(layers.size());
    std::vector<int> spans(layers.size(), 0);
    for (size_t i = 0; i < layers.size(); ++i)
        for (CFrameModel* frame = layers[i]->GetFrames().GetHead(); frame && frame->m_number <= kHitFrame;
             frame = frame->GetNext()) {
            if (frame->m_number < 1)
                continue;
            const uint8_t flags = StateFlags(frame->m_number, frame->GetNext() == nullptr, hasHitFrame);
            int cursor = 0;
            for (CElementInst* child : BottomUp(*frame)) {
                int used = 1;
                AddButtonFrame(child, frame->m_number, flags, cursor, layerRecords[i], used);
                cursor += std::max(used, 1);
            }
            spans[i] = std::max(spans[i], cursor);
        }
    int base = 1;
    for (size_t i = layers.size(); i-- > 0;) {
        for (auto& [relative, record] : layerRecords[i]) {
            record.m_depth = uint16_t(base + relative);
            button->m_records.push_back(record);
        }
        base += spans[i];
    }
    m_timelines.pop_back();

    if (!element->m_instanceScript.IsEmpty())
        button->m_actionBytes = ScriptBytes(element->m_keptScript.For(element->m_instanceScript),
                                            m_timelines.empty() ? nullptr : m_timelines.back(),
                                            m_layers.empty() ? nullptr : m_layers.back(),
                                            m_frames.empty() ? nullptr : m_frames.back(), element,
                                            button->m_actionSize);
    if (const CElementInst* symbol = FindLibrarySymbol(CElementRef::Button, timeline->m_id))
        ApplyLinkage(*button, symbol->m_linkage);
    return button;
}

void CMovieBuilder::FlattenHitArea(const CElementInst& element, std::vector<CButtonRecordDesc>& records,
                                   const CMatrixDesc& parent)
{
    const int timelineKind = TimelineKindOf(element.GetKind());
    CTimelineModel* timeline = m_movie->FindTimeline(timelineKind, element.GetFirstRef()->m_id);
    // A symbol inside itself is flattened once.
    if (!timeline || !m_inProgress.insert({kFlatteningKind - timelineKind, timeline->m_id}).second)
        return;
    m_timelines.push_back(timeline);
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
        if (layer->m_type != CLayerModel::Normal && layer->m_type != CLayerModel::Guided
            && layer->m_type != CLayerModel::Mask && layer->m_type != CLayerModel::Masked)
            continue;
        const CFrameModel* first = layer->GetFrames().GetHead();
        if (!first)
            continue;
        for (CElementInst* child = first->GetElements().GetHead(); child; child = child->GetNext()) {
            const int kind = child->GetKind();
            const CMatrixDesc matrix = ComposeMatrix(BuildMatrix(*child), parent);
            if (IsSpriteKind(kind)) {
                FlattenHitArea(*child, records, matrix);
                continue;
            }
            int character = 0;
            if (kind == CElementRef::Shape || kind == CElementRef::Button)
                character = DefineCharacter(child, 1);
            else if (kind == CElementRef::Text)
                character = DefineText(child->GetFirstRef()->m_id, 1);
            if (character <= 0)
                continue;
            CButtonRecordDesc record;
            record.m_stateFlags = kButtonStateHitTest;
            record.m_characterId = uint16_t(character);
            record.m_matrix = matrix;
            if (auto xform = BuildColorXform(*child))
                record.m_colorXform = *xform;
            records.push_back(record);
        }
    }
    m_timelines.pop_back();
    m_inProgress.erase({kFlatteningKind - timelineKind, timeline->m_id});
}

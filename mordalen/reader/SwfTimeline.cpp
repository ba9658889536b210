#include "mordalen/reader/SwfTimeline.h"

#include "mordalen/reader/SwfActionBytes.h"

CSwfTimeline::CDepth& CSwfTimeline::Change(int depth)
{
    CDepth& entry = m_depths[depth];
    if (!entry.m_changed) {
        entry.m_changed = true;
        m_changedDepths.push_back(depth);
    }
    return entry;
}

void CSwfTimeline::Place(CSwfPlaceTag& tag)
{
    auto existing = m_depths.find(tag.m_depth);
    bool occupied = existing != m_depths.end() && existing->second.m_state.m_characterId != 0;
    // Moving an empty depth, and placing without a character, change nothing;
    // players ignore a new placement on an occupied depth.
    if (!tag.m_hasCharacter && (!tag.m_move || !occupied))
        return;
    if (!tag.m_move && occupied)
        return;
    CDepth& entry = Change(tag.m_depth);
    CDepthState& state = entry.m_state;
    if (!tag.m_move || !occupied) {
        // A new object: nothing carries over from what stood there before.
        state = CDepthState();
        state.m_clipActions = std::move(tag.m_clipActions);
    }
    // A tag that moves an object and names another character does not turn
    // a clip or a button into something else, nor anything into one: players
    // keep the instance with its variables.
    const auto isInstance = [](int kind) { return kind == kSpriteCharacter || kind == kButtonCharacter; };
    const bool swap = !tag.m_move || !occupied
        || (!isInstance(state.m_characterKind) && !isInstance(tag.m_characterKind));
    if (tag.m_hasCharacter && swap) {
        state.m_characterId = tag.m_characterId;
        state.m_characterKind = tag.m_characterKind;
    }
    if (tag.m_matrix)
        state.m_matrix = tag.m_matrix;
    if (tag.m_colorXform)
        state.m_colorXform = tag.m_colorXform;
    if (tag.m_hasName)
        state.m_name = tag.m_name;
    if (tag.m_clipDepth > 0 && entry.m_clipDepth == 0)
        entry.m_clipDepth = tag.m_clipDepth;
}

void CSwfTimeline::Remove(int depth)
{
    auto existing = m_depths.find(depth);
    if (existing == m_depths.end() || existing->second.m_state.m_characterId == 0)
        return;
    Change(depth).m_state = CDepthState();
}

CFrameDesc& CSwfTimeline::ControlFrame()
{
    if (!m_hasControlFrame) {
        m_controlLayer->m_frames.emplace_back().m_frameNumber = m_frame;
        m_hasControlFrame = true;
    }
    return m_controlLayer->m_frames.back();
}

void CSwfTimeline::SetLabel(const CString& label)
{
    ControlFrame().m_label = label;
}

void CSwfTimeline::AddActions(const uint8_t* actions, size_t count)
{
    CFrameDesc& frame = ControlFrame();
    AppendActions(frame.m_actionBytes, frame.m_actionSize, actions, count);
}

CSoundInfoDesc* CSwfTimeline::SetSound(CSoundInfoDesc info)
{
    CFrameDesc& frame = ControlFrame();
    if (frame.m_sound)
        return nullptr;
    frame.m_sound = std::make_unique<CSoundInfoDesc>(std::move(info));
    return frame.m_sound.get();
}

CPlaceDesc CSwfTimeline::MakePlacement(const CDepthState& state) const
{
    CPlaceDesc place;
    place.m_characterId = state.m_characterId;
    place.m_instanceName = state.m_name;
    place.m_matrix = state.m_matrix;
    place.m_colorXform = state.m_colorXform;
    AppendRaw(place.m_actionBytes, place.m_actionSize, state.m_clipActions.data(), state.m_clipActions.size());
    return place;
}

void CSwfTimeline::ShowFrame()
{
    for (int depth : m_changedDepths) {
        CDepth& entry = m_depths[depth];
        entry.m_changed = false;
        bool shown = entry.m_state.m_characterId != 0;
        // An object that came and went within one frame leaves no trace.
        if (!shown && !entry.m_lastShown)
            continue;
        CFrameDesc& frame = entry.m_layer->m_frames.emplace_back();
        frame.m_frameNumber = m_frame;
        if (shown)
            frame.m_places.push_back(MakePlacement(entry.m_state));
        entry.m_lastShown = shown;
    }
    m_changedDepths.clear();
    m_hasControlFrame = false;
    ++m_frame;
}

void CSwfTimeline::Finish()
{
    if (HasPendingChanges())
        ShowFrame();
    int frameCount = GetFrameCount();
    int maskedUpTo = 0;
    for (auto& [depth, entry] : m_depths) {
        if (entry.m_layer->m_frames.empty())
            continue;
        if (entry.m_clipDepth > depth) {
            entry.m_layer->m_flags = kLayerMask;
            maskedUpTo = entry.m_clipDepth;
        } else {
            entry.m_layer->m_flags = depth <= maskedUpTo ? kLayerMasked : kLayerNormal;
        }
        entry.m_layer->m_frameCount = frameCount;
        m_sprite.m_layers.push_back(std::move(entry.m_layer));
    }
    // A timeline without content keeps its frames in an empty layer:
    // scripts read _totalframes.
    if (!m_controlLayer->m_frames.empty() || (m_sprite.m_layers.empty() && frameCount > 0)) {
        m_controlLayer->m_frameCount = frameCount;
        m_sprite.m_layers.push_back(std::move(m_controlLayer));
    }
    m_depths.clear();
}

/*
 * Replays placement and removal tags on a map of depths and turns the depths that changed into
 * keyframes when a frame closes. Place and Remove alter only the current state of a depth;
 * CloseFrame reads that state once, so several tags at one depth within a frame give at most one
 * keyframe. Labels, actions and sounds gather meanwhile in a single record per frame. Finish must
 * be the last call, because it moves the layers and the recorded tags out of the object.
 */
#include "mordalen/reader/SwfTimeline.h"

#include "mordalen/reader/SwfActionBytes.h"

#include <algorithm>

CSwfTimeline::CDepth& CSwfTimeline::Change(int depth)
{
    // The first use of a depth creates its entry together with its layer. Only the first change in
    // a frame gets a number: changes at depths 5, 3 and 5 again give depth 5 order 1 and depth 3
    // order 2.
    CDepth& entry = m_depths[depth];
    if (!entry.m_changed) {
        entry.m_changed = true;
        entry.m_order = ++m_changeCount;
        m_changedDepths.push_back(depth);
    }
    return entry;
}

CTimelineTagDesc* CSwfTimeline::Record(TimelineTagKind kind)
{
    // Null once DropTagsAsRead was called, so callers test the result before they fill the tag.
    if (!m_asRead)
        return nullptr;
    CTimelineTagDesc& tag = m_asRead->m_tags.emplace_back();
    tag.m_kind = kind;
    return &tag;
}

void CSwfTimeline::SetHeaderFrames(uint16_t frames)
{
    if (m_asRead)
        m_asRead->m_headerFrames = frames;
}

void CSwfTimeline::Place(CSwfPlaceTag& tag)
{
    // A tag that names a character the description lacks cannot be
    // written again; the display list left it out as well.
    if (!(tag.m_hasCharacter && tag.m_characterId == 0)) {
        // Recording comes before the checks below, so a tag that the display list ignores is still
        // kept. The clip actions are copied here because the tag's own vector may be moved away
        // further down.
        if (CTimelineTagDesc* record = Record(TimelineTagKind::Place)) {
            record->m_depth = static_cast<uint16_t>(tag.m_depth);
            record->m_move = tag.m_move;
            record->m_characterId = tag.m_hasCharacter ? tag.m_characterId : 0;
            record->m_matrix = tag.m_matrix;
            record->m_colorXform = tag.m_colorXform;
            record->m_ratio = tag.m_ratio;
            if (tag.m_hasName)
                record->m_name = tag.m_name;
            record->m_clipDepth = static_cast<uint16_t>(tag.m_clipDepth);
            record->m_actions = tag.m_clipActions;
        }
    }
    auto existing = m_depths.find(tag.m_depth);
    // A removed object leaves its entry in the map with character id 0, so finding the depth does
    // not yet mean that something stands there.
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
        entry.m_replaced = false;
        state.m_clipActions = std::move(tag.m_clipActions);
    }
    // A tag that moves an object and names another character does not turn
    // a clip or a button into something else, nor anything into one: players
    // keep the instance with its variables.
    const auto isInstance = [](int kind) { return kind == kSpriteCharacter || kind == kButtonCharacter; };
    // With a shape on the depth, a move that names another shape swaps the character. If the old
    // or the new character is a sprite or a button, the id and kind stay and only the matrix,
    // colours, name and clip depth of the tag apply.
    const bool swap = !tag.m_move || !occupied
        || (!isInstance(state.m_characterKind) && !isInstance(tag.m_characterKind));
    m_placedInFrame = true;
    if (tag.m_hasCharacter && swap) {
        // Must run before the id is overwritten below, since it compares old with new. The flag
        // sticks for the frame: going from character 7 to 9 and back to 7 still counts as
        // replaced.
        entry.m_replaced = entry.m_replaced || (tag.m_move && occupied && state.m_characterId != tag.m_characterId);
        state.m_characterId = tag.m_characterId;
        state.m_characterKind = tag.m_characterKind;
    }
    // What the tag does not carry keeps its earlier value, so a move with only a matrix leaves
    // colours and name alone.
    if (tag.m_matrix)
        state.m_matrix = tag.m_matrix;
    if (tag.m_colorXform)
        state.m_colorXform = tag.m_colorXform;
    if (tag.m_hasName)
        state.m_name = tag.m_name;
    // Kept outside the state, so it outlives removals: the layer gets a single flag for the whole
    // timeline.
    if (tag.m_clipDepth > 0 && entry.m_clipDepth == 0)
        entry.m_clipDepth = tag.m_clipDepth;
}

void CSwfTimeline::Remove(int depth)
{
    if (CTimelineTagDesc* record = Record(TimelineTagKind::Remove))
        record->m_depth = static_cast<uint16_t>(depth);
    auto existing = m_depths.find(depth);
    if (existing == m_depths.end() || existing->second.m_state.m_characterId == 0)
        return;
    m_placedInFrame = true;
    CDepth& entry = Change(depth);
    // Clears the object but keeps the entry, as its layer holds the earlier keyframes and still
    // needs an empty one for this removal.
    entry.m_state = CDepthState();
    entry.m_replaced = false;
}

CFrameDesc& CSwfTimeline::ControlFrame()
{
    // Creates the record on first use, so frames without label, actions or sound add nothing to
    // the control layer.
    if (!m_hasControlFrame) {
        m_controlLayer->m_frames.emplace_back().m_frameNumber = m_frame;
        m_hasControlFrame = true;
    }
    return m_controlLayer->m_frames.back();
}

void CSwfTimeline::SetLabel(const CString& label)
{
    if (CTimelineTagDesc* record = Record(TimelineTagKind::Label))
        record->m_label = label;
    ControlFrame().m_label = label;
}

void CSwfTimeline::AddActions(const uint8_t* actions, size_t count)
{
    if (CTimelineTagDesc* record = Record(TimelineTagKind::Actions))
        record->m_actions.assign(actions, actions + count);
    CFrameDesc& frame = ControlFrame();
    (m_placedInFrame ? m_actionsAfterPlacing : m_actionsBeforePlacing) = true;
    const CActionsEnd end = FindActionsEnd(actions, count);
    AppendActions(frame.m_actionBytes, frame.m_actionSize, actions, count, end);
    if (end.firstEnd == 0)
        return;   // runs nothing
    CActionBlockDesc& block = m_actionBlocks.emplace_back();
    // Ties the block to the depths changed so far: after two changed depths it gets 2, and the
    // changes numbered 1 and 2 come before it.
    block.m_after = m_changeCount;
    AppendClosedActions(block.m_actionBytes, block.m_actionSize, actions, count, end);
}

void CSwfTimeline::AddInitActions(int fileId, const uint8_t* actions, size_t count)
{
    if (CTimelineTagDesc* record = Record(TimelineTagKind::InitActions)) {
        record->m_characterId = fileId;
        record->m_actions.assign(actions, actions + count);
    }
}

void CSwfTimeline::StartSound(CSoundInfoDesc info)
{
    // The record takes its copy before info is moved into the frame.
    if (CTimelineTagDesc* record = Record(TimelineTagKind::StartSound))
        record->m_sound = info;
    SetSound(std::move(info));
}

CSoundInfoDesc* CSwfTimeline::SetSound(CSoundInfoDesc info)
{
    CFrameDesc& frame = ControlFrame();
    if (frame.m_sound)
        return nullptr;
    frame.m_sound = std::make_unique<CSoundInfoDesc>(std::move(info));
    return frame.m_sound.get();
}

CPlaceDesc CSwfTimeline::MakePlacement(int depth, const CDepth& entry) const
{
    const CDepthState& state = entry.m_state;
    CPlaceDesc place;
    place.m_depth = depth;
    place.m_replace = entry.m_replaced;
    place.m_order = entry.m_order;
    place.m_characterId = state.m_characterId;
    place.m_instanceName = state.m_name;
    place.m_matrix = state.m_matrix;
    place.m_colorXform = state.m_colorXform;
    AppendRaw(place.m_actionBytes, place.m_actionSize, state.m_clipActions.data(), state.m_clipActions.size());
    return place;
}

void CSwfTimeline::ShowFrame()
{
    Record(TimelineTagKind::ShowFrame);
    CloseFrame();
}

void CSwfTimeline::CloseFrame()
{
    for (int depth : m_changedDepths) {
        CDepth& entry = m_depths[depth];
        entry.m_changed = false;
        bool shown = entry.m_state.m_characterId != 0;
        // An object that came and went within one frame leaves no trace.
        if (!shown && !entry.m_lastShown)
            continue;
        // Reached when an object is shown or when the last keyframe showed one; the latter case
        // writes the empty keyframe that ends it.
        CFrameDesc& frame = entry.m_layer->m_frames.emplace_back();
        frame.m_frameNumber = m_frame;
        if (shown)
            frame.m_places.push_back(MakePlacement(depth, entry));
        else
            frame.m_removeOrder = entry.m_order;
        entry.m_lastShown = shown;
        entry.m_replaced = false;
    }
    m_changedDepths.clear();
    if (m_hasControlFrame && m_actionsBeforePlacing && !m_actionsAfterPlacing && m_placedInFrame)
        ControlFrame().m_actionsFirst = true;
    // Blocks all run first or all last need no places of their own.
    const bool together = std::all_of(m_actionBlocks.begin(), m_actionBlocks.end(), [&](const CActionBlockDesc& block) {
        // An empty list makes all_of true without calling this, so front() is not reached on an
        // empty vector.
        return block.m_after == m_actionBlocks.front().m_after;
    });
    const int after = m_actionBlocks.empty() ? 0 : m_actionBlocks.front().m_after;
    // With three changed depths, blocks all at 0 or all at 3 are dropped here; blocks at 0 and 3,
    // or a lone block at 2, are stored.
    if (m_hasControlFrame && !(together && (after == 0 || after == m_changeCount)))
        ControlFrame().m_actionBlocks = std::move(m_actionBlocks);
    m_actionBlocks.clear();
    // Cleared only after the last use of ControlFrame above, which would otherwise append a second
    // record for the same frame.
    m_hasControlFrame = false;
    m_placedInFrame = m_actionsBeforePlacing = m_actionsAfterPlacing = false;
    m_changeCount = 0;
    ++m_frame;
}

void CSwfTimeline::Finish()
{
    // Closes the frame without recording a ShowFrame tag, as the file had none; the frame still
    // counts in the total below.
    if (HasPendingChanges())
        CloseFrame();
    int frameCount = GetFrameCount();
    int maskedUpTo = 0;
    // The map runs from the lowest depth up, so a mask is met before the depths it clips. A clip
    // depth of 5 at depth 2 makes depth 2 the mask, depths 3 to 5 masked and depth 6 normal.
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
    // The entries whose layers were moved out hold null pointers now, so they are dropped.
    m_depths.clear();
    m_sprite.m_asRead = std::move(m_asRead);
}

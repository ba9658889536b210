#pragma once

// Turns the display-list tags of one timeline (the main movie or a sprite)
// into the layers of a sprite record. Each depth of the display list becomes
// a layer, lowest depth first; every frame in which a depth changes (an
// object placed, moved, replaced or removed) gives that layer a keyframe
// holding the object as it then stands, or an empty keyframe after a
// removal. A depth that clips others becomes a mask layer and the depths it
// clips its masked layers. Frame labels, frame actions and frame sounds go
// to one more layer on top. The tags themselves are kept too, in file order
// (CTimelineAsRead), unless the timeline streams a sound.

#include "mordalen/SpriteDesc.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// What one PlaceObject, PlaceObject2 or PlaceObject3 tag says.
struct CSwfPlaceTag
{
    int m_depth = 0;
    bool m_move = false;
    bool m_hasCharacter = false;
    int m_characterId = 0;          // dictionary id; 0 for a character the description lacks
    int m_characterKind = -1;       // the character's kind; -1 for none
    // Held by value: a tag is read for every placement, so no allocation each.
    std::optional<CMatrixDesc> m_matrix;
    std::optional<CColorXformDesc> m_colorXform;
    bool m_hasName = false;
    CString m_name;
    int m_clipDepth = 0;
    std::optional<uint16_t> m_ratio;
    std::vector<uint8_t> m_clipActions;   // in the form of the description
};

class CSwfTimeline
{
public:
    explicit CSwfTimeline(CSpriteDesc& sprite) : m_sprite(sprite) {}

    void Place(CSwfPlaceTag& tag);
    void Remove(int depth);
    void SetLabel(const CString& label);
    void AddActions(const uint8_t* actions, size_t count);
    // Init actions of the sprite of that file id, where the main timeline
    // holds them.
    void AddInitActions(int fileId, const uint8_t* actions, size_t count);
    void StartSound(CSoundInfoDesc info);
    // The first sound started in a frame is kept; returns the frame's sound
    // record, or null when the frame already has one.
    CSoundInfoDesc* SetSound(CSoundInfoDesc info);
    // A streamed sound is made whole in the dictionary: the blocks of the
    // file are not kept as tags, so neither is any other tag.
    void DropTagsAsRead() { m_asRead.reset(); }
    void SetHeaderFrames(uint16_t frames);
    void ShowFrame();
    // Closes the timeline: commits changes that no ShowFrame closed and
    // moves the layers into the sprite.
    void Finish();

    int GetFrameCount() const { return m_frame - 1; }

private:
    // The object at a depth as the display list holds it.
    struct CDepthState
    {
        int m_characterId = 0;
        int m_characterKind = -1;
        CString m_name;
        std::optional<CMatrixDesc> m_matrix;
        std::optional<CColorXformDesc> m_colorXform;
        std::vector<uint8_t> m_clipActions;
    };
    struct CDepth
    {
        CDepthState m_state;
        std::unique_ptr<CLayerDesc> m_layer = std::make_unique<CLayerDesc>();
        bool m_changed = false;
        bool m_lastShown = false;   // the layer's last keyframe shows an object
        bool m_replaced = false;    // this frame swapped the object's character in place
        int m_order = 0;            // the place of its first change among the frame's, from 1
        int m_clipDepth = 0;        // the first clip depth seen at this depth
    };

    CDepth& Change(int depth);
    CTimelineTagDesc* Record(TimelineTagKind kind);
    void CloseFrame();
    CFrameDesc& ControlFrame();
    CPlaceDesc MakePlacement(int depth, const CDepth& entry) const;
    bool HasPendingChanges() const { return !m_changedDepths.empty() || m_hasControlFrame; }

    CSpriteDesc& m_sprite;
    std::map<int, CDepth> m_depths;
    std::vector<int> m_changedDepths;
    std::unique_ptr<CLayerDesc> m_controlLayer = std::make_unique<CLayerDesc>();
    // The frame being read has a record on the control layer: its last one.
    bool m_hasControlFrame = false;
    // The frame being read placed or removed something, and had actions
    // before that, or after it.
    bool m_placedInFrame = false;
    bool m_actionsBeforePlacing = false;
    bool m_actionsAfterPlacing = false;
    int m_changeCount = 0;   // depths the frame being read changed
    // The frame's action tags, each after that many changed depths.
    std::vector<CActionBlockDesc> m_actionBlocks;
    int m_frame = 1;
    std::unique_ptr<CTimelineAsRead> m_asRead = std::make_unique<CTimelineAsRead>();
};

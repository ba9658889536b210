#pragma once

// Timelines of a movie description: a sprite (scene, symbol or ActionScript 2
// class) holds layers, a layer holds frame records, a frame record holds
// placements. Each record owns what it holds; frames and placements are held
// by value, as there are many of them: a pointer or reference to one is good
// only until its vector grows.

#include "mordalen/CharacterDesc.h"
#include "mordalen/MatrixDesc.h"
#include "mordalen/SoundInfoDesc.h"
#include "platform/Export.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <vector>

struct CPlaceDesc
{
    int32_t m_characterId = 0;     // 0: none
    CString m_instanceName;
    std::optional<CMatrixDesc> m_matrix;
    std::optional<CColorXformDesc> m_colorXform;
    // ActionScript text of the clip-event handlers: filled by FillActionTexts.
    CString m_actionText;
    // Compiled clip-event handlers: CLIPACTIONRECORDs (see Mordalen.h).
    CActionBytes m_actionBytes;
    int32_t m_actionSize = 0;
    // The depth a file gave the object (0: the writer chooses one), and
    // whether it took the place of the object before it at that depth
    // (a move that names a character) rather than removing it.
    int32_t m_depth = 0;
    bool m_replace = false;
    // The place of the tag that changed the object among its frame's
    // placements, from 1 (0: none kept; the writer's order).
    int32_t m_order = 0;
};

// Frame actions of one tag of a file that put them among the frame's
// placements.
struct CActionBlockDesc
{
    // They run after the frame's depth changes up to this CPlaceDesc::m_order
    // and before the later ones.
    int32_t m_after = 0;
    // ActionScript text: filled by FillActionTexts.
    CString m_actionText;
    CActionBytes m_actionBytes;   // ending with ActionEnd
    int32_t m_actionSize = 0;
    // See CFrameDesc::m_poolBefore.
    std::vector<uint8_t> m_poolBefore;
};

// The placements take their storage from the given resource: the builder
// passes the placement arena of the description that holds the frame
// (CMovieDesc::m_placeArena), so that a movie of many frames is not freed
// one list at a time. Such a frame must not outlive that description.
struct CFrameDesc
{
    CFrameDesc() = default;
    explicit CFrameDesc(std::pmr::memory_resource* placeStorage) : m_places(placeStorage) {}

    int32_t m_inBetween = 0;       // 1 for a tweened in-between frame
    int32_t m_frameNumber = 1;     // within the timeline, from 1
    std::pmr::vector<CPlaceDesc> m_places;                // lowest first
    std::unique_ptr<CSoundInfoDesc> m_sound;              // null: none
    CString m_label;
    // ActionScript text of the frame actions: filled by FillActionTexts.
    CString m_actionText;
    CActionBytes m_actionBytes;    // AVM1 action records ending with ActionEnd
    int32_t m_actionSize = 0;
    // The record of the constant pool that the frames before left, which
    // the actions use without setting it: filled by FillActionTexts when
    // the text does not carry the actions (NeedsOwnActions), whose copy
    // elsewhere needs the pool put first.
    std::vector<uint8_t> m_poolBefore;
    // The actions run before the frame's placements: a file had them first.
    bool m_actionsFirst = false;
    // For a record that shows nothing: the place of the tag that removed
    // what the layer showed before among its frame's depth changes, counted
    // as CPlaceDesc::m_order is (0: none kept; the writer's order).
    int32_t m_removeOrder = 0;
    // The frame actions by tag, in file order, when a file put them among
    // the frame's placements rather than all first or all last; the writer
    // then writes them where they were and not m_actionBytes, which the
    // reader fills with them joined.
    std::vector<CActionBlockDesc> m_actionBlocks;
};

// Layer flags.
enum LayerFlags : int32_t
{
    kLayerNormal = 0x01,
    kLayerMasked = 0x09,
    kLayerMask = 0x19,
    kLayerType6 = 0x04,
    kLayerMaskGroupBit = 0x08,
    kLayerMaskBit = 0x10,
};

struct CLayerDesc
{
    CString m_name;
    int32_t m_flags = kLayerNormal;
    int32_t m_frameCount = 0;      // frame records of the model layer
    std::vector<CFrameDesc> m_frames;   // in frame order
};

// A control tag of a timeline as a file held it.
enum class TimelineTagKind : uint8_t
{
    Place,         // PlaceObject, PlaceObject2 or PlaceObject3
    Remove,
    Actions,       // DoAction
    InitActions,   // DoInitAction (main timeline only)
    Label,
    StartSound,
    ShowFrame,
};

struct CTimelineTagDesc
{
    TimelineTagKind m_kind = TimelineTagKind::ShowFrame;
    uint16_t m_depth = 0;
    // Placements: the fields the tag carried; one it lacked stays empty.
    bool m_move = false;
    // The character placed (0: the tag names none), or the sprite whose
    // init actions these are.
    int32_t m_characterId = 0;
    std::optional<CMatrixDesc> m_matrix;
    std::optional<CColorXformDesc> m_colorXform;
    std::optional<uint16_t> m_ratio;
    std::optional<CString> m_name;
    uint16_t m_clipDepth = 0;
    // Action records as the tag held them, or a placement's clip-event
    // handlers in the form of CPlaceDesc::m_actionBytes.
    std::vector<uint8_t> m_actions;
    CString m_label;
    CSoundInfoDesc m_sound;
};

// A timeline's control tags in the order a file held them. The layers say
// what each frame shows; these say how the file said it (the order of a
// frame's tags, the depths, replace tags, where init actions ran), so that
// a description read from a file is written back as it was.
struct CTimelineAsRead
{
    std::vector<CTimelineTagDesc> m_tags;
    uint16_t m_headerFrames = 0;   // the frame count of the sprite's or the file's header
};

// What a sprite is (its symbol flag).
enum SpriteSymbolFlag : int32_t
{
    kSceneSprite = 0,
    kSymbolSprite = 1,   // a symbol or a class sprite
};

class KESTRAVA_EXPORT CSpriteDesc : public CCharacterDesc
{
public:
    CSpriteDesc() : CCharacterDesc(kSpriteCharacter) {}

    int IsSprite() const override { return 1; }
    int IsClassSprite() const override { return m_classFlag; }

    int32_t m_symbolFlag = kSceneSprite;
    // ActionScript text of the init actions: filled by FillActionTexts.
    CString m_initActionText;
    // Run at initialisation (#initclip and registration, or the class code).
    CActionBytes m_initActionBytes;
    int32_t m_initActionSize = 0;
    // Where a file ran the init actions: the frame of the main timeline
    // (0 or 1: before the first frame's tags) and their place among the
    // init actions of that frame (0: none kept; the writer's own order).
    int32_t m_initActionFrame = 0;
    int32_t m_initActionOrder = 0;
    int32_t m_classFlag = 0;       // 1 for an ActionScript 2 class sprite
    // How many of the layers' frames the timeline shows (-1: all of them);
    // the tags of the frames after them are written after the last
    // ShowFrame, as a file had them, and a sprite of none shows none.
    int32_t m_shownFrames = -1;
    // Lowest first; a mask layer comes directly before the layers it masks.
    std::vector<std::unique_ptr<CLayerDesc>> m_layers;
    CString m_name;
    // Filled by the reader; the writer writes these in place of the layers
    // (and, for the main timeline, of the sprites' init actions). Null for
    // a description built from a movie; whoever changes the layers of a
    // read description drops them.
    std::unique_ptr<CTimelineAsRead> m_asRead;
};

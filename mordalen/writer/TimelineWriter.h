#pragma once

// Turns the layers and frame records of a sprite into the control tags of a
// timeline: display-list changes between frames (place, move, replace,
// remove), masks by clip depth, frame labels, sounds, actions and frames.
//
// Each layer owns a band of depths as wide as its fullest frame record; the
// placements of a record take the band's depths lowest first. Placements
// that carry a depth (read from a file) keep it while those depths stack as
// the layers and placements do and every placement without one lies above
// them; the bands then lie above the highest such depth. Otherwise they
// take bands too. A placement marked as a replacement takes the place
// of the object at its depth in one tag. A record holds
// everything its layer shows until the layer's next record, and the layer
// shows nothing after its last frame.

#include "mordalen/CharacterDesc.h"
#include "mordalen/MatrixDesc.h"
#include "mordalen/SpriteDesc.h"
#include "mordalen/writer/SwfBuffer.h"

#include <memory>
#include <utility>
#include <vector>

class CSoundStreamWriter;
class CWriteProgress;

class CTimelineWriter
{
public:
    CTimelineWriter(const std::vector<std::unique_ptr<CCharacterDesc>>& dictionary, float frameRate,
                    CWriteProgress& progress);

    // Appends the sprite's frames to out and returns how many were written.
    // Whatever an earlier sprite left on the display list is removed first,
    // so scenes follow one another on one timeline.
    int WriteFrames(CSwfBuffer& out, const CSpriteDesc& sprite) { return WriteFrames(out, sprite, CountFrames(sprite)); }
    // The same, with the sprite's CountFrames already known.
    int WriteFrames(CSwfBuffer& out, const CSpriteDesc& sprite, int frameCount);

    // The most frames a timeline of a SWF file can have.
    static constexpr int kMaxFrames = 65535;

    // The number of frames WriteFrames will write for the sprite.
    static int CountFrames(const CSpriteDesc& sprite);

    // Init actions to write at the start of later frames of the timeline,
    // counted over every sprite WriteFrames writes: (frame, character id),
    // in the order they go.
    void SetLaterInitActions(std::vector<std::pair<int, int>> initActions) { m_laterInit = std::move(initActions); }
    // A DoInitAction tag of the sprite's init actions.
    static void WriteInitAction(CSwfBuffer& out, int characterId, const CSpriteDesc& sprite);

    // Writes the control tags that a reader kept, in their order; the
    // characters they name must be in the dictionary.
    void WriteTagsAsRead(CSwfBuffer& out, const CTimelineAsRead& timeline);

private:
    struct CSlot
    {
        const CPlaceDesc* m_place = nullptr;   // what the depth shows; null: nothing
    };
    struct CLayerBand
    {
        int m_baseDepth = 1;
        int m_span = 0;
        int m_clipDepth = 0;   // mask layers: the last depth they mask
        int m_lastFrame = 0;
        size_t m_nextRecord = 0;
        std::vector<int> m_shown;   // the depths its last record showed, lowest first
    };
    std::vector<const CSoundInfoDesc*> m_streamed;   // sounds that joined the stream

    void LayOutBands(const CSpriteDesc& sprite);
    // The highest of the placements' own depths, when they can be kept: they
    // rise with the layers and with the placements of each record, and no
    // placement without one lies below one. 0 when they cannot.
    static int KeptDepthsTop(const CSpriteDesc& sprite);
    void WriteFrameActions(CSwfBuffer& out, const CFrameDesc& record);
    void WriteDoAction(CSwfBuffer& out, const CActionBytes& bytes, int32_t size);
    // Joins the stream-sync sounds to the stream; those that cannot join
    // start as event sounds.
    void FindStreams(const CSpriteDesc& sprite, CSoundStreamWriter& streams);
    void StartSound(CSwfBuffer& out, const CSoundInfoDesc& sound);
    const CCharacterDesc& Character(int characterId, int kind, const char* what) const;
    // With `ordered`, the changes wait in m_frameChanges.
    void ShowRecord(CSwfBuffer& out, CLayerBand& band, const CFrameDesc* record, bool ordered);
    // Starts fetching what the records from next on will need.
    void FetchAhead(const std::vector<CFrameDesc>& frames, size_t next) const;
    void ChangeDepth(CSwfBuffer& out, int depth, const CPlaceDesc* place, int clipDepth);
    // A new object, a move of the one at the depth, or a replacement of its
    // character.
    enum class PlaceMode { New, Move, Replace };
    void Place(CSwfBuffer& out, int depth, const CPlaceDesc& place, int clipDepth, PlaceMode mode, bool resetXform);
    void Remove(CSwfBuffer& out, int depth);
    void PlaceAsRead(CSwfBuffer& out, const CTimelineTagDesc& tag);
    bool IsSpriteLike(int characterId) const;

    const std::vector<std::unique_ptr<CCharacterDesc>>& m_dictionary;
    float m_frameRate;
    CWriteProgress& m_progress;
    std::vector<CLayerBand> m_bands;
    std::vector<CSlot> m_slots;   // by depth − 1
    bool m_keepDepths = false;   // the sprite being written keeps its placements' depths
    std::vector<std::pair<int, int>> m_laterInit;
    size_t m_nextInit = 0;
    int m_framesWritten = 0;   // by the sprites written before
    std::vector<std::pair<int, const CPlaceDesc*>> m_changes;   // ShowRecord's depths, its storage reused
    // A frame whose placements keep the order a file gave them: its changes
    // (order, depth, placement or null, clip depth), written once all its
    // layers are shown.
    struct CChange
    {
        int m_order;
        int m_depth;
        const CPlaceDesc* m_place;
        int m_clipDepth;
    };
    std::vector<CChange> m_frameChanges;
    // The action blocks of the frame being written, by the changes they follow.
    std::vector<const CActionBlockDesc*> m_blocks;
    CSwfBuffer m_scratch;         // the body of the tag being written, its storage reused
};

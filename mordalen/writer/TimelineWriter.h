#pragma once

// Turns the layers and frame records of a sprite into the control tags of a
// timeline: display-list changes between frames (place, move, replace,
// remove), masks by clip depth, frame labels, sounds, actions and frames.
//
// Each layer owns a band of depths as wide as its fullest frame record; the
// placements of a record take the band's depths lowest first. A record holds
// everything its layer shows until the layer's next record, and the layer
// shows nothing after its last frame.

#include "mordalen/CharacterDesc.h"
#include "mordalen/MatrixDesc.h"
#include "mordalen/SpriteDesc.h"
#include "mordalen/writer/SwfBuffer.h"

#include <memory>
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
    int WriteFrames(CSwfBuffer& out, const CSpriteDesc& sprite);

    // The most frames a timeline of a SWF file can have.
    static constexpr int kMaxFrames = 65535;

    // The number of frames WriteFrames will write for the sprite.
    static int CountFrames(const CSpriteDesc& sprite);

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
    };
    std::vector<const CSoundInfoDesc*> m_streamed;   // sounds that joined the stream

    void LayOutBands(const CSpriteDesc& sprite);
    // Joins the stream-sync sounds to the stream; those that cannot join
    // start as event sounds.
    void FindStreams(const CSpriteDesc& sprite, CSoundStreamWriter& streams);
    void StartSound(CSwfBuffer& out, const CSoundInfoDesc& sound);
    const CCharacterDesc& Character(int characterId, int kind, const char* what) const;
    void ShowRecord(CSwfBuffer& out, const CLayerBand& band, const CFrameDesc* record);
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
    CSwfBuffer m_scratch;         // the body of the tag being written, its storage reused
};

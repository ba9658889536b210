#pragma once

// Which frames of a movie have elements that show each item (a shape, a
// text, a bitmap, a sound, a group or symbol timeline), so that the edits
// that must find every element showing one item look through those frames
// only, not through every element of a large movie. The index is read by
// one walk of the movie and kept while its structure stands (see
// StructureEpoch.h): the first reader after a change reads it again.

#include <cstddef>
#include <cstdint>
#include <vector>

class CFrameModel;
class CLayerModel;
class CMovieModel;
class CTimelineModel;

class CItemIndex
{
public:
    struct CFrameItems
    {
        CTimelineModel* timeline;
        const CLayerModel* layer;
        const CFrameModel* frame;
        // The items its elements show, as Key gives them, sorted, each once.
        std::vector<uint64_t> items;
    };

    static uint64_t Key(int kind, int id) { return uint64_t(uint32_t(kind)) << 32 | uint32_t(id); }

    // The frames whose elements show one of the items (keys sorted), in the
    // movie's order: timelines, their layers, each layer's frames.
    std::vector<const CFrameItems*> FramesShowing(const std::vector<uint64_t>& keys) const;

    // After a caller that took the index current pointed elements of these
    // frames at other items and changed nothing else it holds: reads the
    // frames again and takes the structure as it now stands.
    void Reread(std::vector<const CFrameModel*> frames);

private:
    friend CItemIndex& ItemIndexOf(const CMovieModel& movie);
    void Read(const CMovieModel& movie);

    const CMovieModel* m_movie = nullptr;
    uint64_t m_epoch = 0;
    bool m_read = false;
    std::vector<CFrameItems> m_frames;
};

// The index of the movie (one is kept, for the movie last asked about), read
// again when the structure moved since it was read.
CItemIndex& ItemIndexOf(const CMovieModel& movie);

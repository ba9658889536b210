#pragma once

// The one place where a layer clip of the frames clipboard is written onto a
// layer: the clip replaces the target frames record for record, and the
// frames after them show what they showed, unless a drag along its own rows
// released them.

#include <vector>

class CLayerFramesClip;
class CLayerModel;
class CMovieModel;
class CPasteMerger;
class CTimelineModel;

// Frames of layers that a drag along its own rows lets go: the frames it
// passes over and those the spans of the keyframes it moves covered. After
// the drag they belong to the keyframe before them, whatever they showed.
class CReleasedFrames
{
public:
    void Add(int layerId, int first, int last);
    bool Holds(int layerId, int frame) const;

private:
    struct CRange
    {
        int layerId, first, last;
    };
    std::vector<CRange> m_ranges;
};

// How the frames of a paste are written.
struct CClipWrite
{
    // The movie pasted into.
    const CMovieModel& movie;
    // Brings the clip's items into the movie.
    CPasteMerger& merger;
    // The timeline pasted into, whose labels a pasted label may not repeat.
    const CTimelineModel& timeline;
    // Moved frames bring their labels.
    bool fromMove = false;
    // The clip was copied from this movie: its elements' origins name
    // elements here.
    bool sameMovie = false;
    // The clip's first record is written as a keyframe.
    bool firstIsKey = true;
    // The frames that need not keep what they showed; null: none.
    const CReleasedFrames* released = nullptr;
};

// Frames first..last of the layer (those it has; it grows to first - 1 when
// shorter) are replaced by the clip's records: the clip's keyframes arrive
// whole, its in-between frames follow them, the first pasted frame is a
// keyframe with firstIsKey (the layer's first always is) and so is the last
// where the clip ends on a tween's in-between frame, each holding what it
// showed, so that the pasted frames move as the copied ones did. The frame
// after the range, where the paste changed what it shows, becomes a
// keyframe holding what it showed, unless the write released it. The
// layer's spans are built again.
void WriteLayerClip(CLayerModel& layer, const CLayerFramesClip& clip, int first, int last, const CClipWrite& write);

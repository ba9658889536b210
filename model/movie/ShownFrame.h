#pragma once

// What a plain frame shows, taken before an edit of the frames before it
// (a paste, a cut, moved frames), so that the frame goes on showing it: an
// edit of given frames changes no frame after them.

#include "model/movie/ElementInst.h"
#include "model/movie/ModelList.h"

#include <cstdint>

class CFrameModel;
class CLayerModel;
class CMovieModel;

class CShownFrame
{
public:
    // Record n of the layer; nothing is kept for a keyframe, which shows
    // its own content whatever comes before it, or for no record.
    CShownFrame(const CLayerModel& layer, int n);
    CShownFrame(const CShownFrame&) = delete;
    CShownFrame& operator=(const CShownFrame&) = delete;

    // After the edit, with the layer's spans built again: where the frame
    // shows something else now (the movie holds what its elements show), it becomes a keyframe holding what it showed
    // (in a tween, its in-between state, tweened on towards the next
    // keyframe), and the layer's spans are built again. Whether it did.
    bool Keep(CLayerModel& layer, const CMovieModel& movie);

private:
    CFrameModel* m_record = nullptr;
    CModelList<CElementInst> m_shown;
    uint8_t m_tweenState = 0;
};

/*
 * Turns each touched frame into a keyframe and has its layer's tweens rebuilt, by the open edit
 * scope or at once. KeepChangedElement hands over the single frame of its element, and does
 * nothing when the layer is not found.
 */
#include "editing/ChangedFrames.h"

#include "editing/EditScope.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"

#include <set>

void KeepChangedFrames(const std::vector<std::pair<CLayerModel*, int>>& frames)
{
    CEditScope* scope = CEditScope::Current();
    unsigned refresh = EditRefresh::None;
    std::set<std::pair<CLayerModel*, int>> done;
    for (const auto& frame : frames) {
        if (!done.insert(frame).second)
            continue;
        CLayerModel& layer = *frame.first;
        // A plain frame turned keyframe shows in the frame grid.
        if (const CFrameModel* record = layer.GetFrame(frame.second); !record || !record->IsKeyFrame())
            refresh |= EditRefresh::Timeline;
        // The grid test has to come before this call, which makes the frame a keyframe and so
        // hides the difference.
        layer.MakeKeyFrameAt(frame.second);
        if (scope)
            scope->RebuildTweens(layer);
        else
            layer.UpdateTweens();
    }
    if (scope && !frames.empty())
        scope->Changed(refresh);
}

void KeepChangedElement(const CElementInst& element)
{
    if (CLayerModel* layer = FindLayer(element.m_layerId))
        KeepChangedFrames({{layer, element.m_frameNumber}});
}

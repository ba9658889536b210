#include "editing/ChangedFrames.h"

#include "editing/EditScope.h"
#include "model/movie/LayerModel.h"

#include <set>

void KeepChangedFrames(const std::vector<std::pair<CLayerModel*, int>>& frames)
{
    std::set<std::pair<CLayerModel*, int>> done;
    for (const auto& frame : frames)
        if (done.insert(frame).second)
            frame.first->ConvertToKeyFrame(frame.second);
    CEditScope* scope = CEditScope::Current();
    if (scope && !frames.empty())
        scope->Changed();
}

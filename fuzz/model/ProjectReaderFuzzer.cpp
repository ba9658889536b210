// libFuzzer target: a project file read into a movie document from arbitrary
// bytes. Every input must end in a movie or an archive error, without a
// crash, a hang or a sanitizer report. A movie read must be safe to write
// where it opens: its edit path starts at a scene and holds each timeline
// once and no other scene, each group on it is opened through an element of
// the level before that shows it (or no element shows it at all), the
// current timeline is the path's end, and each frame's number is its place.

#include "fuzz/model/ProjectBytes.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/GroupOpening.h"
#include "model/movie/ItemIndex.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

bool ShownByNoElement(const CMovieModel& movie, const CTimelineModel& group)
{
    return ItemIndexOf(movie).FramesShowing({CItemIndex::Key(CElementRef::Group, group.m_id)}).empty();
}

bool PathOpensSafely(const CMovieModel& movie)
{
    const std::vector<CMovieModel::CEditPathLevel> path = movie.GetEditPathLevels();
    if (path.empty())
        return !movie.GetTimelineList(CTimelineModel::Scene)->GetHead() && !movie.GetCurrentTimeline();
    if (path.front().timeline->m_kind != CTimelineModel::Scene || movie.GetCurrentTimeline() != path.back().timeline)
        return false;
    std::set<const CTimelineModel*> seen{path.front().timeline};
    for (size_t i = 1; i < path.size(); ++i) {
        const CTimelineModel& level = *path[i].timeline;
        if (!seen.insert(&level).second || level.m_kind == CTimelineModel::Scene)
            return false;
        if (level.m_kind == CTimelineModel::Group && !ElementOpenedFrom(*path[i - 1].timeline, level, path[i].openedFrom)
            && !ShownByNoElement(movie, level))
            return false;
    }
    return true;
}

bool FramesNumberedByPlace(const CMovieModel& movie)
{
    return !movie.ForEachTimeline([](const CTimelineModel& timeline) {
        for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            int place = 0;
            for (const CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext())
                if (frame->m_number != ++place)
                    return true;
        }
        return false;
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The version messages are answered without showing anything.
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CUntitledDoc document;
    if (ReadProjectBytes(document, data, size)
        && (!PathOpensSafely(*document.GetMovie()) || !FramesNumberedByPlace(*document.GetMovie())))
        std::abort();
    return 0;
}

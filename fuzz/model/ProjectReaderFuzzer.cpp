// libFuzzer target: a project file read into a movie document from arbitrary
// bytes. Every input must end in a movie or an archive error, without a
// crash, a hang or a sanitizer report. A movie read must be safe to write
// where it opens: its edit path starts at a scene, each group on it is opened
// through an element that shows it (or no element shows it at all), and a
// current group is on the path.

#include "fuzz/model/ProjectBytes.h"
#include "model/movie/ElementInst.h"
#include "model/movie/GroupOpening.h"
#include "model/movie/ItemIndex.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool ShownByNoElement(const CMovieModel& movie, const CTimelineModel& group)
{
    return ItemIndexOf(movie).FramesShowing({CItemIndex::Key(CElementRef::Group, group.m_id)}).empty();
}

bool OpensSafely(const CMovieModel& movie)
{
    const std::vector<CMovieModel::CEditPathLevel> path = movie.GetEditPathLevels();
    if (!path.empty() && path.front().timeline->m_kind != CTimelineModel::Scene)
        return false;
    for (size_t i = 1; i < path.size(); ++i) {
        const CTimelineModel& level = *path[i].timeline;
        if (level.m_kind == CTimelineModel::Group && !ElementOpenedFrom(*path[i - 1].timeline, level, path[i].openedFrom)
            && !ShownByNoElement(movie, level))
            return false;
    }
    const CTimelineModel* current = movie.GetCurrentTimeline();
    return !current || current->m_kind != CTimelineModel::Group
        || std::any_of(path.begin(), path.end(),
                       [&](const CMovieModel::CEditPathLevel& level) { return level.timeline == current; });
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
    if (ReadProjectBytes(document, data, size) && !OpensSafely(*document.GetMovie()))
        std::abort();
    return 0;
}

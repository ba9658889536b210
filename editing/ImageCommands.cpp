#include "editing/ImageCommands.h"

#include "editing/EditingStrings.h"
#include "editing/ElementAdders.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <memory>

namespace {

// A symbol's content sits with its centre on the registration point.
constexpr double kRegistration = 2000.0;

} // namespace

int ImportBitmapFile(const char* path, const char* suffix)
{
    const CString file = CString(path) + suffix;
    CString error;
    std::unique_ptr<CBitmapItem> item = CreateBitmapItemFromFile(file, &error);
    if (!item) {
        AfxMessageBox((LoadResString(IDS_FAILED_TO_CREATE_IMAGE) + "\n\n" + error).GetString());
        return 0;
    }
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->AddBitmap(std::move(item)) : 0;
}

CTimelineModel* CreateClipFromImageFrames(const std::vector<CBitmapItem*>& items, CMovieModel& movie,
                                          const std::vector<int>& delays)
{
    CTimelineModel* clip = movie.NewTimeline(CTimelineModel::MovieClip, CString());
    CLayerModel* layer = clip ? clip->GetLayers().GetHead() : nullptr;
    if (!layer)
        return clip;
    // The clip is new, so its records are appended in order and numbered
    // and filled once at the end: a long animation costs its frames, not
    // their square.
    const double rate = movie.m_frameRate;
    for (size_t i = 0; i < items.size(); ++i) {
        CFrameModel* keyframe = i == 0 ? layer->GetFrame(1) : layer->AppendFrame(true);
        if (const CShapeModel* shape = CreateShapeFromBitmap(items[i], movie))
            keyframe->AddElement(NewShapeInstance(shape->m_id, kRegistration, kRegistration, kRegistration,
                                                  kRegistration));
        // A delay list shorter than the items (a file that gave no delay
        // for a frame) leaves the rest at the default.
        const int delay = i < delays.size() ? delays[i] : kDefaultFrameDelay;
        const int length = int(delay * rate * 0.01 + 0.5);
        for (int n = 1; n < length; ++n)
            layer->AppendFrame(false);
    }
    layer->RenumberFrames();
    layer->UpdateTweens();
    clip->BuildKeyframeDisplayLists();
    return clip;
}

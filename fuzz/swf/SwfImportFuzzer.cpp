// libFuzzer target: the whole SWF import on arbitrary bytes. What the reader
// accepts is converted into a fresh movie; every input must end without a
// crash, a hang or a sanitizer report, and no value that is not a number may
// reach the movie's placed elements.

#include "model/movie/MovieModel.h"
#include "model/document/Workspace.h"
#include "mordalen/reader/SwfMovieReader.h"
#include "platform/MessageBox.h"
#include "swf/import/SwfImporter.h"

#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

void CheckElements(const CMovieModel& movie)
{
    movie.ForEachTimeline([](const CTimelineModel& timeline) {
        for (const CLayerModel* l = timeline.GetLayers().GetHead(); l; l = l->GetNext())
            for (const CFrameModel* f = l->GetFrames().GetHead(); f; f = f->GetNext())
                for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                    for (double v : {e->m_scaleX, e->m_scaleY, e->m_a, e->m_b, e->m_c, e->m_d, e->m_translateX,
                                     e->m_translateY})
                        if (!std::isfinite(v))
                            std::abort();
        return false;
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    // Messages of the model (a full table, too many symbols) are answered at
    // once instead of waiting for a user.
    SetMessageBoxHandler([](const MessageBoxRequest& request) { return DefaultMessageBoxButton(request.type); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<CMovieDesc> description;
    if (ReadMovieBytes(data, size, nullptr, description) != kSwfReadOk)
        return 0;
    CMovieModel movie;
    GetWorkspace().AddMovieWithScene(&movie);
    {
        CSwfImporter importer(&movie, CString(), nullptr);
        importer.SetDescription(std::move(description));
        importer.ConvertToMovie();
        importer.HasClassScripts();
        CheckElements(movie);
    }
    GetWorkspace().RemoveMovie(&movie);
    return 0;
}

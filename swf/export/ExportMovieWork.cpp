#include "swf/export/ExportMovieWork.h"

#include "mordalen/Mordalen.h"
#include "swf/export/CompilerReports.h"
#include "swf/export/MovieBuilder.h"

CExportMovieWork::CExportMovieWork(CEvent* startEvent, CMovieModel* movie, const CString& outputPath, int secondFlag,
                                   int omitTrace, CTimelineModel* scene)
    : CProgressWork(nullptr, startEvent, 0, 200, TRUE), m_movie(movie), m_outputPath(outputPath),
      m_secondFlag(secondFlag), m_omitTrace(omitTrace), m_oneScene(scene ? 1 : 0), m_scene(scene)
{
}

void CExportMovieWork::Report(int, void* report)
{
    CCompilerReports::Post(std::unique_ptr<CCompilerReport>(static_cast<CCompilerReport*>(report)));
}

void ExportMovieThreadProc(CExportMovieWork& work)
{
    int result = 0;
    bool cancelled = false;
    // The builder, its description and its sound objects are gone before
    // the work's end is posted: the work's owner may free it then.
    try {
        CMovieBuilder builder(work.m_movie, &work);
        if (work.m_oneScene)
            builder.BuildScene(work.m_scene);
        else
            builder.BuildMovie();
        result = builder.WriteSwf(work.m_outputPath.GetString());
        if (result != 1)
            work.m_writeError = GetLastMovieFileError();
    } catch (const CWorkCancel&) {
        cancelled = true;
    }
    if (cancelled) {
        if (!work.HasEnded())
            work.Cancel();
        throw CWorkCancel();
    }
    if (result == 1) {
        work.Done();
        return;
    }
    work.SetText(work.m_writeError);
    work.Fail();
}

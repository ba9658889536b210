#include "swf/ui/ExportMovie.h"

#include "platform/Document.h"
#include "platform/Messages.h"
#include "platform/ui/WorkStarter.h"
#include "swf/export/CompilerReports.h"
#include "swf/export/ExportMovieWork.h"

BOOL ExportMovie(CMovieModel* movie, const char* path, CTimelineModel* scene, int secondFlag, int omitTrace)
{
    // The messages of an earlier export are no longer the movie's.
    CCompilerReports::TakeAll();
    CWorkStarter starter;
    CExportMovieWork work(starter.GetStartEvent(), movie, path, secondFlag, omitTrace, scene);
    // The compiler finds includes beside the movie's own file.
    if (const CDocument* document = GetActiveDocument())
        work.m_documentPath = document->GetPathName();
    const bool written = starter.Run(IDS_EXPORT_MOVIE, work, [](CProgressWork& w) {
        ExportMovieThreadProc(static_cast<CExportMovieWork&>(w));
    });
    if (!work.m_writeError.IsEmpty())
        ShowStringMessage(MB_ICONEXCLAMATION | MB_OK, IDS_EXPORT_WRITE_FAILED, path, work.m_writeError.GetString());
    return written ? TRUE : FALSE;
}

#pragma once

// The export's background work: what to export and where, the compiler's
// flags, and how the job ended. ExportMovieThreadProc is its job: it builds
// the movie, writes the file and ends the work; the builder is gone before
// the work's end is posted, so that nothing touches the work afterwards.

#include "platform/ProgressWork.h"
#include "platform/String.h"

class CMovieModel;
class CTimelineModel;

class CExportMovieWork : public CProgressWork
{
public:
    CExportMovieWork(CEvent* startEvent, CMovieModel* movie, const CString& outputPath, int secondFlag,
                     int omitTrace, CTimelineModel* scene);

    // Hands a compiler report (a heap CCompilerReport, taken over) to the
    // compiler pane's receiver.
    void Report(int result, void* report) override;

    CMovieModel* m_movie;
    CString m_outputPath;
    // The active movie document's path, handed to the compiler.
    CString m_documentPath;
    int m_secondFlag;
    int m_omitTrace;
    int m_oneScene;
    CTimelineModel* m_scene;
    // Why the file could not be written; empty when it was, or the job did
    // not get so far.
    CString m_writeError;
};

void ExportMovieThreadProc(CExportMovieWork& work);

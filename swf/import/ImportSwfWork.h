#pragma once

// The "Import SWF" work: its record and the job its thread runs. The entry
// that shows the progress dialog and asks for the class folder belongs to
// the user interface (ImportSwf in the application).

#include "platform/ProgressWork.h"
#include "platform/String.h"

#include <memory>

class CMovieModel;
class CSwfImporter;

class CImportSwfWork : public CProgressWork
{
public:
    static constexpr int RangeEnd = 2000;

    CImportSwfWork(QObject* dialog, CEvent* startEvent, int rangeStart, int rangeEnd, BOOL running,
                   CMovieModel* movie, const CString& path);
    ~CImportSwfWork() override;

    CMovieModel* GetMovie() const { return m_movie; }
    CString GetPath() const { return m_path; }
    // The work keeps the importer that its thread made until the caller has
    // asked it for class files.
    void SetImporter(std::unique_ptr<CSwfImporter> importer);
    CSwfImporter* GetImporter() const { return m_importer.get(); }

private:
    CMovieModel* m_movie;
    CString m_path;
    std::unique_ptr<CSwfImporter> m_importer;
};

// The job: reads the file and converts it into the work's movie, which is
// current on the job's thread only; ends the work with Done, or with Cancel
// when the file could not be read.
void ImportSwfThreadProc(CProgressWork& work);

#include "swf/import/ImportSwfWork.h"

#include "model/document/ThreadMovie.h"
#include "swf/import/SwfImporter.h"

CImportSwfWork::CImportSwfWork(QObject* dialog, CEvent* startEvent, int rangeStart, int rangeEnd, BOOL running,
                               CMovieModel* movie, const CString& path)
    : CProgressWork(dialog, startEvent, rangeStart, rangeEnd, running), m_movie(movie), m_path(path)
{
}

CImportSwfWork::~CImportSwfWork() = default;

void CImportSwfWork::SetImporter(std::unique_ptr<CSwfImporter> importer)
{
    m_importer = std::move(importer);
}

void ImportSwfThreadProc(CProgressWork& work)
{
    auto& swfWork = static_cast<CImportSwfWork&>(work);
    // The movie being filled is current on this thread alone.
    const CThreadMovieScope own(swfWork.GetMovie());
    swfWork.SetImporter(std::make_unique<CSwfImporter>(&swfWork));
    CSwfImporter& importer = *swfWork.GetImporter();
    if (importer.ReadSwf() && importer.ConvertToMovie())
        work.Done();
    else
        work.Cancel();
}

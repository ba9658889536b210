#include "model/document/HistoryFile.h"

#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "veltharn/Veltharn.h"

#include <cstdio>

namespace {

// Snapshots run to megabytes: few large writes instead of one per 4 KB.
constexpr unsigned ArchiveBufferBytes = 1u << 20;
constexpr int CaptionChars = 250;

void Report(UINT textId, const char* reason)
{
    AfxMessageBox(FormatResString(textId, reason).GetString(), MB_ICONEXCLAMATION);
}

} // namespace

CHistoryFile::CHistoryFile(int captionId, CMovieModel* movie)
{
    SetCaption(captionId, movie);
}

CHistoryFile::~CHistoryFile()
{
    DeleteFile();
}

CString CHistoryFile::GetFolder()
{
    const CString temporary = GetTempDir();
    return temporary.IsEmpty() ? CString() : temporary + "Kestrava";
}

bool CHistoryFile::SetCaption(int captionId, CMovieModel* movie)
{
    char buffer[CaptionChars + 1] = {};
    LoadUndoCaption(captionId, buffer, CaptionChars);
    m_caption = buffer;
    return Save(movie);
}

bool CHistoryFile::Save(CMovieModel* movie)
{
    DeleteFile();
    const CString folder = GetFolder();
    if (folder.IsEmpty() || !EnsureDirectory(folder.GetString()))
        return false;
    // Created exclusively, so that no name planted in the folder is followed.
    const CString path = CreateUniqueTempFile(folder.GetString(), "~Movie", "kvp");
    try {
        if (path.IsEmpty())
            throw CFileException(CFileException::genericException, 0, folder);
        CFile file(path.GetString(), CFile::modeWrite);
        CArchive ar(&file, CArchive::store, ArchiveBufferBytes);
        movie->Serialize(ar, DataVersion);
        ar.Close();
        file.Close();
    } catch (const CException& error) {
        if (!path.IsEmpty())
            std::remove(path.GetString());
        Report(IDS_UNDO_STEP_NOT_SAVED, error.what());
        return false;
    }
    m_path = path;
    return true;
}

bool CHistoryFile::Restore(CMovieModel* movie) const
{
    try {
        if (m_path.IsEmpty())
            throw CFileException(CFileException::fileNotFound);
        CFile file(m_path.GetString(), CFile::modeRead);
        CArchive ar(&file, CArchive::load, ArchiveBufferBytes);
        movie->Serialize(ar, DataVersion);
        ar.Close();
    } catch (const CException& error) {
        Report(IDS_UNDO_STEP_NOT_RESTORED, error.what());
        return false;
    }
    return true;
}

void CHistoryFile::DeleteFile()
{
    if (!m_path.IsEmpty())
        std::remove(m_path.GetString());
    m_path.Empty();
}

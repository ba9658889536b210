/*
 * Writes the movie to a temporary file for each undo step and reads it back on request. All
 * snapshots of a session share one folder, recorded together with its lock in a single
 * mutex-guarded object; at a later start, a lock that can be taken marks a folder as left behind.
 * Save fills m_path only after a complete write, and Read and IsWhole take an empty path as no
 * snapshot. The session folder can go only after the snapshots in it have deleted their files.
 */
#include "model/document/HistoryFile.h"

#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ProcessLock.h"
#include "platform/StringTable.h"
#include "veltharn/Veltharn.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <new>
#include <mutex>

namespace {

// The caption buffer is one character longer and starts zeroed, so a caption of the full 250
// characters still ends in a terminator.
constexpr int CaptionChars = 250;

void Report(UINT textId, const char* reason)
{
    AfxMessageBox(FormatResString(textId, reason).GetString(), MB_ICONEXCLAMATION);
}

// The folder that holds the session folders, inside the temporary folder.
CString SnapshotRoot()
{
    const CString temporary = GetTempDir();
    return temporary.IsEmpty() ? CString() : temporary + "Kestrava";
}

QString LockPathOf(const QString& sessionFolder)
{
    return sessionFolder + QStringLiteral(".lock");
}

std::unique_ptr<CProcessLock> MakeSessionLock(const QString& sessionFolder)
{
    return std::make_unique<CProcessLock>(LockPathOf(sessionFolder));
}

// This session's snapshot folder, with the lock beside it that marks the
// session as running for as long as the process lives. Made again when the
// temporary folder changes.
struct SessionFolder
{
    // Held for every access to the three members below.
    std::mutex mutex;
    // The root that folder was made for; when the temporary folder changes, the two differ and a
    // new session folder is chosen.
    CString root;
    CString folder;
    std::unique_ptr<CProcessLock> lock;
};

SessionFolder& Session()
{
    static SessionFolder session;
    return session;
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
    const CString root = SnapshotRoot();
    if (root.IsEmpty())
        return CString();
    SessionFolder& session = Session();
    std::lock_guard<std::mutex> guard(session.mutex);
    // Both conditions matter: root is stored before the folder is chosen, so after a failure the
    // roots match while folder is empty, and the next call tries again.
    if (session.root == root && !session.folder.IsEmpty())
        return session.folder;
    session.lock.reset();
    // Cleared before anything can fail, so an early return never leaves the folder of another root
    // in the record.
    session.folder.Empty();
    session.root = root;
    if (!EnsureDirectory(root.GetString()))
        return CString();
    // Locked before the folder exists, so that a start-up clean-up never
    // takes the folder of a session that is just beginning.
    for (int attempt = 0; attempt < 100 && session.folder.IsEmpty(); ++attempt) {
        // Process 4711 with random value 0x1a2b gives "4711-00001a2b" under the root. The random
        // part tells sessions apart when the system hands out a process id again.
        const QString name = QStringLiteral("%1/%2-%3")
                                 .arg(root.ToQString())
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        auto lock = MakeSessionLock(name);
        // A name that exists or whose lock cannot be taken is dropped and a new one drawn. After
        // 100 failures the folder stays empty and Save returns false. The folder itself is not
        // created here but by Save.
        if (QFileInfo::exists(name) || lock->TryLock() != CProcessLock::Result::Locked)
            continue;
        session.lock = std::move(lock);
        session.folder = CString::FromQString(name);
    }
    return session.folder;
}

void CHistoryFile::RemoveFoldersOfEndedSessions()
{
    const CString root = SnapshotRoot();
    if (root.IsEmpty())
        return;
    const QDir folder(root.ToQString());
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString sessionFolder = entry.absoluteFilePath();
        // A free lock, or none, is a session that no longer runs.
        std::unique_ptr<CProcessLock> lock = MakeSessionLock(sessionFolder);
        if (lock->TryLock() != CProcessLock::Result::Locked)
            continue;
        // The lock stays held until the folder is gone, so no other process can take it during the
        // removal.
        QDir(sessionFolder).removeRecursively();
        lock->Unlock();
    }
}

void CHistoryFile::RemoveSessionFolder()
{
    SessionFolder& session = Session();
    std::lock_guard<std::mutex> guard(session.mutex);
    if (session.folder.IsEmpty())
        return;
    const QString folder = session.folder.ToQString();
    // Plain rmdir removes only an empty folder, so a remaining snapshot file makes it fail and
    // keeps folder and lock. A folder that was never created is no obstacle to clearing the
    // record.
    if (QFileInfo::exists(folder) && !QDir().rmdir(folder))
        return;
    session.lock.reset();
    session.folder.Empty();
    session.root.Empty();
}

CString CHistoryFile::CaptionText(int captionId)
{
    char buffer[CaptionChars + 1] = {};
    LoadUndoCaption(captionId, buffer, CaptionChars);
    return buffer;
}

bool CHistoryFile::SetCaption(int captionId, CMovieModel* movie)
{
    m_caption = CaptionText(captionId);
    // The caption is already replaced at this point and stays so even when the write fails.
    return Save(movie);
}

bool CHistoryFile::Save(CMovieModel* movie)
{
    // The old file goes first, so a failed write leaves no snapshot instead of an older movie
    // under the new caption.
    DeleteFile();
    const CString folder = GetFolder();
    if (folder.IsEmpty() || !EnsureDirectory(folder.GetString()))
        return false;
    // Created exclusively, so that no name planted in the folder is followed.
    const CString path = CreateUniqueTempFile(folder.GetString(), "~Movie", "kvp");
    try {
        // Thrown inside the try block so that a missing path is reported by the same handler as a
        // failed write.
        if (path.IsEmpty())
            throw CFileException(CFileException::genericException, 0, folder);
        CFile file(path.GetString(), CFile::modeWrite);
        CArchive ar(&file, CArchive::store, BufferBytes);
        movie->Serialize(ar, DataVersion);
        ar.Close();
        // Read only after the archive is closed, which flushes its buffer; an earlier length could
        // fall short and IsWhole would later reject a good file.
        m_bytes = file.GetLength();
        file.Close();
    } catch (const CException& error) {
        // m_path is not set yet, so DeleteFile would not find this partial file.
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
    CString error;
    if (Read(movie, error))
        return true;
    ReportNotRestored(error);
    return false;
}

bool CHistoryFile::Read(CMovieModel* movie, CString& error) const
{
    try {
        if (m_path.IsEmpty())
            throw CFileException(CFileException::fileNotFound);
        CFile file(m_path.GetString(), CFile::modeRead);
        CArchive ar(&file, CArchive::load, BufferBytes);
        // Must use the same data version as Save. An error part-way leaves whatever was read so
        // far in movie, so the caller has to discard it on false.
        movie->Serialize(ar, DataVersion);
        ar.Close();
    } catch (const CException& exception) {
        error = exception.what();
        return false;
    } catch (const std::bad_alloc& exception) {
        // A movie larger than memory leaves the one in place.
        error = exception.what();
        return false;
    }
    return true;
}

void CHistoryFile::ReportNotRestored(const CString& reason)
{
    Report(IDS_UNDO_STEP_NOT_RESTORED, reason.GetString());
}

bool CHistoryFile::IsWhole() const
{
    struct stat info {};
    return !m_path.IsEmpty() && ::stat(m_path.GetString(), &info) == 0 && S_ISREG(info.st_mode)
        && static_cast<uint64_t>(info.st_size) == m_bytes;
}

void CHistoryFile::DeleteFile()
{
    if (!m_path.IsEmpty())
        std::remove(m_path.GetString());
    // An empty path makes a repeated call harmless, as when the destructor runs after a failed
    // Save.
    m_path.Empty();
}

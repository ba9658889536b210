#pragma once

// One undo snapshot of a movie: the caption of the step that produced it and
// a file in the program's private temporary folder that holds the movie body
// as it was after that step.

#include "model/document/ProjectHeader.h"
#include "platform/String.h"

#include <cstdint>

class CMovieModel;

class CHistoryFile
{
public:
    // Takes the caption and writes the movie at once; a failed write is
    // reported and leaves the snapshot without a file.
    CHistoryFile(int captionId, CMovieModel* movie);
    // Deletes the snapshot's file.
    ~CHistoryFile();
    CHistoryFile(const CHistoryFile&) = delete;
    CHistoryFile& operator=(const CHistoryFile&) = delete;

    bool SetCaption(int captionId, CMovieModel* movie);
    // The caption a step of this caption id takes.
    static CString CaptionText(int captionId);
    bool Save(CMovieModel* movie);
    // Reads the snapshot into movie, which must be empty; a failure is
    // reported and answers false.
    bool Restore(CMovieModel* movie) const;
    // The same, leaving the report to the caller: the reason goes to error.
    bool Read(CMovieModel* movie, CString& error) const;
    static void ReportNotRestored(const CString& reason);
    // The file is there with all the bytes written to it, so that reading it
    // fails only on bytes changed behind the program's back or on memory.
    bool IsWhole() const;

    const CString& GetCaption() const { return m_caption; }
    // Empty while no write succeeded.
    const CString& GetPath() const { return m_path; }

    // The data version of the movie body in a snapshot.
    static constexpr int DataVersion = ProjectDataVersion;
    // Snapshots run to megabytes: few large writes instead of one per 4 KB.
    static constexpr unsigned BufferBytes = 1u << 20;
    // This session's folder of snapshots: a folder of its own inside
    // "Kestrava" in the temporary folder, marked by a lock beside it that the
    // process holds while it runs.
    static CString GetFolder();
    // Removes the snapshot folders of sessions that no longer run (killed or
    // crashed); called at start-up.
    static void RemoveFoldersOfEndedSessions();
    // At the end of the session: removes its folder and lock once no
    // snapshot is left in it (a snapshot still held keeps both).
    static void RemoveSessionFolder();

private:
    void DeleteFile();

    CString m_caption;
    CString m_path;
    uint64_t m_bytes = 0;
};

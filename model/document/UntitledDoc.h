#pragma once

// The document of a movie project: owns one movie and its undo history,
// reads and writes the project file and takes part in the document cycle.

#include "platform/Document.h"

#include <functional>
#include <memory>
#include <vector>

class CHistoryFile;
class CMovieModel;

class CUntitledDoc : public CDocument
{
public:
    // What the windows above the document do at its save prompt and close
    // (end in-place stage editing; disable the panes and empty the library).
    struct ShellHooks
    {
        std::function<void(CUntitledDoc&)> endStageEdit;
        std::function<void(CUntitledDoc&)> documentClosing;
    };
    static void SetShellHooks(ShellHooks hooks);

    // The undo option is read here, once for the document's life.
    CUntitledDoc();
    ~CUntitledDoc() override;

    bool OnNewDocument() override;
    void OnCloseDocument() override;
    bool SaveModified() override;
    void Serialize(CArchive& ar) override;

    CMovieModel* GetMovie() const { return m_movie; }
    // Replaces the movie pointer; the old movie is not deleted.
    void SetMovie(CMovieModel* movie) { m_movie = movie; }

    // Marks the document modified and, with undo on, records a snapshot of
    // the movie as the newest step (dropping redo steps and, beyond 101
    // snapshots, the oldest). Returns 1.
    int AddHistory(int captionId);
    // Writes the movie over the newest step's snapshot, so that a repeated
    // action (a run of nudges) stays one step. Marks the document modified;
    // 0 when there is no step to merge into.
    int MergeIntoLastHistory();
    // Changes with every step recorded, merged, undone, redone or dropped,
    // and is never the same in two documents, so that a caller can tell
    // whether the newest step is still the one it recorded.
    unsigned long long GetHistorySerial() const { return m_historySerial; }
    // Go n steps back or forward. A failed read leaves the movie as it was
    // (read back from the present step's snapshot when the old movie had
    // already gone) and the history index unchanged. False also when n steps
    // are not there.
    bool Undo(unsigned n);
    bool Redo(unsigned n);
    bool CanUndo() const;
    bool CanRedo() const;
    void ResetHistory();
    bool DeleteHistoryFrom(unsigned start);
    void DeleteRedoHistory() { DeleteHistoryFrom(m_historyIndex + 1); }
    unsigned GetHistoryIndex() const { return m_historyIndex; }
    const std::vector<std::unique_ptr<CHistoryFile>>& GetHistory() const { return m_history; }
    bool IsUndoEnabled() const { return m_undoEnabled; }

    // The most snapshots a document holds: the present state and 100 steps.
    static constexpr size_t MaxSnapshots = 101;

private:
    bool MoveInHistory(unsigned index);
    // Puts movie in the document's place, deleting the one there.
    void TakeMovie(CMovieModel* movie);

    CMovieModel* m_movie;
    std::vector<std::unique_ptr<CHistoryFile>> m_history;
    unsigned m_historyIndex = 0;
    unsigned long long m_historySerial;
    bool m_undoEnabled;
};

// Records an undo step on the active document when it is a movie document;
// 0 and nothing recorded otherwise.
int AddHistoryToActiveDocument(int captionId);

// The movie document that owns the movie; null for none.
CUntitledDoc* FindMovieDocument(const CMovieModel* movie);
// The road of every undo step (the default history recorder): the step is
// recorded on the document of the movie that changed, the workspace's current
// movie, and marks that document modified, whatever document is active (a
// pane may change the current movie while a script document is active, and
// the step must not be lost). 0 when the current movie belongs to no document.
int AddHistoryToMovieDocument(int captionId);

#include "model/document/UntitledDoc.h"

#include "model/document/HistoryFile.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "model/document/OptionAccessors.h"
#include "model/document/ProjectHeader.h"
#include "model/document/Workspace.h"
#include "platform/Archive.h"

#include <QCoreApplication>

#include <malloc.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// A path read into a group that no free timeline id could make the opened
// element's own ends before that group, as opening it is refused: every
// write inside would reach all the elements that show it.
void EndPathBeforeRefusedGroup(CMovieModel& movie)
{
    const std::vector<CMovieModel::CEditPathLevel> levels = movie.GetEditPathLevels();
    if (levels.size() < 2)
        return;
    CTimelineModel* const current = movie.GetCurrentTimeline();
    std::vector<CMovieModel::CEditPathLevel> kept{levels.front()};
    for (size_t i = 1; i < levels.size(); ++i) {
        movie.SetEditPathLevels(kept);
        movie.SetCurrentTimeline(kept.back().timeline);
        if (!CanOwnGroupToOpen(movie, *levels[i].timeline, levels[i].openedFrom))
            return;
        kept.push_back(levels[i]);
    }
    movie.SetEditPathLevels(levels);
    movie.SetCurrentTimeline(current);
}

// Documents are made and undone on the interface thread only.
unsigned long long NextHistorySerial()
{
    static unsigned long long serial = 0;
    return ++serial;
}

// An undo step frees a whole movie and reads another (or reads one beside
// the old and then frees that). When a freed movie lies at the top of the heap, glibc would give
// its pages back to the kernel at once and the next step would fault every
// one of them in again: for a large movie that costs more than reading the
// snapshot. Freed memory up to this much stays in the process instead; the
// threshold for blocks that get pages of their own is fixed at glibc's own
// upper bound, since setting one turns off its adjustment of the other.
void KeepFreedHeapForUndo()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
    });
}

// Every movie document alive, so that a step reaches the document of the
// movie that changed. UI thread only, like the documents.
std::vector<CUntitledDoc*>& LiveDocuments()
{
    static std::vector<CUntitledDoc*> documents;
    return documents;
}

// The views still show the movie just freed until the caller refreshes them
// after the step: a message box, whose event loop paints them, waits until
// then.
void ReportAfterRefresh(const CString& error)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        CHistoryFile::ReportNotRestored(error);
        return;
    }
    QMetaObject::invokeMethod(application, [error] { CHistoryFile::ReportNotRestored(error); }, Qt::QueuedConnection);
}

// What the timeline views show of each timeline (scroll position, cell
// width, selected rows and frames) is not part of a step: a move in the
// history takes it from the movie the document holds and, on leaving its
// scope, puts it back on each timeline of the movie the document then
// holds. The selection stays only while the rows stand for the same layers.
class CKeptLayouts
{
public:
    explicit CKeptLayouts(CMovieModel* const& movie) : m_movie(movie)
    {
        movie->ForEachTimeline([this](const CTimelineModel& timeline) {
            Kept kept{timeline.m_kind, timeline.m_id, LayerIds(timeline), std::make_unique<CTimelineLayout>()};
            kept.layout->Copy(timeline.GetLayout());
            m_kept.push_back(std::move(kept));
            return false;
        });
    }
    CKeptLayouts(const CKeptLayouts&) = delete;
    CKeptLayouts& operator=(const CKeptLayouts&) = delete;

    ~CKeptLayouts()
    {
        for (const Kept& kept : m_kept) {
            CTimelineModel* timeline = m_movie->FindTimeline(kept.kind, kept.id);
            if (!timeline)
                continue;
            CTimelineLayout& layout = timeline->GetLayout();
            layout.Copy(*kept.layout);
            if (LayerIds(*timeline) != kept.layerIds) {
                layout.ClearRowSelection(true);
                layout.ClearFrameSelection();
                layout.m_selectionRect = layout.m_lastSelectionRect = CCellRect{};
                if (layout.m_firstVisibleRow > timeline->GetLayers().GetCount())
                    layout.m_firstVisibleRow = 1;
            }
            layout.Rebuild(timeline);
        }
    }

private:
    struct Kept
    {
        int kind;
        int id;
        std::vector<int> layerIds;
        std::unique_ptr<CTimelineLayout> layout;
    };

    static std::vector<int> LayerIds(const CTimelineModel& timeline)
    {
        std::vector<int> ids;
        for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
            ids.push_back(layer->m_id);
        return ids;
    }

    CMovieModel* const& m_movie;
    std::vector<Kept> m_kept;
};

CUntitledDoc::ShellHooks& Hooks()
{
    static CUntitledDoc::ShellHooks hooks;
    return hooks;
}

} // namespace

void CUntitledDoc::SetShellHooks(ShellHooks hooks)
{
    Hooks() = std::move(hooks);
}

CUntitledDoc::CUntitledDoc()
    : m_movie(new CMovieModel), m_historySerial(NextHistorySerial()), m_undoEnabled(GetOptionEnableUndoRedo())
{
    m_movie->m_showFrameLabels = GetOptionShowFrameLabels();
    KeepFreedHeapForUndo();
    LiveDocuments().push_back(this);
}

CUntitledDoc::~CUntitledDoc()
{
    std::erase(LiveDocuments(), this);
    m_history.clear();
    GetWorkspace().RemoveMovie(m_movie);
    delete m_movie;
}

bool CUntitledDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    m_movie->SetSwfVersion(GetOptionDefaultSwfVersion());
    // The movie is named after the document: "Movie 1", "Movie 2", ...
    m_movie->m_name = GetTitle();
    GetWorkspace().AddMovieWithScene(m_movie);
    ResetHistory();
    return true;
}

void CUntitledDoc::OnCloseDocument()
{
    if (Hooks().documentClosing)
        Hooks().documentClosing(*this);
    CDocument::OnCloseDocument();
}

bool CUntitledDoc::SaveModified()
{
    // Text being typed on the stage reaches the movie before the prompt.
    if (Hooks().endStageEdit)
        Hooks().endStageEdit(*this);
    return CDocument::SaveModified();
}

void CUntitledDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteProjectHeader(ar);
        m_movie->Serialize(ar, ProjectDataVersion);
        return;
    }
    const int dataVersion = ReadProjectHeader(ar);
    m_movie->Serialize(ar, dataVersion);
    EndPathBeforeRefusedGroup(*m_movie);
    m_movie->ForEachTimeline([](CTimelineModel& timeline) {
        timeline.m_viewFromFile = timeline.m_viewSet;
        return false;
    });
    GetWorkspace().AddMovie(m_movie);
}

int CUntitledDoc::AddHistory(int captionId)
{
    SetModifiedFlag();
    if (!m_undoEnabled)
        return 1;
    DeleteRedoHistory();
    if (m_history.size() >= MaxSnapshots)
        m_history.erase(m_history.begin());
    m_history.push_back(std::make_unique<CHistoryFile>(captionId, m_movie));
    m_historyIndex = static_cast<unsigned>(m_history.size() - 1);
    m_historySerial = NextHistorySerial();
    return 1;
}

int CUntitledDoc::MergeIntoLastHistory()
{
    if (m_undoEnabled && (m_history.size() < 2 || m_historyIndex + 1 != m_history.size()))
        return 0;
    SetModifiedFlag();
    if (m_undoEnabled)
        m_history.back()->Save(m_movie);
    m_historySerial = NextHistorySerial();
    return 1;
}

bool CUntitledDoc::Undo(unsigned n)
{
    return n > 0 && n <= m_historyIndex && MoveInHistory(m_historyIndex - n);
}

bool CUntitledDoc::Redo(unsigned n)
{
    return n > 0 && m_historyIndex + static_cast<size_t>(n) < m_history.size() && MoveInHistory(m_historyIndex + n);
}

bool CUntitledDoc::MoveInHistory(unsigned index)
{
    // The timelines' view state outlives the move, whichever way it ends.
    const CKeptLayouts layouts(m_movie);
    m_historySerial = NextHistorySerial();
    const CHistoryFile& target = *m_history[index];
    const CHistoryFile& present = *m_history[m_historyIndex];
    if (!target.IsWhole() || !present.IsWhole()) {
        // Read beside the movie, which stays should the read fail.
        auto restored = std::make_unique<CMovieModel>();
        if (!target.Restore(restored.get()))
            return false;
        TakeMovie(restored.release());
        m_historyIndex = index;
        return true;
    }
    // The movie goes first, so that the read reuses its memory while it is
    // warm and two movies are never held at once. The present state stays
    // in its own snapshot, whole like the one read, to come back from
    // should the read fail.
    TakeMovie(new CMovieModel);
    CString error;
    if (target.Read(m_movie, error)) {
        m_historyIndex = index;
        return true;
    }
    TakeMovie(new CMovieModel);
    ReportAfterRefresh(error);
    if (!present.Read(m_movie, error))
        ReportAfterRefresh(error);
    return false;
}

void CUntitledDoc::TakeMovie(CMovieModel* movie)
{
    CWorkspace& workspace = GetWorkspace();
    const bool wasCurrent = workspace.GetCurrentMovie() == m_movie;
    // The new movie is the same movie to the rest of the program: it keeps
    // the open-movie place and number, stays current and remains the
    // clipboard's source.
    workspace.RetargetClipSource(m_movie, movie);
    // The label setting is the document's, not the restored file's.
    movie->m_showFrameLabels = m_movie->m_showFrameLabels;
    if (!workspace.ReplaceMovie(m_movie, movie, true))
        delete m_movie;
    m_movie = movie;
    if (wasCurrent)
        workspace.SetCurrentMovie(movie);
}

bool CUntitledDoc::CanUndo() const
{
    return m_history.size() >= 2 && m_historyIndex > 0;
}

bool CUntitledDoc::CanRedo() const
{
    return m_history.size() >= 2 && m_historyIndex + 1 < m_history.size();
}

void CUntitledDoc::ResetHistory()
{
    if (!m_undoEnabled)
        return;
    m_history.clear();
    m_history.push_back(std::make_unique<CHistoryFile>(0, m_movie));
    m_historyIndex = 0;
    m_historySerial = NextHistorySerial();
}

bool CUntitledDoc::DeleteHistoryFrom(unsigned start)
{
    if (start >= m_history.size())
        return false;
    m_history.erase(m_history.begin() + start, m_history.end());
    m_historySerial = NextHistorySerial();
    return true;
}

int AddHistoryToActiveDocument(int captionId)
{
    auto* document = dynamic_cast<CUntitledDoc*>(GetActiveDocument());
    return document ? document->AddHistory(captionId) : 0;
}

CUntitledDoc* FindMovieDocument(const CMovieModel* movie)
{
    if (!movie)
        return nullptr;
    const auto& documents = LiveDocuments();
    auto found = std::find_if(documents.begin(), documents.end(),
                              [movie](const CUntitledDoc* document) { return document->GetMovie() == movie; });
    return found == documents.end() ? nullptr : *found;
}

int AddHistoryToMovieDocument(int captionId)
{
    CUntitledDoc* document = FindMovieDocument(GetWorkspace().GetCurrentMovie());
    return document ? document->AddHistory(captionId) : 0;
}

/*
 * Keeps the editing state shared by the whole program: the open movies, the current one, the
 * clipboards, and the tool, line and fill settings. The movies form a list through their own next
 * pointers, and those still linked at the end are deleted by FreeAll, so a movie deleted elsewhere
 * must be unlinked first. Tool setters write to the workspace and to the current movie. Line and
 * fill setters store the setting, then apply it to the selection of the current timeline.
 */
#include "model/document/Workspace.h"

#include "model/document/CurrentMovie.h"
#include "model/document/HistoryRecorder.h"
#include "model/movie/MovieModel.h"

#include <algorithm>

CWorkspace& GetWorkspace()
{
    static CWorkspace workspace;
    return workspace;
}

CWorkspace::CWorkspace()
    : m_curvePoints(std::make_unique<CPointD[]>(CurvePointCount))
{
}

CWorkspace::~CWorkspace()
{
    CWorkspace::FreeAll();
}

void CWorkspace::FreeAll()
{
    m_clipSourceMovie = nullptr;
    m_elementClip.reset();
    m_libraryClip.reset();
    m_layerClip.reset();
    m_framesClip.reset();
    m_moveFramesClip.reset();
    m_curvePoints.reset();
    while (CMovieModel* movie = m_firstMovie) {
        // The link lives in the movie itself, so it must be read before the delete.
        m_firstMovie = movie->GetNextOpenMovie();
        delete movie;
    }
    m_currentMovie = nullptr;
}

// Links the movie in at the head, so adding A and then B gives the order B, A. The movie must not
// be in the list already, or its link would close a loop and the walks below would not end.
CMovieModel* CWorkspace::AddMovie(CMovieModel* movie)
{
    movie->m_movieNumber = ++m_lastMovieNumber;
    movie->SetNextOpenMovie(m_firstMovie);
    m_firstMovie = movie;
    m_currentMovie = movie;
    return movie;
}

CMovieModel* CWorkspace::AddMovieWithScene(CMovieModel* movie)
{
    // Comes first so that the movie is numbered and current while its scene is made.
    AddMovie(movie);
    movie->NewScene(CString());
    return movie;
}

// Only unlinks the movie; deleting it is left to the caller. Answers false, with nothing changed,
// when the movie is not in the list.
bool CWorkspace::RemoveMovie(CMovieModel* movie)
{
    CMovieModel* previous = nullptr;
    for (CMovieModel* m = m_firstMovie; m; previous = m, m = m->GetNextOpenMovie()) {
        if (m != movie)
            continue;
        if (previous)
            previous->SetNextOpenMovie(m->GetNextOpenMovie());
        else
            m_firstMovie = m->GetNextOpenMovie();
        m->SetNextOpenMovie(nullptr);
        if (m_currentMovie == movie)
            m_currentMovie = nullptr;
        return true;
    }
    return false;
}

// Puts newMovie at oldMovie's place: in A, B, C, replacing B with X gives A, X, C. With takeOver
// the old movie also passes on its number and is deleted; without it the old one is just unlinked
// and stays the caller's. On false neither movie was touched, so the caller still has both.
bool CWorkspace::ReplaceMovie(CMovieModel* oldMovie, CMovieModel* newMovie, bool takeOver)
{
    CMovieModel* previous = nullptr;
    CMovieModel* m = m_firstMovie;
    while (m && m != oldMovie) {
        previous = m;
        m = m->GetNextOpenMovie();
    }
    if (!m)
        return false;
    newMovie->SetNextOpenMovie(oldMovie->GetNextOpenMovie());
    if (previous)
        previous->SetNextOpenMovie(newMovie);
    else
        m_firstMovie = newMovie;
    oldMovie->SetNextOpenMovie(nullptr);
    if (takeOver) {
        newMovie->m_movieNumber = oldMovie->m_movieNumber;
        // The caller makes the new movie current at once; until then the
        // current movie must not point at the deleted one.
        if (m_currentMovie == oldMovie)
            m_currentMovie = nullptr;
        if (m_clipSourceMovie == oldMovie)
            m_clipSourceMovie = nullptr;
        delete oldMovie;
    }
    return true;
}

void CWorkspace::SetElementClip(std::unique_ptr<CElementClip> clip, CMovieModel* movie)
{
    StoreClip(m_elementClip, std::move(clip), movie);
}

void CWorkspace::ClearElementClip()
{
    DropClip(m_elementClip);
}

void CWorkspace::SetLibraryClip(std::unique_ptr<CClipBundle> bundle, CMovieModel* movie)
{
    StoreClip(m_libraryClip, std::move(bundle), movie);
}

void CWorkspace::ClearLibraryClip()
{
    DropClip(m_libraryClip);
}

void CWorkspace::SetLayerClip(std::unique_ptr<CLayerClip> clip, CMovieModel* movie)
{
    StoreClip(m_layerClip, std::move(clip), movie);
}

void CWorkspace::ClearLayerClip()
{
    DropClip(m_layerClip);
}

void CWorkspace::SetFramesClip(std::unique_ptr<CFramesClip> clip, CMovieModel* movie)
{
    StoreClip(m_framesClip, std::move(clip), movie);
}

void CWorkspace::ClearFramesClip()
{
    DropClip(m_framesClip);
}

void CWorkspace::SetMoveFramesClip(std::unique_ptr<CFramesClip> clip, CMovieModel*)
{
    // Moving frames keeps the clipboard's source movie.
    StoreClip(m_moveFramesClip, std::move(clip), m_clipSourceMovie);
}

void CWorkspace::ClearMoveFramesClip()
{
    DropClip(m_moveFramesClip);
}

void CWorkspace::SetCurrentTool(int tool, int option)
{
    m_toolSettings.m_tool = tool;
    m_toolSettings.m_toolOption = option;
    // The movie's copy follows the workspace's, so that the movie holds the tool last chosen while
    // it was current.
    if (m_currentMovie) {
        m_currentMovie->m_toolSettings.m_tool = tool;
        m_currentMovie->m_toolSettings.m_toolOption = option;
    }
}

void CWorkspace::SetToolSubMode(int mode)
{
    m_toolSettings.m_shapeDrawingMode = mode;
    if (m_currentMovie)
        m_currentMovie->m_toolSettings.m_shapeDrawingMode = mode;
}

bool CWorkspace::SetToolLocked(bool locked)
{
    m_toolSettings.m_keepTool = locked;
    if (m_currentMovie)
        m_currentMovie->m_toolSettings.m_keepTool = locked;
    return locked;
}

bool CWorkspace::HasSelection() const
{
    const CTimelineModel* timeline = m_currentMovie ? m_currentMovie->GetCurrentTimeline() : nullptr;
    return timeline && !timeline->GetSelection().IsEmpty();
}

// The setting is stored even when nothing is selected; false then means only that no element was
// changed. Switching the line off keeps its width, color and alpha for the next time. Alpha must
// lie in 0 to 255, as the cast keeps only the low eight bits.
bool CWorkspace::SetCurrentLine(bool on, float width, COLORREF color, int alpha, bool recordUndo)
{
    m_lineOn = on;
    if (on) {
        m_lineWidth = width;
        m_lineColor = color;
        m_lineAlpha = static_cast<uint8_t>(alpha);
    }
    if (!HasSelection())
        return false;
    const bool changed = m_currentMovie->GetCurrentTimeline()->ApplyCurrentLineToSelection();
    if (recordUndo)
        AddHistory(UNDO_CAPTION_LINE);
    return changed;
}

bool CWorkspace::SetCurrentFill(int type, COLORREF color, int alpha, int stopCount, const int ratios[],
                                const COLORREF colors[], int bitmapId, bool recordUndo)
{
    // Each type writes only the fields it uses, and the others keep their values. The ratio and
    // color arrays are read for types 2 and 3 alone.
    m_fillType = type;
    switch (type) {
    case 0:
        break;
    case 1:
        m_fillColor = color;
        m_fillAlpha = static_cast<uint8_t>(alpha);
        break;
    case 2:
    case 3:
        SetGradientStops(stopCount, ratios, colors);
        m_fillAlpha = static_cast<uint8_t>(alpha);
        break;
    case 4:
        m_fillBitmapId = bitmapId;
        m_fillAlpha = static_cast<uint8_t>(alpha);
        break;
    default:
        m_fillAlpha = static_cast<uint8_t>(alpha);
        break;
    }
    if (!HasSelection())
        return false;
    const bool changed = m_currentMovie->GetCurrentTimeline()->ApplyCurrentFillToSelection();
    if (recordUndo)
        AddHistory(UNDO_CAPTION_FILL);
    return changed;
}

void CWorkspace::SetGradientStops(int count, const int ratios[], const COLORREF colors[])
{
    // A negative count gives no stops and one that is too large is cut to the array's size. Both
    // input arrays must hold at least the resulting count; stops beyond it keep their old values
    // but are not counted.
    m_gradientStopCount = std::clamp(count, 0, MaxGradientStops);
    for (int i = 0; i < m_gradientStopCount; ++i)
        m_gradientStops[i] = CGradientStop(ratios[i], static_cast<int>(colors[i]));
}

bool CWorkspace::ApplyCurrentFill(void (*beforeWrite)(const CElementInst&))
{
    // HasSelection must be tested first: it proves that the current movie and its timeline exist.
    // Unlike SetCurrentFill, this records no undo step.
    return HasSelection() && m_currentMovie->GetCurrentTimeline()->ApplyCurrentFillToSelection(beforeWrite);
}

bool CWorkspace::ApplyCurrentLine(void (*beforeWrite)(const CElementInst&))
{
    return HasSelection() && m_currentMovie->GetCurrentTimeline()->ApplyCurrentLineToSelection(beforeWrite);
}

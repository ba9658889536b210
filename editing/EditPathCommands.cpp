#include "editing/EditPathCommands.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "editing/EditingStrings.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/GroupOpening.h"
#include "model/movie/ItemRef.h"
#include "model/movie/ItemToEdit.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "platform/String.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>
#include <vector>

namespace {

// The scene the path starts from: its root, else the movie's first scene.
CTimelineModel* PathScene(const CMovieModel& movie)
{
    CTimelineModel* root = movie.GetEditPathHead();
    return root ? root : movie.GetTimelineList(CTimelineModel::Scene)->GetHead();
}

// Opens the symbol the element of the current timeline's layer and frame
// shows, appended to the path with the element it was opened from.
CTimelineModel* OpenElementSymbol(CElementInst* element, int layerId, int frame)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !element || !CElementRef::IsSymbolKind(element->GetKind()))
        return nullptr;
    const CEditPathOpening openedFrom{layerId, frame, element->m_elementId};
    // A group that could not be split from its copies at the first write
    // is not opened: the write would reach them.
    CTimelineModel* group = element->GetKind() == CElementRef::Group
                                ? movie->FindTimeline(CTimelineModel::Group, element->GetFirstRef()->m_id)
                                : nullptr;
    if (group && !CanOwnGroupToOpen(*movie, *group, openedFrom))
        return nullptr;
    ClearSelection();
    element->InvalidateDisplayItem();
    return OpenTimeline(element->GetFirstRef()->m_id, true, false, openedFrom);
}

} // namespace

CTimelineModel* SetCurrentTimeline(CTimelineModel* timeline)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !timeline)
        return timeline;
    movie->SetCurrentTimeline(timeline);
    timeline->SetCurrentLayer(1);
    timeline->SetCurrentFrame(1);
    timeline->SetSelectedFrame(1);
    SelectCurrentFrameCell();
    return timeline;
}

CTimelineModel* OpenTimeline(int timelineId, bool append, bool reset, const CEditPathOpening& openedFrom)
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* timeline = movie ? movie->FindTimelineById(timelineId) : nullptr;
    if (!timeline)
        return nullptr;
    std::vector<CMovieModel::CEditPathLevel> path = movie->GetEditPathLevels();
    if (timeline->m_kind == CTimelineModel::Scene) {
        path = {{timeline, {}}};
    } else if (reset || !append || path.empty()) {
        path = {{PathScene(*movie), {}}, {timeline, {}}};
    } else {
        // A level already on the path ends it there, so that the path
        // never loops.
        path.erase(std::find_if(path.begin(), path.end(),
                                [&](const CMovieModel::CEditPathLevel& level) { return level.timeline == timeline; }),
                   path.end());
        path.push_back({timeline, openedFrom});
    }
    // A group reached without an element is opened through one, so that a
    // write inside changes what that element shows alone; a group that no
    // element reaches so, or that no free id could make that element's own,
    // is not opened.
    path = OpenGroupsThroughElements(*movie, path);
    if (path.empty() || path.back().timeline != timeline) {
        AfxMessageBox(IDS_GROUP_REACHED_BY_NO_SCENE, MB_ICONERROR);
        return nullptr;
    }
    if (!CanOwnEditPath(*movie, path))
        return nullptr;
    SetCurrentTimeline(timeline);
    movie->SetEditPathLevels(path);
    SetActionContext(ActionContextKind::Unset);
    return timeline;
}

void GoToEditPathLevel(const CString& name)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    InvalidateCurrentTimeline();
    ClearSelection();
    std::vector<CMovieModel::CEditPathLevel> path = movie->GetEditPathLevels();
    auto level = std::find_if(path.begin(), path.end(),
                              [&](const CMovieModel::CEditPathLevel& l) { return l.timeline->m_name == name; });
    if (level == path.end())
        return;
    CTimelineModel* timeline = level->timeline;
    path.erase(level + 1, path.end());
    movie->SetEditPathLevels(path);
    movie->SetCurrentTimeline(timeline);
    InvalidateCurrentTimeline();
    SetActionContext(ActionContextKind::Unset);
    RedrawLayers();
    RedrawTimeline();
    RedrawStageAll(true);
    if (CMoviesBarBase* bar = GetActiveMoviesBar()) {
        CString zoom;
        zoom.Format("%d%%", static_cast<int>(timeline->m_zoom * 100));
        bar->SetZoomText(zoom.GetString());
    }
}

CTimelineModel* EditItemRefSymbol(const CItemRef* ref)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!ref || !timeline || ref->GetTimelineId() != timeline->m_id)
        return nullptr;
    return OpenElementSymbol(ref->GetElement(), ref->GetLayerId(), ref->GetFrameNumber());
}

CTimelineModel* EditSymbolInPlace()
{
    const CSelEntry* head = GetSelectionList();
    return head ? OpenElementSymbol(GetSelectionEntryElement(head), head->m_layerId, head->m_frame) : nullptr;
}

void EditLibrarySymbol(int libraryId, int itemKind)
{
    CMovieModel* movie = GetCurrentMovie();
    CElementInst* entry = movie ? movie->FindLibrarySymbol(libraryId) : nullptr;
    if (!entry || !CElementRef::IsSymbolKind(itemKind) || !CElementRef::IsSymbolKind(entry->GetKind()))
        return;
    ClearSelection();
    if (!OpenTimeline(entry->GetFirstRef()->m_id, false, true))
        return;
    RefreshScenePanel();
    RedrawLayers();
    RedrawTimeline();
    RedrawStageAll(true);
}

bool ShowEditedTimeline(CTimelineModel* timeline)
{
    if (!timeline)
        return false;
    // Going into a symbol is a step of its own: undo comes back out.
    CEditScope scope(UNDO_CAPTION_SHOW_TIMELINE);
    scope.Moved(EditRefresh::Scenes | EditRefresh::Layers | EditRefresh::Timeline);
    if (CStageViewBase* stage = GetCurrentStageView()) {
        stage->PaintState().m_fitted = false;
        stage->PaintState().m_rebuildDisplay = true;
        stage->PaintState().m_backgroundMode = 3;
    }
    if (CMoviesBarBase* bar = GetActiveMoviesBar()) {
        CString zoom;
        zoom.Format("%d%%", static_cast<int>(timeline->m_zoom * 100));
        bar->SetZoomText(zoom.GetString());
    }
    InvalidateCurrentTimeline();
    RedrawStage(false);
    return true;
}

/*
 * Runs the scene commands of the current movie, along with moves on the edit path and to explorer
 * nodes. A command opens its edit scope first, finds the scene by id, changes the movie and only
 * then reports to the scope, so an early return reports nothing. Inserting, duplicating, removing
 * and switching end in ShowScene, which resets the selection and the views, while the scope's
 * flags refresh the scene lists. DuplicateScene works on the model without a scope and leaves both
 * to DuplicateSceneById.
 */
#include "editing/SceneCommands.h"

#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "editing/EditScope.h"
#include "editing/ItemNavigation.h"
#include "model/document/CurrentMovie.h"
#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "veltharn/UndoCaptionIds.h"

#include <algorithm>

namespace {

// What shows the scene set and the current scene: the scene menu, the Scene
// pane and the explorer (ShowScene repaints the views).
constexpr unsigned SceneSetRefresh = EditRefresh::Explorer | EditRefresh::Scenes | EditRefresh::MoviesBar;

// Scene names compare exactly, case included.
CTimelineModel* FindSceneNamed(const CMovieModel& movie, const CString& name)
{
    for (CTimelineModel* scene = movie.GetTimelineList(CTimelineModel::Scene)->GetHead(); scene;
         scene = scene->GetNext())
        if (scene->m_name == name)
            return scene;
    return nullptr;
}

CTimelineModel* FindScene(int sceneId)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindTimeline(CTimelineModel::Scene, sceneId) : nullptr;
}

// The scene becomes current, alone on the edit path, and the views show it
// fitted anew.
void ShowScene(CMovieModel& movie, CTimelineModel* scene)
{
    ClearSelection();
    if (scene) {
        movie.SetCurrentTimeline(scene);
        movie.SetEditPath(scene);
    }
    // Must follow the switch: the kind is stored on the current timeline and the panes refresh
    // from it, so an earlier call would write to the scene being left.
    SetActionContext(ActionContextKind::Unset);
    InvalidateCurrentTimeline();
    RedrawLayers();
    RedrawTimeline();
    if (CStageViewBase* stage = GetCurrentStageView())
        stage->PaintState().m_fitted = false;
    RedrawStageAll(true);
}

// Puts the scene at the 0-based place; false when it already was there.
bool PlaceScene(CMovieModel& movie, CTimelineModel* scene, int position)
{
    CModelList<CTimelineModel>& scenes = *movie.GetTimelineList(CTimelineModel::Scene);
    int current = 0;
    for (CTimelineModel* s = scenes.GetHead(); s && s != scene; s = s->GetNext())
        ++current;
    // With three scenes, 7 becomes 2 and -1 becomes 0.
    position = std::clamp(position, 0, scenes.GetCount() - 1);
    if (position == current)
        return false;
    std::unique_ptr<CTimelineModel> moved = scenes.Detach(scene);
    if (!moved)
        return false;
    // The neighbour is looked up after the detach, so position is the final place. Moving A to 2
    // in A B C D leaves B C D, GetAt(1) is C, and the result is B C A D.
    scenes.InsertAfter(position == 0 ? nullptr : scenes.GetAt(position - 1), std::move(moved));
    return true;
}

} // namespace

void DuplicateScene(CString* outName, const CString& sceneName)
{
    outName->Empty();
    CMovieModel* movie = GetCurrentMovie();
    const CTimelineModel* scene = movie ? FindSceneNamed(*movie, sceneName) : nullptr;
    if (!scene)
        return;
    // The stem is the scene's full name, so copying "A copy" gives "A copy copy", not "A copy 1".
    const CString stem = scene->m_name + " copy";
    CString name = stem;
    for (int n = 1; FindSceneNamed(*movie, name); ++n)
        name.Format("%s %d", stem.GetString(), n);
    std::unique_ptr<CTimelineModel> owned = scene->Clone();
    // Named before it joins the movie, so that the list does not hold the source's name twice.
    owned->m_name = name;
    CTimelineModel* copy = movie->AddTimeline(std::move(owned));
    if (!copy)
        return;
    SetCurrentTimeline(copy);
    movie->SetEditPath(copy);
    *outName = name;
}

CTimelineModel* InsertScene(int position)
{
    CEditScope scope(UNDO_CAPTION_NEW_SCENE);
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* scene = movie ? movie->NewScene(CString()) : nullptr;
    if (!scene)
        return nullptr;
    // A negative position must skip the move, since the clamp in PlaceScene would turn it into 0
    // and put the scene first.
    if (position >= 0)
        PlaceScene(*movie, scene, position);
    ShowScene(*movie, scene);
    scope.Changed(SceneSetRefresh);
    return scene;
}

int DuplicateSceneById(int sceneId)
{
    CEditScope scope(UNDO_CAPTION_NEW_SCENE);
    const CTimelineModel* scene = FindScene(sceneId);
    if (!scene)
        return 0;
    CString name;
    DuplicateScene(&name, scene->m_name);
    CMovieModel* movie = GetCurrentMovie();
    // The name is enough to find the copy again, because DuplicateScene picked one that no other
    // scene had.
    CTimelineModel* copy = name.IsEmpty() ? nullptr : FindSceneNamed(*movie, name);
    if (!copy)
        return 0;
    ShowScene(*movie, copy);
    scope.Changed(SceneSetRefresh);
    return copy->m_id;
}

bool RemoveCurrentScene(int sceneId)
{
    CEditScope scope(UNDO_CAPTION_REMOVE_SCENE);
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* scene = FindScene(sceneId);
    // FindScene gives null without a movie, so testing the scene first also guards the use of
    // movie.
    if (!scene || movie->GetTimelineList(CTimelineModel::Scene)->GetCount() < 2)
        return false;
    ClearSelection();
    // DeleteCurrentScene takes no id, so the chosen scene has to be made current first, whichever
    // timeline was being edited.
    movie->SetCurrentTimeline(scene);
    movie->SetEditPath(scene);
    movie->DeleteCurrentScene();
    ShowScene(*movie, movie->GetEditPathHead());
    scope.Changed(SceneSetRefresh);
    return true;
}

bool RenameCurrentScene(int sceneId, const CString& name)
{
    CEditScope scope(UNDO_CAPTION_RENAME_SCENE);
    CTimelineModel* scene = FindScene(sceneId);
    if (!scene)
        return false;
    // Names compare exactly, and the scene's own name counts as taken.
    if (FindSceneNamed(*GetCurrentMovie(), name)) {
        AfxMessageBox(FormatResString(IDS_SCENE_NAME_EXISTS, name.GetString()).GetString(), MB_ICONERROR);
        return false;
    }
    scene->m_name = name;
    scope.Changed(SceneSetRefresh);
    return true;
}

bool MoveScene(int sceneId, int position)
{
    CEditScope scope(UNDO_CAPTION_MOVE_SCENE);
    CTimelineModel* scene = FindScene(sceneId);
    // A scene already at the clamped position ends here, before anything is reported to the scope.
    if (!scene || !PlaceScene(*GetCurrentMovie(), scene, position))
        return false;
    scope.Changed(SceneSetRefresh);
    return true;
}

bool SwitchToScene(int sceneId, bool recordStep)
{
    CEditScope scope(UNDO_CAPTION_GO_TO_SCENE);
    CTimelineModel* scene = FindScene(sceneId);
    if (!scene)
        return false;
    ShowScene(*GetCurrentMovie(), scene);
    if (recordStep)
        scope.Moved(SceneSetRefresh);
    else
        scope.Refresh(SceneSetRefresh);
    return true;
}

void GoToEditPathLevelNamed(const CString& name)
{
    CEditScope scope(UNDO_CAPTION_LEAVE_SYMBOL);
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie || !movie->GetEditPathHead())
        return;
    GoToEditPathLevel(name);
    scope.Moved(EditRefresh::Scenes | EditRefresh::Explorer);
}

void GoToExplorerNode(int timelineId, int layerId, int frameNumber, int elementId)
{
    CEditScope scope(UNDO_CAPTION_EXPLORER_SELECT);
    // A zero id means that level was not chosen: (5, 0, 0, 0) goes to a timeline, (5, 2, 0, 0) to
    // a layer, (5, 2, 8, 0) to a frame and (5, 2, 8, 3) to an element. Only the timeline case
    // reports to this scope directly.
    if (!layerId) {
        if (NavigateToTimeline(timelineId))
            scope.Moved();
    } else if (!frameNumber) {
        if (!elementId)
            NavigateToLayer(timelineId, layerId);
    } else if (elementId) {
        NavigateToElement(timelineId, layerId, frameNumber, elementId);
    } else {
        NavigateToFrame(timelineId, layerId, frameNumber);
    }
}

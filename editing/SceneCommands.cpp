#include "editing/SceneCommands.h"

#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace {

// Scene names compare exactly, case included.
CTimelineModel* FindSceneNamed(const CMovieModel& movie, const CString& name)
{
    for (CTimelineModel* scene = movie.GetTimelineList(CTimelineModel::Scene)->GetHead(); scene;
         scene = scene->GetNext())
        if (scene->m_name == name)
            return scene;
    return nullptr;
}

void RedrawSceneViews(bool rebuild)
{
    RedrawLayers();
    RedrawTimeline();
    RedrawStage(rebuild);
}

} // namespace

void SwitchToScene(const CString& name)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    ClearSelection();
    if (CTimelineModel* scene = FindSceneNamed(*movie, name)) {
        movie->SetCurrentTimeline(scene);
        movie->SetEditPath(scene);
    }
    SetActionContext(0);
    NotifyActionContext();
    InvalidateCurrentTimeline();
    RedrawLayers();
    RedrawTimeline();
    if (CStageViewBase* stage = GetCurrentStageView())
        stage->m_fitted = false;
    RedrawStageAll(true);
}

CTimelineModel* InsertScene()
{
    CMovieModel* movie = GetCurrentMovie();
    CTimelineModel* scene = movie ? movie->NewScene(CString()) : nullptr;
    if (movie)
        RedrawSceneViews(false);
    return scene;
}

void RemoveCurrentScene()
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    movie->DeleteCurrentScene();
    RedrawSceneViews(true);
}

bool RenameCurrentScene(const CString& name)
{
    CMovieModel* movie = GetCurrentMovie();
    // The scene is the edit path's root: while a symbol inside it is
    // edited the current timeline is the symbol, which keeps its name.
    CTimelineModel* scene = movie ? movie->GetEditPathHead() : nullptr;
    if (!scene || scene->m_kind != CTimelineModel::Scene)
        return false;
    if (FindSceneNamed(*movie, name)) {
        AfxMessageBox(FormatResString(IDS_SCENE_NAME_EXISTS, name.GetString()).GetString(), MB_ICONERROR);
        return false;
    }
    scene->m_name = name;
    return true;
}

void DuplicateScene(CString* outName, const CString& sceneName)
{
    outName->Empty();
    CMovieModel* movie = GetCurrentMovie();
    const CTimelineModel* scene = movie ? FindSceneNamed(*movie, sceneName) : nullptr;
    if (!scene)
        return;
    const CString stem = scene->m_name + " copy";
    CString name = stem;
    for (int n = 1; FindSceneNamed(*movie, name); ++n)
        name.Format("%s %d", stem.GetString(), n);
    CTimelineModel* copy = scene->Clone();
    copy->m_name = name;
    movie->AddTimeline(copy);
    SetCurrentTimeline(copy);
    movie->SetEditPath(copy);
    *outName = name;
}

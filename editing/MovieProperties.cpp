#include "editing/MovieProperties.h"

#include "editing/CommandLayer.h"
#include "editing/EditScope.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "veltharn/UndoCaptionIds.h"

bool SetMovieProperties(const CString& name, int width, int height, float frameRate, COLORREF background)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    CEditScope scope(UNDO_CAPTION_MOVIE_PROPERTIES);
    const bool changed = movie->SetMovieProperties(name, width, height, frameRate, background);
    // The stage rectangle and its colour live in the background picture.
    if (CStageViewBase* stage = GetCurrentStageView()) {
        stage->PaintState().m_rebuildDisplay = true;
        stage->PaintState().m_backgroundMode = 3;
        stage->Redraw();
    }
    // The step is recorded with or without a stage: the movie changed.
    if (changed)
        scope.Changed(EditRefresh::Timeline | EditRefresh::MovieProperties);
    else
        scope.Refresh(EditRefresh::MovieProperties);
    return changed;
}

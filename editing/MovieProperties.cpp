#include "editing/MovieProperties.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/MovieModel.h"
#include "veltharn/UndoCaptionIds.h"

bool SetMovieProperties(const CString& name, int width, int height, float frameRate, COLORREF background)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    const bool changed = movie->SetMovieProperties(name, width, height, frameRate, background);
    // The stage rectangle and its colour live in the background picture.
    if (CStageViewBase* stage = GetCurrentStageView()) {
        stage->m_rebuildDisplay = true;
        stage->m_backgroundMode = 3;
        stage->Redraw();
    }
    RedrawTimeline();
    UpdateMoviePropertiesPane();
    // Recorded with or without a stage: the movie changed in either case.
    if (changed)
        AddHistory(UNDO_CAPTION_MOVIE_PROPERTIES);
    return changed;
}

/*
 * Builds a movie in the shared workspace, fills frame 1 of its first layer with overlapping
 * squares, and then shows it in a view. The constructor does all of this, so a benchmark can use
 * the view at once. The destructor undoes it, which keeps one run's movie out of the next.
 */
#pragma once

// A crowded stage for the benchmarks of the stage and the panes.

#include "benchmarks/stage/ShownStage.h"
#include "model/document/Workspace.h"
#include "model/geometry/ShapeModel.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"

#include <memory>

inline std::unique_ptr<CShapeModel> SmallSquare(int fillId)
{
    auto shape = std::make_unique<CShapeModel>();
    shape->m_fillStyleId = fillId;
    auto* part = shape->AddPart(std::make_unique<CShapePart>());
    part->m_start = CPointD(0, 0);
    part->m_filled = 1;
    // The fifth corner repeats the first, so the four edges close the outline.
    const CPointD corners[5] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        part->AddEdge(CShapeEdge::NewLine(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y));
    return shape;
}

// A shown 1280 x 800 stage whose frame holds `count` small squares spread
// over the stage, each its own element (and with ownShapes its own shape).
struct CrowdedStage
{
    explicit CrowdedStage(int count, bool ownShapes = false)
    {
        movie = new CMovieModel;
        GetWorkspace().AddMovie(movie);
        scene = movie->NewScene("");
        movie->SetCurrentTimeline(scene);
        const int fill = movie->GetFillStyles().AddSolid(0x336699, 100);
        const int sharedId = movie->AddShape(SmallSquare(fill));
        CFrameModel* frame = scene->GetLayers().GetHead()->GetFrame(1);
        for (int i = 0; i < count; ++i) {
            auto element = std::make_unique<CElementInst>();
            element->AddRef(CElementRef::Shape, ownShapes ? movie->AddShape(SmallSquare(fill)) : sharedId);
            // Rows of 100, 4 apart across and 3 down: element 250 lands at (2000, 1856). From
            // element 10,000 on, rows wrap onto the first ones.
            element->m_translateX = 1800 + (i % 100) * 4;
            element->m_translateY = 1850 + (i / 100) * 3 % 300;
            frame->AddElement(std::move(element));
        }
        view = ShowStageForBenchmark();
    }
    ~CrowdedStage()
    {
        // The view goes before the movie it shows; left to member destruction, it would outlive
        // the deleted movie.
        view.reset();
        GetWorkspace().RemoveMovie(movie);
        delete movie;
    }
    CMovieModel* movie;
    CTimelineModel* scene;
    std::unique_ptr<CDrawView> view;
};

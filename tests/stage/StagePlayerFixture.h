#pragma once

// A builder movie made the current movie, so that a real stage view can draw
// it before it is exported and played; the player must be installed.

#include "BuilderFixtures.h"
#include "model/document/Workspace.h"
#include "stage/DrawView.h"
#include "support/SwfPlayer.h"

#include <QImage>
#include <QTest>

class StagePlayerFixture : public BuilderTest
{
protected:
    void SetUp() override
    {
        KESTRAVA_REQUIRE_SWF_PLAYER();
        BuilderTest::SetUp();
        GetWorkspace().AddMovie(m_movie.get());
        m_movie->SetCurrentTimeline(m_scene);
    }
    void TearDown() override
    {
        if (m_movie)
            GetWorkspace().RemoveMovie(m_movie.get());
    }

    // The stage's picture of the scene at its current frame, at 100 % with
    // the movie's origin at the drawing area's top-left, stage pixel for
    // pixel.
    QImage DrawStage()
    {
        const int ruler = 22;
        m_scene->SetViewTransform(0, 0, 0, 0, 1.0, ruler);
        CDrawView view;
        view.resize(m_movie->m_stageWidth + 2 * ruler + 20, m_movie->m_stageHeight + 2 * ruler + 20);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_TRUE(QTest::qWaitFor([&] { return view.PaintState().m_fitted; }, 10000));
        view.Redraw();
        return view.GetSurface().copy(ruler, ruler, m_movie->m_stageWidth, m_movie->m_stageHeight);
    }
};

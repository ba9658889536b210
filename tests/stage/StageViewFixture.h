#pragma once

// A real stage view, shown, over a movie document of its own whose undo
// steps the journal records, with counting timeline and layer views.

#include "editing/EditingFixture.h"

#include "editing/CommandLayer.h"
#include "model/movie/MovieModel.h"
#include "stage/DrawView.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <string>

class StageViewFixture : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_movie = m_document->GetMovie();
        m_view = std::make_unique<CDrawView>();
        m_view->resize(640, 480);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        SetCurrentViews(m_view.get(), &m_timeline, &m_layers);
    }
    void TearDown() override
    {
        m_view->StopPlayback();
        SetCurrentViews(nullptr, nullptr, nullptr);
        m_view.reset();
        EditingFixture::TearDown();
    }

    CMovieModel* m_movie = nullptr;
    std::unique_ptr<CDrawView> m_view;
};

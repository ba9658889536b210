#pragma once

// A fresh movie registered as the workspace's current movie for one test.

#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/document/Workspace.h"

#include <gtest/gtest.h>

class ModelWithCurrentMovie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_movie = new CMovieModel;
        GetWorkspace().AddMovie(m_movie);
    }
    void TearDown() override
    {
        GetWorkspace().RemoveMovie(m_movie);
        delete m_movie;
    }

    CMovieModel* m_movie = nullptr;
};

// A scene of the current movie with two layers, the top one first in the list.
class ModelTwoLayerScene : public ModelWithCurrentMovie
{
protected:
    void SetUp() override
    {
        ModelWithCurrentMovie::SetUp();
        m_scene = m_movie->NewScene("");
        m_bottom = m_scene->GetLayers().GetHead();
        m_top = m_scene->InsertLayer("", 1, true);
    }

    CTimelineModel* m_scene = nullptr;
    CLayerModel* m_bottom = nullptr;
    CLayerModel* m_top = nullptr;
};

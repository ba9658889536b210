#pragma once

// A fresh movie registered as the workspace's current movie for one test.

#include "model/MovieModel.h"
#include "model/Workspace.h"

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

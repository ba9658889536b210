#pragma once

// A builder movie made the current movie, so that a real stage view can draw
// it before it is exported and played; the player must be installed.

#include "BuilderFixtures.h"
#include "model/document/Workspace.h"
#include "support/SwfPlayer.h"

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
};

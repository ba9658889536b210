#include "model/document/HistoryRecorder.h"
#include "model/movie/MovieModel.h"
#include "model/document/Workspace.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records the caption ids of the undo steps the model asks for.
class ModelWorkspace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = SetHistoryRecorder([this](int captionId) {
            m_captions.push_back(captionId);
            return 1;
        });
    }
    void TearDown() override
    {
        SetHistoryRecorder(m_previous);
        for (CMovieModel* movie : m_movies) {
            m_workspace.RemoveMovie(movie);
            delete movie;
        }
    }
    CMovieModel* Open()
    {
        m_movies.push_back(new CMovieModel);
        return m_workspace.AddMovieWithScene(m_movies.back());
    }

    CWorkspace m_workspace;
    std::vector<CMovieModel*> m_movies;
    std::vector<int> m_captions;
    HistoryRecorder m_previous;
};

TEST_F(ModelWorkspace, Defaults)
{
    EXPECT_EQ(m_workspace.m_toolSettings.m_tool, 1);
    EXPECT_TRUE(m_workspace.m_lineOn);
    EXPECT_EQ(m_workspace.m_lineWidth, 1.0f);
    EXPECT_EQ(m_workspace.m_lineColor, 0xFF00FFu);
    EXPECT_EQ(m_workspace.m_lineAlpha, 100);
    EXPECT_EQ(m_workspace.m_fillType, 1);
    EXPECT_EQ(m_workspace.m_fillColor, 0xFFFF00u);
    EXPECT_EQ(m_workspace.m_gridColor, 0xC0C0C0u);
    EXPECT_EQ(m_workspace.m_gridSpacingX, 24);
    EXPECT_EQ(m_workspace.m_displayDepth, 32);
    EXPECT_NE(m_workspace.GetCurvePoints(), nullptr);
    EXPECT_EQ(m_workspace.GetCurrentMovie(), nullptr);
}

TEST_F(ModelWorkspace, MoviesAreNumberedAndListedNewestFirst)
{
    CMovieModel* first = Open();
    CMovieModel* second = Open();
    CMovieModel* third = Open();
    EXPECT_EQ(first->m_movieNumber, 1);
    EXPECT_EQ(second->m_movieNumber, 2);
    EXPECT_EQ(third->m_movieNumber, 3);
    EXPECT_EQ(m_workspace.GetCurrentMovie(), third);
    EXPECT_EQ(m_workspace.GetFirstMovie(), third);
    EXPECT_EQ(third->GetCurrentTimeline()->m_name, "Scene 1");

    EXPECT_TRUE(m_workspace.RemoveMovie(third));
    EXPECT_EQ(m_workspace.GetCurrentMovie(), nullptr);
    EXPECT_EQ(m_workspace.GetFirstMovie(), second);
    EXPECT_FALSE(m_workspace.RemoveMovie(third));
    EXPECT_EQ(m_workspace.GetFirstMovie(), second);
}

TEST_F(ModelWorkspace, ReplaceMovieTakesOverTheNumber)
{
    Open();
    CMovieModel* old = Open();
    auto* replacement = new CMovieModel;
    EXPECT_FALSE(m_workspace.ReplaceMovie(replacement, old, true));
    m_movies.erase(m_movies.end() - 1);
    EXPECT_TRUE(m_workspace.ReplaceMovie(old, replacement, true));
    m_movies.push_back(replacement);
    EXPECT_EQ(replacement->m_movieNumber, 2);
    EXPECT_EQ(m_workspace.GetFirstMovie(), replacement);
    EXPECT_EQ(m_workspace.GetCurrentMovie(), nullptr);
}

TEST_F(ModelWorkspace, ClearingAnyClipForgetsTheSource)
{
    CMovieModel* movie = Open();
    m_workspace.SetElementClip(std::make_unique<CElementClip>(), movie);
    m_workspace.SetLibraryClip(std::make_unique<CClipBundle>(), movie);
    EXPECT_EQ(m_workspace.GetClipSourceMovie(), movie);
    m_workspace.ClearLibraryClip();
    EXPECT_EQ(m_workspace.GetClipSourceMovie(), nullptr);
    EXPECT_NE(m_workspace.GetElementClip(), nullptr);

    m_workspace.SetFramesClip(std::make_unique<CFramesClip>(), movie);
    m_workspace.SetMoveFramesClip(std::make_unique<CFramesClip>(), nullptr);
    EXPECT_EQ(m_workspace.GetClipSourceMovie(), movie);
    m_workspace.ClearMoveFramesClip();
    EXPECT_EQ(m_workspace.GetClipSourceMovie(), nullptr);
    EXPECT_EQ(m_workspace.GetMoveFramesClip(), nullptr);
    EXPECT_NE(m_workspace.GetFramesClip(), nullptr);
}

TEST_F(ModelWorkspace, ToolStateIsMirroredIntoTheCurrentMovie)
{
    CMovieModel* movie = Open();
    m_workspace.SetCurrentTool(7, 2);
    m_workspace.SetToolSubMode(1);
    EXPECT_TRUE(m_workspace.SetToolLocked(true));
    EXPECT_EQ(movie->m_toolSettings.m_tool, 7);
    EXPECT_EQ(movie->m_toolSettings.m_toolOption, 2);
    EXPECT_EQ(movie->m_toolSettings.m_shapeDrawingMode, 1);
    EXPECT_TRUE(movie->m_toolSettings.m_keepTool);
}

TEST_F(ModelWorkspace, LineOffKeepsTheLastLine)
{
    m_workspace.SetCurrentLine(false, 5.0f, 0x123456, 20, true);
    EXPECT_FALSE(m_workspace.m_lineOn);
    EXPECT_EQ(m_workspace.m_lineWidth, 1.0f);
    EXPECT_EQ(m_workspace.m_lineColor, 0xFF00FFu);
    EXPECT_EQ(m_workspace.m_lineAlpha, 100);
    m_workspace.SetCurrentLine(true, 5.0f, 0x123456, 20, true);
    EXPECT_EQ(m_workspace.m_lineWidth, 5.0f);
    EXPECT_EQ(m_workspace.m_lineAlpha, 20);
}

TEST_F(ModelWorkspace, FillKeepsWhatItsTypeNeeds)
{
    int ratios[40];
    COLORREF colors[40];
    for (int i = 0; i < 40; ++i) {
        ratios[i] = i;
        colors[i] = static_cast<COLORREF>(i * 3);
    }
    m_workspace.SetCurrentFill(2, 0x111111, 50, 40, ratios, colors, 0, true);
    EXPECT_EQ(m_workspace.m_gradientStopCount, 32);
    EXPECT_EQ(m_workspace.GetGradientStops()[31].ratio, 31);
    EXPECT_EQ(m_workspace.GetGradientStops()[31].color, 93);
    EXPECT_EQ(m_workspace.m_fillColor, 0xFFFF00u);
    EXPECT_EQ(m_workspace.m_fillAlpha, 50);

    m_workspace.SetCurrentFill(0, 0x222222, 10, 0, nullptr, nullptr, 0, true);
    EXPECT_EQ(m_workspace.m_fillType, 0);
    EXPECT_EQ(m_workspace.m_fillAlpha, 50);
    m_workspace.SetCurrentFill(4, 0x222222, 30, 0, nullptr, nullptr, -3, true);
    EXPECT_EQ(m_workspace.m_fillBitmapId, -3);
    EXPECT_EQ(m_workspace.m_fillColor, 0xFFFF00u);
    // Nothing selected: no undo step.
    EXPECT_TRUE(m_captions.empty());
}

TEST_F(ModelWorkspace, ChangesToASelectionRecordUndoSteps)
{
    CMovieModel* movie = Open();
    m_workspace.SetCurrentFill(1, 0x00FF00, 100, 0, nullptr, nullptr, 0, true);
    EXPECT_TRUE(m_captions.empty());
    movie->GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(1, 1, 1, true));
    m_workspace.SetCurrentFill(1, 0x00FF00, 100, 0, nullptr, nullptr, 0, true);
    m_workspace.SetCurrentLine(true, 2.0f, 0, 100, true);
    m_workspace.SetCurrentLine(true, 2.0f, 0, 100, false);
    m_workspace.ApplyCurrentFill();
    EXPECT_EQ(m_captions, (std::vector<int>{198, 235}));
}

TEST_F(ModelWorkspace, FreeAllDeletesOpenMovies)
{
    auto* workspace = new CWorkspace;
    workspace->AddMovieWithScene(new CMovieModel);
    workspace->SetLayerClip(std::make_unique<CLayerClip>(std::make_unique<CLayerModel>(), std::make_unique<CClipBundle>()), workspace->GetCurrentMovie());
    workspace->FreeAll();
    EXPECT_EQ(workspace->GetCurrentMovie(), nullptr);
    EXPECT_EQ(workspace->GetFirstMovie(), nullptr);
    EXPECT_EQ(workspace->GetLayerClip(), nullptr);
    delete workspace;
}

} // namespace

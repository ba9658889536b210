// The decisions of a stage paint, counted with a fake painter.

#include "stage/PaintPipeline.h"

#include <gtest/gtest.h>

namespace {

class CountingPainter : public IStagePainter
{
public:
    bool UpdateDisplayDepth() override { return std::exchange(depthChanged, false); }
    bool HasTimeline() const override { return timeline; }
    bool IsViewValid() const override { return viewValid; }
    void SetViewValid() override { viewValid = true; }
    bool HasStoredViewport() const override { return stored; }
    bool IsTextEditorOpen() const override { return false; }
    QSize ClientSize() const override { return size; }
    void ReadDesignOptions() override { ++options; }
    // As the view's: the fit stores a viewport and leaves the view to be
    // drawn anew.
    void InitialFit() override
    {
        ++fits;
        stored = fitStores;
        viewValid = false;
    }
    void ReallocateBuffers(QSize) override { ++reallocations; }
    void RenderBackground() override { ++backgrounds; }
    void RestoreBackground() override { ++restores; }
    void RebuildDisplay() override { ++rebuilds; }
    void MoveDisplayToView() override { ++moves; }
    bool RepaintChanges(bool newBackground) override
    {
        ++changeRepaints;
        changesWithBackground += newBackground ? 1 : 0;
        return onlyChanges;
    }
    void DrawScene() override { ++scenes; }
    void DrawRulers() override { ++rulers; }
    void BlitAndOverlay() override { ++blits; }
    void RepaintFromCache(int) override { ++cacheBlits; }
    void PaintOverlays() override { ++overlays; }

    bool depthChanged = true, timeline = true, viewValid = false, stored = false, onlyChanges = false,
         fitStores = true;
    QSize size{800, 600};
    int options = 0, fits = 0, reallocations = 0, backgrounds = 0, restores = 0, rebuilds = 0, moves = 0, scenes = 0,
        rulers = 0, blits = 0, cacheBlits = 0, overlays = 0, changeRepaints = 0,
        changesWithBackground = 0;
};

// The paint that a repaint request causes: the dirty flag set first.
void Repaint(CStagePaintState& state, CountingPainter& painter)
{
    state.m_needsRepaint = true;
    PaintStage(state, painter);
}

} // namespace

TEST(PaintPipeline, FirstPaintFitsAndDrawsTheStageThenTheCacheServes)
{
    // The window's first frame holds the fitted stage: no second paint is
    // needed to draw it.
    CStagePaintState state;
    CountingPainter p;
    PaintStage(state, p);
    EXPECT_EQ(p.fits, 1);
    EXPECT_EQ(p.options, 1);
    EXPECT_EQ(p.reallocations, 1);
    EXPECT_EQ(p.backgrounds, 1);
    EXPECT_EQ(p.rebuilds, 1);
    EXPECT_EQ(p.scenes, 1);
    EXPECT_EQ(p.rulers, 1);
    EXPECT_EQ(p.blits, 1);
    EXPECT_FALSE(state.m_needsRepaint);

    // The next paint with nothing changed only blits the cache.
    PaintStage(state, p);
    EXPECT_EQ(p.cacheBlits, 1);
    EXPECT_EQ(p.scenes, 1);
    EXPECT_EQ(p.options, 1);
    EXPECT_EQ(p.fits, 1);

    // A timeline without a stored view (a symbol opened for editing) is
    // fitted and drawn in the paint that first shows it.
    p.stored = false;
    p.viewValid = false;
    Repaint(state, p);
    EXPECT_EQ(p.fits, 2);
    EXPECT_EQ(p.scenes, 2);
    EXPECT_EQ(p.blits, 2);
}

TEST(PaintPipeline, AFitThatStoresNoViewDrawsNothingAndIsTriedAgain)
{
    // A movie of no size: the fit cannot store a view, and the paint neither
    // draws nor fits again within itself.
    CStagePaintState state;
    CountingPainter p;
    p.fitStores = false;
    PaintStage(state, p);
    EXPECT_EQ(p.fits, 1);
    EXPECT_EQ(p.scenes, 0);
    EXPECT_EQ(p.blits, 0);
    Repaint(state, p);
    EXPECT_EQ(p.fits, 2);
    EXPECT_EQ(p.scenes, 0);
}

TEST(PaintPipeline, EachChangeCostsWhatItMust)
{
    CStagePaintState state;
    CountingPainter p;
    PaintStage(state, p);
    p.viewValid = false;
    Repaint(state, p);
    const CountingPainter before = p;

    // A resize: buffers and background once, then the cache again.
    p.size = QSize(640, 480);
    p.viewValid = false;
    Repaint(state, p);
    EXPECT_EQ(p.reallocations, before.reallocations + 1);
    EXPECT_EQ(p.backgrounds, before.backgrounds + 1);
    EXPECT_EQ(p.rebuilds, before.rebuilds);
    PaintStage(state, p);
    EXPECT_EQ(p.backgrounds, before.backgrounds + 1);
    EXPECT_EQ(p.scenes, before.scenes + 1);

    // Background mode 3 (zoom, scroll) renders the background again.
    state.m_backgroundMode = 3;
    p.viewValid = false;
    Repaint(state, p);
    EXPECT_EQ(p.backgrounds, before.backgrounds + 2);
    EXPECT_EQ(state.m_backgroundMode, 0);

    // A display rebuild restores the cached background and draws.
    state.m_rebuildDisplay = true;
    Repaint(state, p);
    EXPECT_EQ(p.rebuilds, before.rebuilds + 1);
    EXPECT_EQ(p.restores, before.restores + 1);
    EXPECT_EQ(p.backgrounds, before.backgrounds + 2);
    EXPECT_FALSE(state.m_rebuildDisplay);

    // A repaint request with a valid view and no rebuild: a blit.
    const int scenes = p.scenes;
    Repaint(state, p);
    EXPECT_EQ(p.scenes, scenes);

    // A change of the display depth reallocates every buffer.
    p.depthChanged = true;
    PaintStage(state, p);
    EXPECT_EQ(p.reallocations, before.reallocations + 2);
}

TEST(PaintPipeline, WithoutTimelineTheStageStillPaints)
{
    CStagePaintState state;
    state.m_fitted = true;
    CountingPainter p;
    p.timeline = false;
    PaintStage(state, p);
    EXPECT_EQ(p.fits, 0);
    EXPECT_EQ(p.scenes, 1);
    EXPECT_EQ(p.rulers, 1);
}

TEST(PaintPipeline, WhatTheDisplayChangedIsDrawnOverTheStandingPicture)
{
    CStagePaintState state;
    CountingPainter p;
    PaintStage(state, p);
    p.viewValid = false;
    Repaint(state, p);
    p.onlyChanges = true;

    // A rebuilt display: only its changes, then the rulers and the copy out.
    state.m_rebuildDisplay = true;
    const CountingPainter before = p;
    Repaint(state, p);
    EXPECT_EQ(p.rebuilds, before.rebuilds + 1);
    EXPECT_EQ(p.changeRepaints, before.changeRepaints + 1);
    EXPECT_EQ(p.restores, before.restores);
    EXPECT_EQ(p.scenes, before.scenes);
    EXPECT_EQ(p.rulers, before.rulers + 1);
    EXPECT_EQ(p.blits, before.blits + 1);

    // A new background (a scroll) is the painter's to draw where needed.
    state.m_backgroundMode = 3;
    p.viewValid = false;
    Repaint(state, p);
    EXPECT_EQ(p.changesWithBackground, 1);
    EXPECT_EQ(p.backgrounds, before.backgrounds);
    EXPECT_EQ(state.m_backgroundMode, 0);

    // New buffers (a resize) are drawn whole without asking.
    p.size = QSize(700, 500);
    p.viewValid = false;
    Repaint(state, p);
    EXPECT_EQ(p.changeRepaints, before.changeRepaints + 2);
    EXPECT_EQ(p.backgrounds, before.backgrounds + 1);
    EXPECT_EQ(p.scenes, before.scenes + 1);

    // And when the painter cannot, the whole scene over a new background.
    p.onlyChanges = false;
    state.m_backgroundMode = 3;
    p.viewValid = false;
    Repaint(state, p);
    EXPECT_EQ(p.backgrounds, before.backgrounds + 2);
    EXPECT_EQ(p.scenes, before.scenes + 2);
}

TEST(PaintPipeline, AViewMoveTakesTheDisplayAlongAndARebuildSupersedesIt)
{
    CStagePaintState state;
    CountingPainter p;
    PaintStage(state, p);
    p.viewValid = false;
    Repaint(state, p);

    // A scroll or zoom alone: the standing display goes to the new view.
    state.m_viewMoved = true;
    state.m_backgroundMode = 3;
    p.viewValid = false;
    CountingPainter before = p;
    Repaint(state, p);
    EXPECT_EQ(p.moves, before.moves + 1);
    EXPECT_EQ(p.rebuilds, before.rebuilds);
    EXPECT_FALSE(state.m_viewMoved);

    // Moved and changed together: one rebuild at the new view does both.
    state.m_viewMoved = true;
    state.m_rebuildDisplay = true;
    p.viewValid = false;
    before = p;
    Repaint(state, p);
    EXPECT_EQ(p.rebuilds, before.rebuilds + 1);
    EXPECT_EQ(p.moves, before.moves);
    EXPECT_FALSE(state.m_viewMoved);
    EXPECT_FALSE(state.m_rebuildDisplay);
}

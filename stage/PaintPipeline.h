#pragma once

// The decisions of a stage paint: whether it only blits the cached picture,
// only redraws the overlays, fits the view first, reallocates the buffers,
// renders or restores the background, rebuilds the display lists, and then
// draws the scene. The view supplies the steps; tests count them.

#include "editing/EditingViews.h"

#include <QSize>

class IStagePainter
{
public:
    virtual ~IStagePainter() = default;

    // Reads the display depth; true when it changed since the last paint.
    virtual bool UpdateDisplayDepth() = 0;
    virtual bool HasTimeline() const = 0;
    // The current timeline's view-valid flag: its zoom, scroll and layout
    // are what the cached picture shows.
    virtual bool IsViewValid() const = 0;
    virtual void SetViewValid() = 0;
    virtual bool HasStoredViewport() const = 0;
    virtual bool IsTextEditorOpen() const = 0;
    virtual QSize ClientSize() const = 0;

    virtual void ReadDesignOptions() = 0;
    virtual void InitialFit() = 0;
    virtual void ReallocateBuffers(QSize size) = 0;
    virtual void RenderBackground() = 0;
    virtual void RestoreBackground() = 0;
    virtual void RebuildDisplay() = 0;
    // The display as it stands, taken to the view's new origin or zoom.
    virtual void MoveDisplayToView() = 0;
    // Draws again only what the display changed since the picture was
    // drawn, over the standing background, or with a new one (when the view
    // asked for it) only where a scroll exposed; false when the whole scene
    // must be drawn.
    virtual bool RepaintChanges(bool newBackground) = 0;
    virtual void DrawScene() = 0;
    virtual void DrawRulers() = 0;
    // Copies the composed picture to the window and draws the overlays.
    virtual void BlitAndOverlay() = 0;
    virtual void RepaintFromCache(int flags) = 0;
    virtual void PaintOverlays() = 0;
};

// One paint of the stage (every paint event of the view), over any state
// with the members of CStagePaintState.
template <class State>
void PaintStage(State& state, IStagePainter& painter)
{
    // A new depth needs buffers of its format before anything is shown.
    const bool depthChanged = painter.UpdateDisplayDepth();
    if (depthChanged) {
        state.m_pixelBytes = -1;
        state.m_needsRepaint = true;
    }
    if (!state.m_needsRepaint && !state.m_playing) {
        painter.RepaintFromCache(-1);
        return;
    }
    if (painter.HasTimeline() && painter.IsViewValid() && !state.m_rebuildDisplay && !depthChanged) {
        if (painter.IsTextEditorOpen() || state.m_needsRepaint)
            painter.RepaintFromCache(-1);
        else
            painter.PaintOverlays();
        return;
    }
    if (painter.HasTimeline())
        painter.SetViewValid();
    state.m_needsRepaint = false;
    if (!state.m_optionsApplied) {
        painter.ReadDesignOptions();
        state.m_optionsApplied = true;
    }
    if (!state.m_fitted || (painter.HasTimeline() && !painter.HasStoredViewport())) {
        state.m_fitted = true;
        // The fitted stage is drawn in this same paint: a paint of its own
        // would show the window once without the stage and then again.
        painter.InitialFit();
        // A timeline with nothing to fit to (an empty movie size) stores no
        // view: it is tried again at the next paint rather than here.
        if (painter.HasTimeline() && !painter.HasStoredViewport())
            return;
        state.m_needsRepaint = true;
        PaintStage(state, painter);
        return;
    }
    const QSize size = painter.ClientSize();
    const long long bytes = (long long)size.width() * size.height() * 4;
    const bool newBuffers = bytes != state.m_pixelBytes;
    if (newBuffers) {
        painter.ReallocateBuffers(size);
        state.m_pixelBytes = bytes;
    }
    if (state.m_rebuildDisplay)
        painter.RebuildDisplay();
    else if (state.m_viewMoved)
        painter.MoveDisplayToView();
    state.m_rebuildDisplay = false;
    state.m_viewMoved = false;
    const bool newBackground = state.m_backgroundMode == 2 || state.m_backgroundMode == 3;
    if (newBuffers || !painter.RepaintChanges(newBackground)) {
        if (newBuffers || newBackground)
            painter.RenderBackground();
        else
            painter.RestoreBackground();
        painter.DrawScene();
    }
    state.m_backgroundMode = 0;
    painter.DrawRulers();
    painter.BlitAndOverlay();
}


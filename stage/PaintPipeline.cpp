/*
 * Picks the least work that brings the stage up to date: showing the cached picture, drawing the
 * overlays alone, or a full pass. A full pass may fit the view first, then readies buffers and
 * background, rebuilds the display if asked, and draws scene, rulers and overlays. The state's
 * flags carry requests from one paint to the next.
 */
#include "stage/PaintPipeline.h"

void PaintStage(CStagePaintState& state, IStagePainter& painter)
{
    // A new depth needs buffers of its format before anything is shown.
    const bool depthChanged = painter.UpdateDisplayDepth();
    if (depthChanged) {
        // No real byte count is negative, so the comparison further down is sure to reallocate the
        // buffers.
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
        // Set before the call, so a paint started from within the fit does not find the flag still
        // clear.
        state.m_fitted = true;
        // The fit repaints by itself.
        painter.InitialFit();
        return;
    }
    const QSize size = painter.ClientSize();
    // Widened before multiplying, so a large client area cannot overflow int.
    const long long bytes = (long long)size.width() * size.height() * 4;
    if (bytes != state.m_pixelBytes) {
        painter.ReallocateBuffers(size);
        state.m_pixelBytes = bytes;
        painter.RenderBackground();
    } else if (state.m_backgroundMode == 2 || state.m_backgroundMode == 3) {
        painter.RenderBackground();
    } else {
        painter.RestoreBackground();
    }
    if (state.m_rebuildDisplay) {
        painter.RebuildDisplay();
        state.m_rebuildDisplay = false;
    }
    painter.DrawScene();
    state.m_backgroundMode = 0;
    painter.DrawRulers();
    painter.BlitAndOverlay();
}

#pragma once

// The stage view. PLACEHOLDER until the real stage view
// replaces this file pair: it carries exactly what the command layer and the
// movie frame use. The real view keeps the base CStageViewBase (the refresh
// state m_rebuildDisplay, m_backgroundMode, m_fitted, m_needsRepaint, the
// playback state m_playing and m_timerId, m_rulerWidth and m_textEditor) and
// overrides its operations; the stage library links editing, never the
// other way round (editing/EditingViews.h).

#include "editing/EditingViews.h"
#include "editing/MovieCommandIds.h"

#include <vector>
#include "platform/ui/Frames.h"

class CMovieFrameBase;

class CDrawView : public CView, public CStageViewBase
{
public:
    explicit CDrawView(QWidget* parent = nullptr);

    // The movie frame that holds the view.
    void SetOwnerFrame(CMovieFrameBase* frame) { m_ownerFrame = frame; }
    CMovieFrameBase* GetOwnerFrame() const { return m_ownerFrame; }

    void Redraw() override;
    bool EndTextEditing() override;
    void StopPlayback() override;
    int StartPlayTimer(int periodMs) override;
    void EnableTips(bool enable) override { m_tipsEnabled = enable; }
    void PlaceTipsAtTopOfMouse() override { m_tipsAtTop = true; }
    void PlaceTipsBelowMouse() override { m_tipsAtTop = false; }
    void ZoomAt(int clientX, int clientY, double zoom) override;
    void ZoomFitInWindow() override {}
    void ZoomShowAll() override {}
    void SetZoomPercent(int) override {}
    void SetAutoFit(bool autoFit) override { m_autoFit = autoFit; }
    void LayoutScrollBars() override {}
    void OnEditCopy() override {}
    void InsertLineBreak() override {}

    bool AreTipsEnabled() const { return m_tipsEnabled; }
    bool AreTipsAtTopOfMouse() const { return m_tipsAtTop; }
    // How often the view was repainted at once (tests).
    int GetRedrawCount() const { return m_redrawCount; }
    // The last period that playback started with.
    int GetPlayPeriod() const { return m_playPeriod; }
    // Commands forwarded by the frame (Convert to Symbol), in order.
    std::vector<UINT> m_receivedCommands;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CMovieFrameBase* m_ownerFrame = nullptr;
    bool m_tipsEnabled = true;
    bool m_tipsAtTop = true;
    bool m_autoFit = true;
    int m_redrawCount = 0;
    int m_playPeriod = 0;
};

#pragma once

// The movies bar above the stage of a movie frame (dialog 286).
// PLACEHOLDER until the scene navigation is built: the scene name, the zoom
// combo (control 1238) and what the command layer and frame call.

#include "editing/EditingViews.h"
#include "editing/MovieCommandIds.h"
#include "platform/ui/CmdTarget.h"

#include <QWidget>

class QComboBox;
class QLabel;

constexpr int IDC_ZOOM_COMBO = 1238;

class CMoviesBar : public QWidget, public CCmdTarget, public CMoviesBarBase
{
public:
    CMoviesBar();

    // The stage the zoom combo acts on (the frame's own).
    void SetStage(CStageViewBase* stage) { m_stage = stage; }

    void RebuildSceneMenu(int reason) override;
    void OnSceneNameClick() override { ++m_sceneNameClicks; }
    void ClearEditPath() override {}
    void OnNewScene() override { ++m_newSceneCount; }
    void SelectZoomEntry(int index) override;
    void OnSelChangeZoom() override;
    void SetZoomText(const char* text) override;

    QComboBox* GetZoomCombo() const { return m_zoom; }
    QString GetZoomText() const;

    int m_rebuildCount = 0;
    int m_lastRebuildReason = 0;
    int m_sceneNameClicks = 0;
    int m_newSceneCount = 0;

private:
    CStageViewBase* m_stage = nullptr;
    QLabel* m_sceneName;
    QComboBox* m_zoom;
};

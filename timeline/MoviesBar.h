#pragma once

// The movies bar above the stage of a movie frame: the scene's name and its
// menu (switch scene, New Scene), the edit path (one clickable entry per
// symbol level entered; a click goes back to that level) and the zoom combo,
// which always shows the stage's zoom.
//
// The scene menu's items carry command ids that this bar alone hands out
// (10000 upward, one per scene for the bar's life): the Scene pane lists
// them as item data and asks the active bar which scene an id names.

#include "editing/EditingViews.h"
#include "editing/MovieCommandIds.h"
#include "platform/String.h"
#include "platform/ui/CmdTarget.h"

#include <QWidget>

#include <map>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

constexpr int IDC_ZOOM_COMBO = 1238;

class CMoviesBar : public QWidget, public CCmdTarget, public CMoviesBarBase
{
public:
    static constexpr int FirstSceneCommand = 10000;
    static constexpr int MaxPathLevels = 30;

    CMoviesBar();
    ~CMoviesBar() override;

    // The stage the zoom combo acts on (the frame's own); the combo follows
    // its zoom from now on.
    void SetStage(CStageViewBase* stage);

    // The menu from the current movie (the frame's own while it is active),
    // then the Scene pane from the menu when this is the active bar.
    void RebuildSceneMenu(int reason) override;
    // The menu alone.
    void LoadSceneItems();
    void OnSceneNameClick() override;
    void ClearEditPath() override;
    void AddPathButton(int level, int kind, const CString& name) override;
    void OnNewScene() override;
    void SelectZoomEntry(int index) override;
    void OnSelChangeZoom() override;
    void SetZoomText(const char* text) override;

    // One scene of the menu, in the movie's scene order.
    struct CSceneItem
    {
        CString name;
        int commandId = 0;
        int sceneId = 0;
    };
    const std::vector<CSceneItem>& GetSceneItems() const { return m_sceneItems; }
    // The scene an item names; 0 for an id this bar did not hand out.
    int GetSceneId(int commandId) const;
    // The checked item's id; 0 when none.
    int GetCurrentSceneCommand() const { return m_currentCommand; }
    // A choice in the scene menu.
    void OnSceneMenuItem(int commandId);
    // A click on the label of a path level.
    void OnEditPathButton(int level);

    // The zoom typed into the combo's edit, applied as on Enter or focus
    // loss.
    void OnTypedZoom();
    // The digits of an entry, an optional "%" dropped; -1 for anything else.
    static int ParseZoomText(const QString& text);

    QComboBox* GetZoomCombo() const { return m_zoom; }
    QString GetZoomText() const;
    QMenu* GetSceneMenu() const { return m_sceneMenu; }
    QLabel* GetSceneNameLabel() const { return m_sceneName; }
    // The label of a path level; null when that level was never shown.
    QLabel* GetPathLabel(int level) const;
    // Shown path levels, and whether a level's label can be clicked.
    int GetVisiblePathLevels() const;
    bool IsPathLevelClickable(int level) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct CPathLevel
    {
        QWidget* separator = nullptr;
        QLabel* icon = nullptr;
        QLabel* label = nullptr;
        bool clickable = false;
    };

    void HidePathLevels(int from);
    void MarkCurrentPathLevel(int level);
    void ShowCurrentZoom();
    void ShowZoomPercent(int percent);
    void ShowZoomText(const QString& text);
    void ApplyZoomPercent(int percent);
    int CommandFor(int sceneId);

    CStageViewBase* m_stage = nullptr;
    QLabel* m_sceneName;
    QToolButton* m_sceneButton;
    QMenu* m_sceneMenu;
    QWidget* m_pathArea;
    QComboBox* m_zoom;
    std::vector<CPathLevel> m_path;
    std::vector<CSceneItem> m_sceneItems;
    // Scene timeline id to its item's command id, for the bar's life.
    std::map<int, int> m_commands;
    int m_nextCommand = FirstSceneCommand;
    int m_currentCommand = 0;
    // The zoom text when the combo took the focus, put back after a typo.
    QString m_savedZoomText;
};

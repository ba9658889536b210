#pragma once

// The layer list beside the frame grid: one row per layer of the current
// timeline with its kind, name, show and lock columns, folders that open
// and close, a header whose show and lock icons act on every layer, and
// the Insert Layer, Insert Layer Folder and Delete Layer buttons. It shares
// the timeline's CTimelineLayout with the frame grid, so both scroll
// together; its picture is cached and the drop line of a layer drag is
// drawn over it. Every change goes through the layer commands.

#include "editing/EditingViews.h"
#include "editing/LayerSavedSelection.h"
#include "platform/ui/Frames.h"

#include <QImage>

#include <vector>

class CTimelineLayout;
class CTimelineModel;
class QMenu;
class QToolButton;

// A press in either timeline view stops the stage's playback first.
void StopStagePlayback();

class CLayerView : public CView, public CLayerViewBase
{
public:
    static constexpr int HeaderHeight = 23;
    static constexpr int ButtonStrip = 17;
    // The header's part that holds the show-all and lock-all icons.
    static constexpr int HeaderIcons = 54;
    // The buttons' ids.
    static constexpr UINT ButtonInsertLayer = 1500;
    static constexpr UINT ButtonInsertFolder = 1501;
    static constexpr UINT ButtonDeleteLayer = 1502;

    explicit CLayerView(QWidget* parent = nullptr);

    // Rebuilds the picture and repaints at once.
    void Refresh() override;
    QToolButton* GetButton(int index) const { return m_buttons[index]; }

    // Context menu 264, each entry enabled and checked by its update rule;
    // the caller owns the menu.
    QMenu* CreateLayerMenu();
    // Renames the current layer through the rename dialog.
    void OnRenameLayer();

    // The drop line of a layer drag, in client pixels; 0 while none shows.
    int GetDropLineY() const { return m_dropLineY; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void AddLayerCommands();
    // Whether the view's update handlers offer the command now; the buttons
    // follow the same rules as the menu.
    bool IsCommandEnabled(UINT id);
    void UpdateButtons();
    // The current timeline's layout rebuilt with this view's area; null
    // without a timeline.
    CTimelineLayout* PrepareLayout();
    void OnLButtonDown(int x, int y, int clickMode);
    void PressHeader(int x, int y);
    void PressRow(CTimelineLayout& layout, int x, int y, int clickMode);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    // The layers of the selected rows as they were before the drag, top first.
    std::vector<int> DraggedLayerIds(const CTimelineLayout& layout) const;
    // The drop target moved: the cursor shows whether a drop there would
    // change anything.
    void ShowWhetherDropLands(const CTimelineModel& timeline, int targetId, bool dropAbove);
    // The drag ends, by a drop or without one: its line and cursor go.
    void EndDrag();
    void DropDraggedLayers(int targetId);
    // A right click: the row under the point alone is selected and current,
    // and the stage selection is dropped.
    void OnRButtonUp(int x, int y);
    // The first selected row becomes current; the timeline's current layer,
    // frame and selected frame follow it, with the frame selection.
    void MakeFirstSelectedRowCurrent(CTimelineLayout& layout, bool setAnchor);
    // The rows and the views that show them after a click.
    void AfterClick();
    void SetDropLine(int y);
    void RebuildPicture();
    // The rows part below the header and above the buttons, for clicks and
    // double clicks on rows.
    bool InRows(int y) const;

    QToolButton* m_buttons[3];
    UINT m_buttonCommands[3] = {};
    CLayerSavedSelection m_savedSelection;
    QImage m_picture;
    bool m_pictureDirty = true;

    bool m_dragArmed = false;
    bool m_dragging = false;
    bool m_dropAbove = false;
    int m_dropLineY = 0;
    int m_dropTargetId = -1;
    // 0 plain, 1 Shift, 2 Ctrl, at the last press.
    int m_clickMode = 0;
    bool m_selectOnRelease = false;
};

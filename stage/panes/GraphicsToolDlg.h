#pragma once

// CGraphicsToolDlg: the tools pane. One button per tool, a lock button that
// keeps the current tool after a drawing, and an options area: the Draw As
// buttons for the drawing tools and the parameter of the shape button's
// shape (corner radius, polygon sides, star points). Its buttons are the one
// way a tool is chosen: the stage's tool keys and the movie frame's tool
// commands press them (PressButton).

#include "editing/EditingViews.h"

#include <QWidget>

#include <memory>

class CNumberEdit;
class CSliderStatic;
class CToolsPopMenuPane;
class QAbstractButton;
class QLabel;
class QToolButton;

class CGraphicsToolDlg : public QWidget, public CToolsPaneBase
{
    Q_OBJECT

public:
    // Active-button indexes: 1 Transform .. 15 Hand, the buttons in a row.
    static constexpr int kToolCount = 15;
    // Controls of the options area.
    static constexpr int kCornerRadiusEdit = 1087;
    static constexpr int kOptionIcon = 1104;
    static constexpr int kPolygonSidesEdit = 1105;
    static constexpr int kStarPointsEdit = 1106;
    static constexpr int kDrawAsShapeButton = 1107;
    static constexpr int kDrawAsGraphicButton = 1108;

    explicit CGraphicsToolDlg(QWidget* parent = nullptr);
    ~CGraphicsToolDlg() override;

    // A tool button (1088-1103), the option icon or a Draw As button
    // (1104, 1107, 1108); null for other ids.
    QAbstractButton* GetButton(int id) const;
    // The three parameter edits (1087, 1105, 1106) and their sliders.
    CNumberEdit* GetParamEdit(int id) const;
    CSliderStatic* GetParamSlider(int id) const;
    // The picture a button shows, as an index of ToolIcons.
    int GetIconIndex(int id) const;
    // The shape button's shape: 1 rectangle, 2 rounded rectangle, 3 polygon,
    // 4 star.
    int GetShapeKind() const { return m_shapeKind; }
    // The fly-out, null before its first opening.
    CToolsPopMenuPane* GetShapeMenu() const { return m_shapeMenu.get(); }

    void PressButton(int buttonId) override;
    void SelectShapeKind(int kind) override;
    void ToggleKeepTool();
    void OnDrawAsShape() { SetDrawAs(0); }
    void OnDrawAsGraphic() { SetDrawAs(1); }
    void EnablePane(bool enable);
    void ReapplyActiveTool() override;
    void ShowKeepTool(bool keep) override;
    // The shape button was held down: the fly-out opens beside it.
    void OnShapeButtonMenu();

signals:
    void shapeKindChanged(int kind);

private:
    void OnTool(int buttonId);
    void SetActiveButton(int index);
    void ShowShapeOptions(bool show);
    // The option controls of a shape kind; 1 hides them all.
    void SetToolIcon(int kind);
    void SetDrawAs(int mode);
    void OnParamChanged(int editId);
    void SetButtonIcon(QAbstractButton* button, int index);
    QAbstractButton* ToolButton(int buttonId) const;

    QAbstractButton* m_toolButtons[16] = {};
    QToolButton* m_optionIcon = nullptr;
    QToolButton* m_drawAsShape = nullptr;
    QToolButton* m_drawAsGraphic = nullptr;
    QWidget* m_optionsRule = nullptr;
    QLabel* m_drawAsLabel = nullptr;
    QWidget* m_optionRule = nullptr;
    // Corner radius, polygon sides, star points, with their sliders.
    CNumberEdit* m_paramEdits[3] = {};
    CSliderStatic* m_paramSliders[3] = {};
    int m_shapeKind = 1;
    std::unique_ptr<CToolsPopMenuPane> m_shapeMenu;
};

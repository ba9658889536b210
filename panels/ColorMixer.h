#pragma once

// CShape: the colour mixer pane. It edits the workspace's current line
// (stroke well) and fill (fill well): none, solid, linear or radial gradient
// of up to 15 stops, or a bitmap of the movie picked in its grid. Colours
// are picked in the hue strip and the saturation-value square, typed as R,
// G, B and hex values or chosen from the palette; every edit goes to the
// workspace and the selection at once. A drag applies on every move without
// an undo step and once with a step on release; an edit that changes
// nothing records nothing. The command layer shows styles in it through
// CColorMixerBase. Positions below are in pixels of the pane.

#include "editing/EditingViews.h"
#include "panels/FillRamps.h"
#include "panels/GradientStops.h"
#include "panels/MixerStyle.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class CBitmapFillGrid;
class CColorField;
class CFillPreviewCtrl;
class CHuePictures;
class CNumberEdit;
class CSliderStatic;
class QCheckBox;
class QComboBox;
class QScrollBar;
class QToolButton;

class CShape : public QWidget, public CColorMixerBase
{
    Q_OBJECT

public:
    // Control ids of the pane's edits and sliders.
    enum ControlId : UINT
    {
        kEditRed = 1174,
        kEditGreen = 1175,
        kEditBlue = 1176,
        kEditAlpha = 1177,
        kEditHex = 1179,
        kEditWidth = 1180,
    };

    explicit CShape(QWidget* parent = nullptr);
    ~CShape() override;

    // CColorMixerBase.
    void ShowLineStyle(float width, COLORREF color, int alpha) override;
    void SelectNoFill() override;
    void ShowSolidFill(COLORREF color, int alpha) override;
    void ShowLinearGradient(const int ratios[], const COLORREF colors[], int count) override;
    void ShowRadialGradient(const int ratios[], const COLORREF colors[], int count) override;
    void SelectBitmapFill(int bitmapId) override;
    void LocateColorInField() override;
    COLORREF GetCurrentColor() const override;
    void ShowColorValues(COLORREF color) override;
    void UpdateControlStates() override;
    void UpdateFillType() override;
    void SetFillType(int kind) override;
    void RedrawFillWell() override;
    void RedrawActiveWell() override;
    void ApplyStyle() override;
    void RepaintBitmapGrid() override;

    // The bitmaps of the movie changed (a document opened).
    void OnBitmapsChanged();
    // Asks for image files and imports them as bitmaps of the current movie,
    // as one undo step; whether any was imported.
    bool ImportBitmap();
    // Deletes the grid's bitmap after asking, as one undo step.
    void DeleteBitmap();

    // What the pane holds, for its owner and tests.
    int GetFillType() const { return m_fillType; }
    bool IsLineOn() const { return m_lineOn; }
    const CGradientStops& GetStops() const { return m_stops; }
    int GetHueRow() const { return m_hueRow; }
    QPoint GetMarker() const { return m_marker; }
    bool IsSquareShown() const { return m_showSquare; }
    bool IsBarShown() const { return m_showBar; }
    CNumberEdit* GetEdit(UINT id) const;
    QComboBox* GetFillTypeList() const { return m_fillTypeList; }
    CBitmapFillGrid* GetBitmapGrid() const { return m_grid; }
    CFillPreviewCtrl* GetBar() const { return m_bar; }
    QCheckBox* GetTiledBox() const { return m_tiledBox; }
    QToolButton* GetDeleteButton() const { return m_deleteButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    // The slider buttons' presses and releases.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Drag { None, Square, Hue, Stop };

    void CreateControls();
    void CreateEdits();
    void CreateBitmapControls();
    CMixerValues Values(bool forLine) const;
    // The style last shown or sent, which a live drag step or a refresh
    // that keeps it does not send again.
    void RememberShownStyle();
    // Sends the style being edited to the workspace and the selection: a
    // style unlike the one last shown always, the same one only with
    // evenIfShown (the user chose it) once no drag is live.
    void SendStyle(bool evenIfShown);
    void SetActiveColor(COLORREF color);
    int ActiveAlpha() const;
    void SetAlphaValue(int alpha);
    void SwitchWell(bool toLine);
    void ShowGradient(int type, const int ratios[], const COLORREF colors[], int count);
    void PassStops();
    void SyncSliders();
    void SetHueRow(int row);
    void TakeColorAtMarker();
    void SelectedStopTakesColor();

    void OnRgbChanged(UINT id);
    void OnAlphaChanged();
    void OnHexChanged();
    void OnWidthChanged();
    void OnFillTypeChosen(int index);
    void OnPaletteColor(int target, COLORREF color);
    void OnNoColor();
    void OpenPalette();
    void OnBitmapPicked();
    void UpdateBitmapScrollBar();

    bool PressHueStrip(QPoint point);
    bool PressSquare(QPoint point);
    bool PressBar(QPoint point);
    bool PressWells(QPoint point);
    void RemoveStopAt(QPoint point);
    QString TipAt(QPoint point) const;

    void PaintWell(class QPainter& painter, bool line);
    void PaintSwatchContent(class QPainter& painter, bool line, const class QRect& box);
    void PaintHueStrip(class QPainter& painter);
    void PaintMarkers(class QPainter& painter);

    std::unique_ptr<CHuePictures> m_hues;
    CGradientStops m_stops;
    bool m_lineOn = false;
    int m_lineAlpha = 100;
    int m_fillType = 0;
    int m_red = 0, m_green = 0, m_blue = 0, m_alpha = 100;
    float m_width = 1.0f;
    int m_hueRow = 0;
    QPoint m_marker;
    Drag m_drag = Drag::None;
    int m_dragStopId = -1;
    bool m_dragging = false;
    // A live drag changed the selection without a step: its release records.
    bool m_unrecordedDrag = false;
    bool m_shownOnce = false;
    // The edit of the slider being dragged, disabled until the release.
    CNumberEdit* m_heldEdit = nullptr;
    bool m_showSquare = false, m_showBar = false, m_showHue = false, m_showBigPreview = true;
    CMixerStyle m_shownLine;
    CMixerStyle m_shownFill;

    CNumberEdit* m_widthEdit;
    CNumberEdit* m_redEdit;
    CNumberEdit* m_greenEdit;
    CNumberEdit* m_blueEdit;
    CNumberEdit* m_alphaEdit;
    CNumberEdit* m_hexEdit;
    CSliderStatic* m_widthSlider;
    CSliderStatic* m_redSlider;
    CSliderStatic* m_greenSlider;
    CSliderStatic* m_blueSlider;
    CSliderStatic* m_alphaSlider;
    QComboBox* m_fillTypeList;
    QToolButton* m_importButton;
    QToolButton* m_deleteButton;
    QCheckBox* m_tiledBox;
    CBitmapFillGrid* m_grid;
    QScrollBar* m_gridScroll;
    CColorField* m_field;
    CFillPreviewCtrl* m_bar;
    CFillPreviewCtrl* m_bigPreview;
};

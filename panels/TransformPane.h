#pragma once

// CTransform: the Transform pane. It shows the selection's position, size,
// size in percent and the two skews with its colour effect (none, alpha, a
// tint or advanced multipliers and offsets), and hands every committed value,
// with all the others, to ApplyTransformValues; then it refills its fields
// from the selection. It keeps only the remembered scales and the link
// toggles of its own.

#include "editing/EditingViews.h"
#include "platform/Types.h"

#include <QPointer>
#include <QWidget>

#include <map>

class CColorPalatteDLG;
class CMycolorButton;
class CNumberEdit;
class CSliderStatic;
class QComboBox;
class QLabel;
class QToolButton;

class CTransform : public QWidget, public CTransformPaneBase
{
    Q_OBJECT

public:
    // Control ids of the pane's fields.
    enum ControlId : UINT
    {
        kEditX = 1011,
        kEditY = 1012,
        kEditWidth = 1013,
        kEditHeight = 1014,
        kEditSkewHorizontal = 1015,
        kEditSkewVertical = 1016,
        kEditWidthPercent = 1017,
        kEditHeightPercent = 1018,
        kAngleLinkPicture = 1027,
        kSizeLinkPicture = 1028,
        kToggleSizeLink = 1029,
        kToggleAngleLink = 1030,
        kColorEffectCombo = 1031,
        kEditAlpha = 1032,
        kEditTint = 1033,
        kTintColorButton = 1034,
        kEditRedMultiplier = 1035,
        kEditRedOffset = 1037,
        kEditGreenMultiplier = 1039,
        kEditGreenOffset = 1041,
        kEditBlueMultiplier = 1043,
        kEditBlueOffset = 1045,
        kEditAlphaMultiplier = 1047,
        kEditAlphaOffset = 1049,
        kFirstSlider = 1288,
    };

    explicit CTransform(QWidget* parent = nullptr);
    ~CTransform() override;

    // Enables the fields (the sliders of the current colour effect only) and
    // follows the selection.
    void EnableAndRefresh(bool enable) override;
    // The fields from the selection: measured values, colour rows.
    void UpdateValues() override;

    // Applies the values of every field to the selection.
    void ApplyValues();
    void SyncSliders();
    // Shapes take no colour effect: a selection holding one sets None and
    // locks the colour rows.
    void UpdateFromSelection();
    // Whether the typed percentages keep the width and height within 0.05 and
    // 3276.7; otherwise the fields are put back with a message.
    bool CheckScaleRange(double scaleX, double scaleY, double width, double height);
    // Refills the fields from the measured selection; 0 when there is none.
    int UpdateTransformPaneValues();

    CNumberEdit* GetEdit(UINT id) const;
    CSliderStatic* GetSlider(UINT id) const;
    QComboBox* GetColorEffectCombo() const { return m_colorEffect; }
    CMycolorButton* GetTintButton() const { return m_tintButton; }
    QToolButton* GetToggle(UINT id) const;
    // The shared palette while this pane holds it; null once it is gone.
    CColorPalatteDLG* GetPalette() const;
    bool IsAngleLinked() const { return m_angleLink; }
    bool IsSizeLinked() const { return m_sizeLink; }
    double GetRememberedWidthScale() const { return m_widthScale; }
    double GetRememberedHeightScale() const { return m_heightScale; }
    // The colour rows are hidden and the pane is compact.
    bool IsCompact() const { return m_compact; }

    void OnColorEffectChange();
    void OnToggleConstrainAngle();
    void OnToggleConstrainSize();
    void OnColorButton();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CNumberEdit* AddEdit(UINT id, UINT tooltip);
    void BuildColorRows(class QGridLayout* grid, int row);
    void ShowColorRows(int selection);
    void EnableColorControls(bool enable);
    void OnNumberEditChanged();
    void OnColorPicked(int target, COLORREF color);
    void SetCompact(bool compact);
    // The percentages shown become the base of the size check.
    void RememberShownScales();
    // Every control at once; the pane edits only a selection.
    void EnableControls(bool enable);
    void ShowNoSelection();

    bool m_angleLink = false;
    bool m_sizeLink = false;
    bool m_angleSwitchedOn = false;
    bool m_sizeSwitchedOn = false;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    bool m_compact = true;
    QComboBox* m_colorEffect = nullptr;
    std::map<UINT, CNumberEdit*> m_edits;
    // Each slider with the edit it drives.
    std::map<UINT, CSliderStatic*> m_sliders;
    std::map<CSliderStatic*, CNumberEdit*> m_sliderEdits;
    std::map<UINT, QToolButton*> m_toggles;
    QToolButton* m_angleLinkPicture = nullptr;
    QToolButton* m_sizeLinkPicture = nullptr;
    CMycolorButton* m_tintButton = nullptr;
    // The colour rows by effect: alpha, tint, advanced.
    std::vector<QWidget*> m_alphaRow;
    std::vector<QWidget*> m_tintRow;
    std::vector<QWidget*> m_advancedRows;
    QLabel* m_percentLabel = nullptr;
    QPointer<CColorPalatteDLG> m_palette;
    double m_widthScale = 1.0;
    double m_heightScale = 1.0;
    // What the frame last asked for; without a selection the controls stay
    // off either way.
    bool m_paneEnabled = true;
};

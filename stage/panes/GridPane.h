#pragma once

// CGridPane: the modal dialog "Grid" that edits the stage grid every stage
// paints and snaps with: colour, horizontal and vertical spacing (4..40
// stage pixels), shown or not, and snapping (off, normal, exact). It works
// on its own copy; OpenGridSettings takes the copy into the grid settings
// after OK only.

#include "platform/Types.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class CColorPalatteDLG;
class CMycolorButton;
class CNumberEdit;
class CSliderStatic;
class QCheckBox;
class QRadioButton;

class CGridPane : public QDialog
{
public:
    static constexpr int kMinimumSpacing = 4;
    static constexpr int kMaximumSpacing = 40;
    static constexpr UINT kWidthEdit = 1102;
    static constexpr UINT kHeightEdit = 1103;

    // The values are taken as the grid settings hold them (bytes).
    CGridPane(uint8_t show, uint8_t spacingWidth, uint8_t spacingHeight, uint8_t snapMode, COLORREF color,
              QWidget* parent = nullptr);
    ~CGridPane() override;

    int GetShow() const { return m_show; }
    int GetSpacingWidth() const { return m_spacingWidth; }
    int GetSpacingHeight() const { return m_spacingHeight; }
    int GetSnapMode() const { return m_snapMode; }
    COLORREF GetColor() const { return m_color; }

    CMycolorButton* GetColorButton() const { return m_colorButton; }
    CNumberEdit* GetWidthEdit() const { return m_widthEdit; }
    CNumberEdit* GetHeightEdit() const { return m_heightEdit; }
    CSliderStatic* GetWidthSlider() const { return m_widthSlider; }
    CSliderStatic* GetHeightSlider() const { return m_heightSlider; }
    QCheckBox* GetShowCheck() const { return m_showCheck; }
    QCheckBox* GetSnapCheck() const { return m_snapCheck; }
    QRadioButton* GetNormalRadio() const { return m_normalRadio; }
    QRadioButton* GetExactRadio() const { return m_exactRadio; }
    // The colour pop-up, null before the colour button was first clicked.
    CColorPalatteDLG* GetPalette() const { return m_palette.get(); }

    // OK closes only when both spacings hold a value in range; a typed
    // value that is not is refused with its message first.
    void accept() override;

private:
    void OnColorButton();
    void OnColorChanged(int target, COLORREF color);
    void OnSnapToGrid();
    void UpdateSnapMode();
    void OnSpacingChanged(UINT editId);
    // Commits the typed text of an edit; false when it was refused.
    static bool CommitTyped(CNumberEdit* edit);

    int m_show;
    int m_spacingWidth;
    int m_spacingHeight;
    int m_snapMode;
    COLORREF m_color;

    CMycolorButton* m_colorButton = nullptr;
    CNumberEdit* m_widthEdit = nullptr;
    CSliderStatic* m_widthSlider = nullptr;
    CNumberEdit* m_heightEdit = nullptr;
    CSliderStatic* m_heightSlider = nullptr;
    QCheckBox* m_showCheck = nullptr;
    QCheckBox* m_snapCheck = nullptr;
    QRadioButton* m_normalRadio = nullptr;
    QRadioButton* m_exactRadio = nullptr;
    std::unique_ptr<CColorPalatteDLG> m_palette;
};

// Edit Grid Settings: the dialog with the current grid settings; after OK
// they take its values and the stage renders its background and grid anew.
// True after OK.
bool OpenGridSettings(QWidget* parent);

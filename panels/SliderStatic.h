#pragma once

// CSliderStatic: the small button beside a number edit that pops up a
// slider while pressed. Dragging shows the value live in the bound edit
// (without validation or notification); releasing closes the slider and has
// the edit send valueChanged once. With an empty range the button opens
// nothing.
//
//     m_alphaSlider.Setup(0, 100, alpha, &m_alphaEdit, TRUE);
//     m_alphaSlider.SetPos(newAlpha); // after the edit changed by other means

#include "panels/SkinScrollPainter.h"
#include "platform/Types.h"

#include <QLabel>
#include <QPointer>

class CNumberEdit;

class CSliderStatic : public QLabel
{
    Q_OBJECT

public:
    // The button's pictures.
    static constexpr UINT kBitmapNormal = 331;
    static constexpr UINT kBitmapHot = 332;
    static constexpr UINT kBitmapDisabled = 330;

    explicit CSliderStatic(QWidget* parent = nullptr);
    ~CSliderStatic() override;

    // integer FALSE: the value counts quarters and shows as value x 0.25.
    void Setup(int minimum, int maximum, int value, CNumberEdit* edit, BOOL integer);
    void SetPos(int value) { m_value = value; }
    int GetPos() const { return m_value; }
    CNumberEdit* GetEdit() const { return m_edit; }
    // Shows the normal or disabled picture, as the button is enabled.
    void RefreshBitmap();
    UINT GetBitmapId() const { return m_bitmapId; }

    // The slider's window while it is open, or null.
    QWidget* GetPopup() const;
    const CSkinScrollPainter& GetPainter() const { return m_painter; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowBitmap(UINT id);

    bool m_hot = false;
    bool m_trackRectSet = false;
    bool m_dragging = false;
    int m_minimum = 1;
    int m_maximum = 1;
    int m_value = 1;
    CSkinScrollPainter m_painter;
    SliderRect m_trackRect;
    QPointer<CNumberEdit> m_edit;
    BOOL m_integer = TRUE;
    UINT m_bitmapId = 0;
    class Popup;
    Popup* m_popup = nullptr;
};

#pragma once

// CFillPreviewCtrl: shows a fill (nothing, a colour, a linear or a radial
// gradient), translucent ones over white with grey grid lines, inside a
// one-pixel sunken frame. It owns the linear and radial ramps built from
// its stops, which its owner reads to pick a new stop's colour and to draw
// a gradient in its fill well. The picture is computed by RenderPreview at
// the device's pixels; nothing is read back from the screen.

#include "panels/FillRamps.h"

#include <QWidget>

class CFillPreviewCtrl : public QWidget
{
public:
    explicit CFillPreviewCtrl(QWidget* parent = nullptr);

    // The picture takes the client size less the frame.
    void ResetLayout();
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    void SetColor(COLORREF color) { m_color = color; }
    void SetAlpha(int alpha) { m_alpha = alpha; }
    // Rebuilds the ramps unless the stops equal the ones held.
    void SetGradientStops(const MixerStops& stops);
    const MixerStops& GetStops() const { return m_stops; }

    const CColorRamp& GetLinearRamp() const { return m_linear; }
    const CColorRamp& GetRadialRamp() const { return m_radial; }
    QSize GetPictureSize() const { return m_pictureSize; }

    // The picture as painted, at device pixels.
    QImage RenderPicture(qreal devicePixelRatio) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildRamps();

    int m_mode = kPreviewSolid;
    COLORREF m_color = 0;
    int m_alpha = 100;
    MixerStops m_stops;
    CColorRamp m_linear;
    CColorRamp m_radial;
    QSize m_pictureSize{120, 18};
};

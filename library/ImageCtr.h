#pragma once

// The Library pane's bitmap preview (CImageCtr): the picture on a background
// colour, unscaled and centred when it fits, else scaled down to fit with
// its aspect ratio. It keeps its own (shared) copy of the picture, so that
// the bitmap item may go at any time.

#include "platform/Types.h"

#include <QImage>
#include <QRect>
#include <QWidget>

class CImageCtr : public QWidget
{
public:
    explicit CImageCtr(QWidget* parent = nullptr);

    // Stores and repaints at once; a null image paints the colour alone.
    void SetImage(const QImage& image, COLORREF color);
    void SetBackColor(COLORREF color);
    const QImage& GetImage() const { return m_image; }
    COLORREF GetBackColor() const { return m_backColor; }

    // Where a picture of the size is drawn in an area of the size.
    static QRect ImageRect(QSize image, QSize area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    COLORREF m_backColor = 0xFFFFFF;
};

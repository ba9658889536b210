#pragma once

// CColorField: the colour mixer's square. It shows a picture that its owner
// keeps (width x height COLORREF values stored column by column) and a
// crosshair marker at the picked point. During a drag the marker moves by
// drawing it twice with exclusive-or on the field's surface; the full
// picture is drawn again when the drag ends. The owner does all hit testing
// and colour computing. The surface holds device pixels: the picture is
// blended between its pixels, the marker's lines are one device pixel.
//
//     m_field.ResizeBuffer(m_svPicture.data());   // after the field got its size
//     m_field.SetMarker(x, y); m_field.update();
//     press: m_field.BeginMarkerDrag(x, y); move: MoveMarker(x, y), DrawDragMarker();
//     release: m_field.EndMarkerDrag(x, y);

#include "platform/Types.h"

#include <QImage>
#include <QWidget>

class CColorField : public QWidget
{
public:
    explicit CColorField(QWidget* parent = nullptr);

    // The picture fills the field's current client size; it is not owned.
    void ResizeBuffer(const COLORREF* picture);
    void SetPicture(const COLORREF* picture) { m_picture = picture; }
    void SetMarker(int x, int y) { m_marker = QPoint(x, y); }
    QPoint GetMarker() const { return m_marker; }
    QSize GetPictureSize() const { return m_pictureSize; }

    void BeginMarkerDrag(int x, int y);
    void MoveMarker(int x, int y);
    void DrawDragMarker();
    void EndMarkerDrag(int x, int y);
    bool IsDragging() const { return m_dragging; }

    // What the field shows (device pixels): the picture and marker, with any
    // drag feedback.
    const QImage& GetSurface();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Compose();
    QSize DeviceSize() const;
    // The picture's colour at a client position between its pixels.
    QRgb PictureColorAt(double x, double y) const;
    QImage PictureAtClientPixels() const;
    // The marker at a client point, drawn in device pixels.
    void DrawMarker(int clientX, int clientY, bool exclusiveOr);
    void PlotMarkerPixel(int x, int y, bool exclusiveOr);

    QSize m_pictureSize{84, 84};
    const COLORREF* m_picture = nullptr;
    QPoint m_marker{0, 0};
    QPoint m_dragPrevious;
    QPoint m_dragCurrent;
    bool m_dragging = false;
    QImage m_surface;
};

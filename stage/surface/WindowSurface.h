#pragma once

// A view's client area as a raster image: everything a view draws "on the
// window" (blits, overlays, exclusive-or feedback) goes into this image,
// and the widget's paint event only copies it out. CSurfaceDC is the
// device-context layer over such an image: exclusive-or drawing and the
// lines the views draw with.

#include "platform/Types.h"
#include "stage/surface/PixelCanvas.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <optional>

class QWidget;

class CWindowSurface
{
public:
    // Sized to the client (logical pixels) at the screen's device pixel
    // ratio: painters on the image draw in client pixels and fill device
    // pixels. True when the image was made anew.
    bool Resize(QSize client, qreal devicePixelRatio = 1.0);
    // The image to draw on anywhere: while the surface follows a picture it
    // takes its own pixels back first, a copy of the picture.
    QImage& Image();
    // The image to draw on inside `bounds` (client pixels) only: the next
    // catch-up takes those pixels back from the picture.
    QImage& Overlay(const QRegion& bounds);
    const QImage& Image() const { return Shown(); }
    // The extent in client pixels, and the colour shown at a client point
    // (its first device pixel).
    QRect Rect() const;
    QRgb PixelAt(QPoint client) const;
    // The device pixels of a client rectangle, drawn back 1:1 at its place.
    QImage Copy(const QRect& client) const;
    // Copies the rectangle (client pixels) of the picture (same place,
    // clipped to both) in, converting only when the formats or the pixel
    // ratios differ.
    void Blit(const QImage& picture, const QRect& rect);
    // Whether the surface can show the picture itself: it has the image's
    // size, format and pixel ratio, and nothing paints on the image.
    bool CanFollow(const QImage& picture) const;
    // Shows the picture itself, its pixels shared instead of copied, until
    // something draws on the surface (see Image()).
    void Follow(const QImage& picture);
    // To be called before the picture is drawn on inside `changed`: the
    // surface lets go of its pixels (which the drawing would otherwise copy
    // first) and shows its own again, as they were, until it follows,
    // copies or catches up with the picture once more.
    void Release(const QImage& picture, const QRegion& changed);
    // Shows the picture on the surface's own pixels by copying only where
    // they may differ from it (what the picture changed since, what was
    // drawn over them since); false when that is not known or not cheaper
    // than following the picture.
    bool CatchUp(const QImage& picture);
    // What changed on the surface since the widget showed it (client
    // pixels).
    QRegion Unshown() const { return m_unshown; }
    // Copies the exposed part to the widget (inside its paint event).
    void Show(QWidget& widget, const QRegion& exposed);

private:
    bool Shares(const QImage& picture) const;
    // Stops following: the surface shows its own pixels again.
    void ShowOwn();
    // While following, copies the picture into the surface's own pixels and
    // shows them.
    void TakeBack();
    // Whether the surface shows its own pixels and nothing has been
    // written to them.
    bool ShowsBlank() const;
    // What the surface shows, its own pixels made white first when nothing
    // has been written to them yet.
    QImage& Shown() const;

    // What the surface shows.
    mutable QImage m_image;
    // The surface's own pixels while it follows a picture.
    QImage m_own;
    // The own pixels (m_image, or m_own while following) have not been
    // written since the last resize: they stand for white.
    mutable bool m_blank = false;
    // Where the own pixels may differ from the picture they were last
    // brought up to: the picture's changes and what was drawn over them
    // since. None when that is not known.
    std::optional<QRegion> m_stale;
    QRegion m_unshown;
};

class CSurfaceDC : public QPainter
{
public:
    explicit CSurfaceDC(QImage& image);

    // Exclusive-or drawing: drawing the same again restores the picture.
    void SetXor(bool on);
    // A one-pixel line in the pen's colour, both ends included.
    void Line(int x0, int y0, int x1, int y1, COLORREF color, Qt::PenStyle style = Qt::SolidLine);

private:
    QImage& m_image;
};

#pragma once

// For tests on a screen of two device pixels per client pixel.

#include <QImage>
#include <QRect>

// Some device pixel of the client rectangle differs from another device
// pixel of the same client pixel: the area was drawn at device pixels, not
// copied up from client pixels.
inline bool HasDeviceDetail(const QImage& image, const QRect& client)
{
    for (int y = client.top(); y <= client.bottom(); ++y)
        for (int x = client.left(); x <= client.right(); ++x) {
            const QRgb first = image.pixel(2 * x, 2 * y);
            if (image.pixel(2 * x + 1, 2 * y) != first || image.pixel(2 * x, 2 * y + 1) != first
                || image.pixel(2 * x + 1, 2 * y + 1) != first)
                return true;
        }
    return false;
}

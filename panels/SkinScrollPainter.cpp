/*
 * Turns mouse positions into slider values and paints the pop-up. Open sorts the range, picks the
 * direction from the track's shape, places the frame, groove and thumb area, and calls Track for
 * the first thumb position. Track then updates value and thumb for later positions, using the
 * travel and groove that Open left behind. Paint reads the same rectangles, shifted from screen to
 * window coordinates.
 */
#include "panels/SkinScrollPainter.h"

#include "panels/PanelDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Red is in the low byte: 0xD8E9EC is red EC, green E9, blue D8.
constexpr COLORREF kSliderFace = 0xD8E9EC;
constexpr COLORREF kSliderLight = 0xFFFFFF;
constexpr COLORREF kSliderDark = 0x99A8AC;
// The thumb image: 18 pixels across the groove, 10 along it.
constexpr int kThumbAcross = 18;
constexpr int kThumbAlong = 10;

// A bevelled thumb in the face colours; pressed, its bevel is sunken.
COLORREF ThumbPixel(int across, int along, bool pressed)
{
    const bool outer = across == 0 || along == 0 || across == kThumbAcross - 1 || along == kThumbAlong - 1;
    if (outer)
    {
        const bool lit = across == 0 || along == 0;
        // Pressing swaps the light and dark edges. Corners shared by both count as lit, because
        // the test looks at the near edges.
        return (lit != pressed) ? kSliderLight : kSliderDark;
    }
    // The line lies at along 4 and covers across 4 to 13.
    if (along == kThumbAlong / 2 - 1 && across > 3 && across < kThumbAcross - 4)
        return kSliderDark; // the grip line
    return kSliderFace;
}

} // namespace

bool CSkinScrollPainter::Open(const SliderRect& trackRect, int minimum, int maximum, int value, int anchorX,
                              int anchorY, bool place)
{
    m_low = std::min(minimum, maximum);
    m_high = std::max(minimum, maximum);
    // An empty range would divide by zero when the thumb is placed.
    if (m_low == m_high)
    {
        m_open = false;
        return false;
    }
    m_width = std::abs(trackRect.right - trackRect.left);
    m_height = std::abs(trackRect.bottom - trackRect.top);
    // A square track counts as vertical.
    m_horizontal = m_height < m_width;
    if (m_horizontal)
    {
        m_travel = m_width - 14;
        if (m_width < 30)
            m_width = 60;
        if (m_height < 23)
            m_height = 23;
    }
    else
    {
        // 14 is a 6-pixel margin and one more pixel at both ends. A track 110 high gives a travel
        // of 96.
        m_travel = m_height - 14;
        if (m_width < 23)
            m_width = 23;
        if (m_height < 30)
            m_height = 60;
    }
    m_value = std::clamp(value, m_low, m_high);
    if (place)
    {
        // The distance of the value from the low end, in pixels. Value 25 of 0 to 100 with travel
        // 96 gives 24, so a vertical frame ends at y + 31 and the groove's last pixel lies 24
        // below the anchor. Without place, the rectangles of the previous opening stay in use.
        const int d = (m_value - m_low) * m_travel / (m_high - m_low);
        const int x = anchorX;
        const int y = anchorY;
        if (m_horizontal)
        {
            const int left = x - d - 7;
            const int right = left + m_width;
            m_frame = {left, y - 15, right, y - 15 + m_height};
            m_groove = {left + 6, y - 6, right - 6, y - 1};
            m_thumbArea = {left + 1, y - 13, right - 1, y + 5};
        }
        else
        {
            const int bottom = y + d + 7;
            const int top = bottom - m_height;
            m_frame = {x - 15, top, x - 15 + m_width, bottom};
            m_groove = {x - 6, top + 6, x - 1, bottom - 6};
            m_thumbArea = {x - 13, top + 1, x + 5, bottom - 1};
        }
    }
    m_open = true;
    m_tracked = false;
    Track(anchorX, anchorY);
    // Track has just set the flag; resetting it shows the thumb raised until the mouse moves.
    m_tracked = false;
    return true;
}

int CSkinScrollPainter::Track(int screenX, int screenY)
{
    // Also guards the divisions below against a track too short to have any travel.
    if (!m_open || m_travel <= 0)
        return m_value;
    const int span = m_high - m_low;
    if (m_horizontal)
    {
        const int first = m_groove.left + 1;
        const int last = m_groove.right - 1;
        // The clamped position keeps the thumb in the groove, while the raw one decides whether
        // the mouse is past an end.
        const int c = std::clamp(screenX, first, last);
        if (screenX < first)
            m_value = m_low;
        else if (screenX > last)
            m_value = m_high;
        else
            m_value = m_low + span * (c - m_groove.left) / m_travel;
        m_thumb = {c - 5, m_thumbArea.top, c + 4, m_thumbArea.bottom - 1};
    }
    else
    {
        const int first = m_groove.top + 1;
        const int last = m_groove.bottom - 1;
        const int c = std::clamp(screenY, first, last);
        // Screen y grows downwards, so above the groove means the high end. Within it, 48 pixels
        // above the groove's bottom with travel 96 is half of the span.
        if (screenY < first)
            m_value = m_high;
        else if (screenY > last)
            m_value = m_low;
        else
            m_value = m_low + span * (m_groove.bottom - c) / m_travel;
        m_thumb = {m_thumbArea.left, c - 4, m_thumbArea.right, c + 5};
    }
    // The groove is two pixels longer than the travel: its ends would give
    // values just past the range.
    m_value = std::clamp(m_value, m_low, m_high);
    m_tracked = true;
    return m_value;
}

void CSkinScrollPainter::Paint(QPainter& painter) const
{
    if (!m_open)
        return;
    painter.save();
    // Moves the frame's top-left corner to the origin, so the screen rectangles can be used as
    // they are.
    painter.translate(-m_frame.left, -m_frame.top);
    const QRect frame = m_frame.ToQRect();
    painter.fillRect(frame, ColorRefToQColor(kSliderFace));
    Draw3dRect(painter, frame, kSliderLight, kSliderDark);
    const QRect groove = m_groove.ToQRect();
    painter.fillRect(groove, ColorRefToQColor(kSliderFace));
    // The bevel colours are swapped against the frame's, which makes the groove look sunken.
    Draw3dRect(painter, groove, kSliderDark, kSliderLight);
    const QRect thumb = m_thumb.ToQRect();
    painter.fillRect(thumb, ColorRefToQColor(kSliderFace));
    for (int across = 0; across < kThumbAcross; ++across)
    {
        for (int along = 0; along < kThumbAlong; ++along)
        {
            const QPoint pixel = m_horizontal ? QPoint(m_thumb.left + along, m_thumb.top + across)
                                              : QPoint(m_thumb.left + across, m_thumb.top + along);
            // The thumb rectangle is 9 pixels long along the groove and the image 10, so the
            // pixels beyond it are left out.
            if (thumb.contains(pixel))
                painter.fillRect(QRect(pixel, QSize(1, 1)), ColorRefToQColor(ThumbPixel(across, along, m_tracked)));
        }
    }
    painter.restore();
}

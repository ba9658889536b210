#pragma once

// CSkinScrollPainter: the layout, tracking and look of the pop-up slider that
// a CSliderStatic opens. A vertical slider has its low end at the bottom, a
// horizontal one at the left; the pop-up is placed so that the thumb starts
// under the mouse. Coordinates are screen pixels.

#include <QRect>

class QPainter;

// A rectangle as left, top, right, bottom (right and bottom exclusive).
struct SliderRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const SliderRect&) const = default;
};

class CSkinScrollPainter
{
public:
    // Lays the slider out around the anchor (when place is set) and takes the
    // value under it. An empty range (minimum equal to maximum) opens
    // nothing: the result is false.
    bool Open(const SliderRect& trackRect, int minimum, int maximum, int value, int anchorX, int anchorY, bool place);
    // Moves the thumb to the mouse and returns the value there.
    int Track(int screenX, int screenY);
    void Close() { m_open = false; }

    // Draws the pop-up with its top-left corner at the painter's origin.
    void Paint(QPainter& painter) const;

    bool IsOpen() const { return m_open; }
    bool IsHorizontal() const { return m_horizontal; }
    int GetTravel() const { return m_travel; }
    int GetValue() const { return m_value; }
    const SliderRect& GetFrameRect() const { return m_frame; }
    const SliderRect& GetGrooveRect() const { return m_groove; }
    const SliderRect& GetThumbArea() const { return m_thumbArea; }
    const SliderRect& GetThumbRect() const { return m_thumb; }

private:
    bool m_open = false;
    bool m_horizontal = false;
    // The pressed thumb shows once the mouse has moved the thumb.
    bool m_tracked = false;
    int m_width = 0;
    int m_height = 0;
    int m_travel = 0;
    int m_low = 0;
    int m_high = 0;
    int m_value = 0;
    SliderRect m_frame;
    SliderRect m_groove;
    SliderRect m_thumbArea;
    SliderRect m_thumb;
};

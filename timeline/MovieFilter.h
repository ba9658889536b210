#pragma once

// The Movie Explorer's filter (CMovieFilter): a fly-out of nine check boxes
// that decide which node kinds the explorer lists, with All and None. It
// hides when it loses activation (a pop-up); the flags live in the explorer,
// so a filter made anew shows them as they were.

#include <QFrame>
#include <QPoint>
#include <QSize>

#include <array>

class CMovieexplorer;
class QCheckBox;

class CMovieFilter : public QFrame
{
public:
    explicit CMovieFilter(CMovieexplorer* explorer);

    // Shows the window with its top-right corner at the screen point, kept
    // on the screen (a coordinate of -1 counts as 0).
    void ShowFilter(int x, int y);
    // Where the window's top-left corner goes for a window of that size on a
    // screen that high.
    static QPoint PlaceFilter(int x, int y, QSize size, int screenHeight);

    QCheckBox* GetCheckBox(int flag) const { return m_boxes[static_cast<size_t>(flag)]; }
    void OnAll() { SetAll(true); }
    void OnNone() { SetAll(false); }

private:
    void SetAll(bool on);
    // Hands the boxes to the explorer, which rebuilds its tree.
    void ApplyBoxes();

    CMovieexplorer* m_explorer;
    std::array<QCheckBox*, 9> m_boxes{};
};

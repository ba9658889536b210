#pragma once

// The stage's tooltip: what the hovered element is an instance of, shown
// after the mouse rests on it, below the pointer or above it as the design
// options say, and hidden when the mouse leaves it, a press starts work or
// the tips are switched off.

#include "platform/String.h"

#include <QPoint>
#include <QString>
#include <QTimer>

class CDisplayItem;
class CDrawView;
class QLabel;

class CStageTips
{
public:
    explicit CStageTips(CDrawView& view);
    CStageTips(const CStageTips&) = delete;
    CStageTips& operator=(const CStageTips&) = delete;

    // Off hides a tip shown.
    void Enable(bool enable);
    // The design option as read, without hiding a tip.
    void SetEnabled(bool enable) { m_enabled = enable; }
    void PlaceAtTop(bool atTop) { m_atTop = atTop; }
    bool IsEnabled() const { return m_enabled; }
    bool IsAtTop() const { return m_atTop; }

    // What the tip over the hovered element says: the element's reference
    // kind and symbol name, or nothing.
    void ClearText() { m_toolTipText.Empty(); }
    void SetTextFor(const CDisplayItem& item);
    // The tip follows a hover: the text shown after the mouse rested at the
    // point, hidden when it is empty or a drag or a text edit runs.
    void Track(int x, int y);
    void Hide();

    // The tip's window once shown (null before), and whether a tip waits
    // for the mouse to rest.
    const QLabel* GetWindow() const { return m_window; }
    bool IsPending() const { return m_timer.isActive(); }

private:
    void Show();

    CDrawView& m_view;
    CString m_toolTipText;
    // A child of the view, made when first shown.
    QLabel* m_window = nullptr;
    QTimer m_timer;
    QPoint m_point;
    QString m_text;
    bool m_enabled = true;
    bool m_atTop = true;
};

#pragma once

// CLayout: the Align pane. Fifteen icon buttons run the arranging commands
// (align, same size, even spacing, z-order) on the current selection through
// the handlers the Modify menu uses. Keys are left to the frame's shortcuts.

#include "platform/Types.h"

#include <QWidget>

#include <array>

class QToolButton;

class CLayout : public QWidget
{
    Q_OBJECT

public:
    static constexpr UINT kFirstButton = 1002;
    static constexpr int kButtonCount = 15;

    explicit CLayout(QWidget* parent = nullptr);

    void EnableAll(bool enable);
    // The button with the control id 1002..1016, or null.
    QToolButton* GetButton(UINT id) const;
    // The menu command the button runs.
    static UINT CommandOf(UINT buttonId);

private:
    std::array<QToolButton*, kButtonCount> m_buttons{};
};

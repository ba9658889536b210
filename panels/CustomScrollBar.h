#pragma once

// CCustomScrollBar: the stage view's scroll bar. Moving the mouse over it or
// pressing a button on it gives it the arrow cursor and asks the stage view
// to take the same cursor (stageCursorRequested with the cursor's id).

#include "platform/Types.h"

#include <QScrollBar>

class CCustomScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    // The id of the stage cursor that the scroll bar asks for.
    static constexpr UINT kScrollBarCursor = 377;

    explicit CCustomScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void stageCursorRequested(UINT cursorId);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void TakeCursor();
};

#pragma once

// CCustomScrollBar: the stage view's scroll bar. Moving the mouse over it or
// pressing a button on it gives it the arrow cursor and asks the stage view
// to take the same cursor (stageCursorRequested with the cursor's id). It is
// drawn by the application's style within a clip of its own rectangle,
// through a style of its own.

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
    void sliderChange(SliderChange change) override;

private:
    void TakeCursor();
    // Where the slider at the position is drawn, with a margin.
    QRect SliderAreaAt(int position) const;

    // The slider's position when it last changed.
    int m_sliderShownAt = 0;
};

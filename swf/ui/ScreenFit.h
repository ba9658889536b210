#pragma once

// Where a window that shows a movie opens: at the movie's size, or scaled
// down with the movie's proportions kept where the window with its frame
// would not fit the screen's free area, and moved into that area. Qt alone,
// so that the projector's player program sizes its window by the same rule.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The client rectangle for content of the given size, centred on centre as
// far as the area (a screen's available geometry; none when invalid) lets
// the window with its frame stand inside it.
QRect FitToScreen(QSize content, QMargins frame, QRect available, QPoint centre);

// The frame the window manager puts around a top-level window; none before
// the window was first shown.
QMargins WindowFrameMargins(const QWidget& window);

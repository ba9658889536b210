#include "swf/ui/ScreenFit.h"

#include <QWidget>

#include <algorithm>

QRect FitToScreen(QSize content, QMargins frame, QRect available, QPoint centre)
{
    QRect client(QPoint(), content);
    if (!available.isValid()) {
        client.moveCenter(centre);
        return client;
    }
    const QRect room = available.marginsRemoved(frame);
    const QSize least(1, 1);
    // A player shows the whole movie in a smaller window, scaled down.
    if (content.width() > room.width() || content.height() > room.height())
        client.setSize(content.scaled(room.size().expandedTo(least), Qt::KeepAspectRatio).expandedTo(least));
    client.moveCenter(centre);
    auto inside = [](int start, int extent, int roomStart, int roomExtent) {
        return std::clamp(start, roomStart, std::max(roomStart, roomStart + roomExtent - extent));
    };
    client.moveTopLeft({inside(client.left(), client.width(), room.left(), room.width()),
                        inside(client.top(), client.height(), room.top(), room.height())});
    return client;
}

QMargins WindowFrameMargins(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

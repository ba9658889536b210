#include "platform/ui/StandardIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyleOption>

#include <map>
#include <tuple>

namespace {

class CStandardIconEngine : public QIconEngine
{
public:
    explicit CStandardIconEngine(QStyle::StandardPixmap face) : m_face(face) {}

    QIconEngine* clone() const override { return new CStandardIconEngine(m_face); }
    QString key() const override { return QStringLiteral("StandardIcon"); }
    bool isNull() override { return false; }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const auto key = std::make_tuple(size.width(), size.height(), int(mode), int(state));
        auto found = m_pixmaps.find(key);
        if (found == m_pixmaps.end())
            found = m_pixmaps.emplace(key, Make(size, mode, state)).first;
        return found->second;
    }

    // The style's icon gives a picture of the size it fits into the asked one.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Full().availableSizes(mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

private:
    QIcon Full() const { return QApplication::style()->standardIcon(m_face); }

    // The style's icons hold normal pictures only and make the others from
    // them, as done here: the pictures are decoded once for each size.
    QPixmap Make(const QSize& size, QIcon::Mode mode, QIcon::State state)
    {
        if (mode == QIcon::Normal)
            return Full().pixmap(size, 1.0, mode, state);
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, state), &option);
    }

    QStyle::StandardPixmap m_face;
    std::map<std::tuple<int, int, int, int>, QPixmap> m_pixmaps;
};

} // namespace

QIcon StandardIcon(QStyle::StandardPixmap face)
{
    return QIcon(new CStandardIconEngine(face));
}

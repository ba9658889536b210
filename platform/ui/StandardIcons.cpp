#include "platform/ui/StandardIcons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// The style's icon decodes every size it has of the picture when it is made
// (up to 128 pixels) and keeps them all, while a toolbar shows one size; and
// making it looks the picture up in the icon theme first. This engine asks
// the style only when the icon is first needed (asked whether it is null or
// drawn); the icon it got serves the first size drawn and then goes. It keeps
// the sizes drawn, and a later size asks the style again.
class CStandardIconEngine : public QIconEngine
{
public:
    CStandardIconEngine(const QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    QIconEngine* clone() const override
    {
        auto* copy = new CStandardIconEngine(m_style, m_which);
        copy->m_asked = m_asked;
        copy->m_has = m_has;
        return copy;
    }
    QString key() const override { return QStringLiteral("StandardIcon"); }
    bool isNull() override
    {
        if (!m_style)
            return true;
        if (!m_has) {
            m_asked = Full();
            m_has = !m_asked.isNull();
        }
        return !*m_has;
    }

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
        return (m_asked.isNull() ? Full() : m_asked).availableSizes(mode, state);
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
    QIcon Full() const { return m_style ? m_style->standardIcon(m_which) : QIcon(); }

    // The style's icons hold normal pictures only and make the others from
    // them, as done here: the pictures are decoded once for each size.
    QPixmap Make(const QSize& size, QIcon::Mode mode, QIcon::State state)
    {
        if (!m_style)
            return {};
        if (mode == QIcon::Normal) {
            const QIcon full = m_asked.isNull() ? Full() : std::exchange(m_asked, QIcon());
            m_has = !full.isNull();
            return full.pixmap(size, 1.0, mode, state);
        }
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return m_style->generatedIconPixmap(mode, pixmap(size, QIcon::Normal, state), &option);
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    // The style's icon until the first size is drawn from it.
    QIcon m_asked;
    std::optional<bool> m_has;
    std::map<std::tuple<int, int, int, int>, QPixmap> m_pixmaps;
};

struct AskedIcon
{
    // Null once the style is gone, so that a new style at its address asks again.
    QPointer<const QStyle> style;
    QString theme;
    QIcon icon;
};

using IconCache = std::map<std::pair<const QStyle*, int>, AskedIcon>;

IconCache& Cache()
{
    static IconCache cache;
    return cache;
}

void ClearCache()
{
    Cache().clear();
}

} // namespace

QIcon StandardIcon(const QStyle* style, QStyle::StandardPixmap which)
{
    if (!style)
        return {};
    IconCache& cache = Cache();
    // The pictures go with the application: the theme's icon engines must
    // not outlive it.
    if (cache.empty())
        qAddPostRoutine(ClearCache);
    const QString theme = QIcon::themeName();
    AskedIcon& asked = cache[{style, which}];
    if (asked.style != style || asked.theme != theme)
        asked = {style, theme, QIcon(new CStandardIconEngine(style, which))};
    return asked.icon;
}

#include "platform/ui/StandardIcons.h"

#include <QCoreApplication>
#include <QPointer>

#include <map>
#include <utility>

namespace {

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
        asked = {style, theme, style->standardIcon(which)};
    return asked.icon;
}

/*
 * Fills a combo box with the database's font families that the system font list also knows, then
 * selects the wanted face.
 */
#include "panels/FontNameCombo.h"

#include "mordalen/fonts/SystemFontList.h"

#include <QAbstractItemView>
#include <QFontDatabase>

CFontNameCombo::CFontNameCombo(QWidget* parent) : QComboBox(parent)
{
}

QStringList CFontNameCombo::EnumerateFonts() const
{
    return QFontDatabase::families();
}

void CFontNameCombo::FillFonts(const QString& faceName, int droppedWidth, int listStyle)
{
    clear();
    if (droppedWidth > 0)
        view()->setMinimumWidth(droppedWidth);
    CSystemFontList* fonts = CSystemFontList::GetInstance();
    for (const QString& family : EnumerateFonts())
    {
        // Without a system font list every family is skipped and the box stays empty.
        if (!fonts || !fonts->FindFont(family.toUtf8().constData()))
            continue;
        addItem(family, family);
        if (listStyle == kListPreview)
            setItemData(count() - 1, QFont(family), Qt::FontRole);
    }
    // MatchFixedString ignores case; an unmatched name yields -1, which clears the selection.
    setCurrentIndex(faceName.isEmpty() ? -1 : findText(faceName, Qt::MatchFixedString));
}

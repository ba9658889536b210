#pragma once

// CFontNameCombo: a list of the font families that the program can render,
// that is those that the system font list holds, in the order the font
// database gives them.

#include <QComboBox>

class CFontNameCombo : public QComboBox
{
public:
    // List styles: names only, or each name drawn in its own font.
    static constexpr int kListNamesOnly = 0;
    static constexpr int kListPreview = 1;

    explicit CFontNameCombo(QWidget* parent = nullptr);

    // Refills the list and selects faceName (nothing when it is unknown or
    // empty); a droppedWidth above 0 sets the width of the dropped list.
    void FillFonts(const QString& faceName, int droppedWidth = 0, int listStyle = kListNamesOnly);

protected:
    // The families to choose from, before filtering.
    virtual QStringList EnumerateFonts() const;
};

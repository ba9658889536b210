/*
 * Builds the button row from a table of glyphs and tooltips, with the parent owning the buttons.
 */
#include "script/ScriptButtons.h"

namespace {

struct ScriptButtonFace
{
    const char* glyph;
    const char* tooltip;
};

// Entries are matched to ScriptButton by position, so both must change together.
const ScriptButtonFace kButtons[ScriptButtonCount] = {
    {"+", "Add a new item to the script"},
    {"ab", "Auto Complete Word"},
    {"\u2261", "Auto Format"},
    {"\u229F", "Collapse All"},
    {"\u229E", "Expand All"},
    {"//", "Line Comment"},
    {"/*", "Block Comment"},
    {"\u00D7", "Remove Comment"},
    {"\u2713", "Check syntax"},
};

} // namespace

ScriptButtonRow CreateScriptButtons(QWidget* parent)
{
    ScriptButtonRow row{};
    for (int i = 0; i < ScriptButtonCount; ++i) {
        auto* button = new QToolButton(parent);
        button->setText(QString::fromUtf8(kButtons[i].glyph));
        button->setToolTip(QString::fromUtf8(kButtons[i].tooltip));
        button->setAutoRaise(true);
        // Placement is by hand, 22 pixels apart: button 8 starts at 2 + 22 * 8 = 178.
        button->setGeometry(2 + 22 * i, 4, 22, 19);
        button->setFixedSize(22, 19);
        row[size_t(i)] = button;
    }
    return row;
}

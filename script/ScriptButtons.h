#pragma once

// The row of nine icon buttons above an ActionScript editor, shared by the
// Actions pane and the script bar: each shows a small glyph and tells its
// task in its tooltip.

#include <QToolButton>

#include <array>

enum ScriptButton
{
    AddItemButton,
    AutoCompleteButton,
    AutoFormatButton,
    CollapseAllButton,
    ExpandAllButton,
    LineCommentButton,
    BlockCommentButton,
    RemoveCommentButton,
    CheckSyntaxButton,
    ScriptButtonCount,
};

using ScriptButtonRow = std::array<QToolButton*, ScriptButtonCount>;

// The buttons, 22 x 19 pixels each, side by side from (2, 4).
ScriptButtonRow CreateScriptButtons(QWidget* parent);

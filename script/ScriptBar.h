#pragma once

// The bar of nine icon buttons above a script document's editor: Add item,
// Auto Complete Word, Auto Format, Collapse All, Expand All, the three
// comment commands and Check syntax, each on the view it serves.

#include "script/ScriptButtons.h"

#include <QWidget>

class CASView;

class CScriptBar : public QWidget
{
public:
    explicit CScriptBar(QWidget* parent = nullptr);

    void SetView(CASView* view) { m_view = view; }
    QToolButton* GetButton(ScriptButton button) const { return m_buttons[button]; }

private:
    void OnAddItem();

    ScriptButtonRow m_buttons;
    CASView* m_view = nullptr;
};

/*
 * Turns clicks on the script buttons into calls on the view set by SetView. Each click passes
 * through one shared wrapper, which does nothing while no view is set; the handlers therefore use
 * the view without testing it. They read it at click time, so the bar can be switched to another
 * view without reconnecting.
 */
#include "script/ScriptBar.h"

#include "script/ASEdit.h"
#include "script/ASView.h"
#include "script/ActionMenu.h"
#include "script/ScriptDoc.h"

CScriptBar::CScriptBar(QWidget* parent) : QWidget(parent), m_buttons(CreateScriptButtons(this))
{
    setFixedHeight(24);
    auto on = [this](ScriptButton button, auto handler) {
        connect(m_buttons[button], &QToolButton::clicked, this, [this, handler] {
            if (!m_view)
                return;
            m_view->setFocus();
            handler();
        });
    };
    on(AddItemButton, [this] { OnAddItem(); });
    on(AutoCompleteButton, [this] { m_view->ShowWordList(); });
    on(AutoFormatButton, [this] { m_view->OnAutoFormat(); });
    on(CollapseAllButton, [this] { m_view->GetEditor()->ExecuteCommand(CASEdit::CollapseAll); });
    on(ExpandAllButton, [this] { m_view->GetEditor()->ExecuteCommand(CASEdit::ExpandAll); });
    on(LineCommentButton, [this] { m_view->GetEditor()->ExecuteCommand(CASEdit::LineComment); });
    on(BlockCommentButton, [this] { m_view->GetEditor()->ExecuteCommand(CASEdit::BlockComment); });
    on(RemoveCommentButton, [this] { m_view->GetEditor()->ExecuteCommand(CASEdit::RemoveComment); });
    on(CheckSyntaxButton, [this] { m_view->OnCheckSyntax(); });
}

void CScriptBar::OnAddItem()
{
    QToolButton* button = m_buttons[AddItemButton];
    // The menu opens at the button's lower left corner.
    const int id = GetActionMenu()->Track(button->mapToGlobal(QPoint(0, button->height())));
    if (id > 0)
        m_view->InsertAtCaret(GetActionMenu()->GetActionText(id));
    // Focus returns to the view even when nothing was picked.
    m_view->setFocus();
}

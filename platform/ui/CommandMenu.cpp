#include "platform/ui/CommandMenu.h"

#include "platform/ui/CmdTarget.h"

#include <QAction>
#include <QMenu>

QAction* AddCommandItem(QMenu& menu, CCmdTarget& target, QObject* context, UINT id, const QString& text)
{
    QAction* action = menu.addAction(text);
    CCmdUI ui(id);
    target.OnCmdMsg(id, &ui);
    action->setEnabled(ui.m_enabled);
    QObject::connect(action, &QAction::triggered, context, [&target, id] { target.OnCmdMsg(id, nullptr); });
    return action;
}

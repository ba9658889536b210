#include "platform/ui/CommandMenu.h"

#include <QMenu>

#include <vector>

QMenu* CreateCommandMenu(QWidget* parent, const CCommandMenuEntry* entries, std::size_t count,
                         const CCommandRoute& route)
{
    auto* root = new QMenu(parent);
    std::vector<QMenu*> open{root};
    for (std::size_t i = 0; i < count; ++i) {
        const CCommandMenuEntry& entry = entries[i];
        QMenu* menu = open.back();
        switch (entry.kind) {
        case CCommandMenuEntry::Separator: menu->addSeparator(); break;
        case CCommandMenuEntry::End: open.pop_back(); break;
        case CCommandMenuEntry::Popup: {
            QMenu* sub = menu->addMenu(QString::fromUtf8(entry.text));
            const bool hasItem = i + 1 < count && entries[i + 1].kind == CCommandMenuEntry::Item;
            CCmdUI ui(hasItem ? entries[i + 1].id : 0);
            sub->menuAction()->setEnabled(hasItem && route(ui.m_nID, &ui));
            open.push_back(sub);
            break;
        }
        case CCommandMenuEntry::Item:
        case CCommandMenuEntry::ItemOrNone: {
            CCmdUI ui(entry.id);
            route(entry.id, &ui);
            if (!ui.m_enabled && entry.kind == CCommandMenuEntry::ItemOrNone)
                break;
            QAction* action = menu->addAction(QString::fromUtf8(ui.m_hasText ? ui.m_text.GetString() : entry.text));
            action->setEnabled(ui.m_enabled);
            if (ui.m_checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            const UINT id = entry.id;
            QObject::connect(action, &QAction::triggered, root, [route, id] { route(id, nullptr); });
            break;
        }
        }
    }
    return root;
}

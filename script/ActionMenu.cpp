#include "script/ActionMenu.h"

#include "platform/Paths.h"

#include <QDomDocument>
#include <QFile>

namespace {

CActionMenu* g_actionMenu = nullptr;

// The text of the first child element of that name, or the fallback.
QString ChildText(const QDomElement& element, const char* name, const QString& fallback)
{
    const QDomElement child = element.firstChildElement(QString::fromLatin1(name));
    return child.isNull() ? fallback : child.text();
}

} // namespace

CActionMenu::CActionMenu() = default;

bool CActionMenu::LoadXml(const CString& path)
{
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument document;
    if (!document.setContent(&file))
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QStringLiteral("RootMenu"))
        return false;
    AddSubMenu(root, this, true);
    return true;
}

int CActionMenu::AddSubMenu(const QDomElement& element, QMenu* menu, bool topLevel)
{
    int added = 0;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString name = child.tagName();
        if (name.compare(QStringLiteral("Menu"), Qt::CaseInsensitive) == 0) {
            added += AddActionItem(child, menu) ? 1 : 0;
        } else if (name.compare(QStringLiteral("SubMenu"), Qt::CaseInsensitive) == 0) {
            // A popup gets its entries' ids before the entries after it.
            auto* popup = new QMenu(ChildText(child, "Name", topLevel ? QString() : QStringLiteral("Noname")), menu);
            added += AddSubMenu(child, popup, false);
            menu->addMenu(popup);
        }
    }
    return added;
}

bool CActionMenu::AddActionItem(const QDomElement& element, QMenu* menu)
{
    const int id = int(m_actions.size()) + 1;
    QAction* action = menu->addAction(ChildText(element, "Name", QStringLiteral("Noname")));
    action->setData(id);
    m_actions.push_back({id - 1, CString::FromQString(ChildText(element, "Action", QString()))});
    return true;
}

CString CActionMenu::GetActionText(int id) const
{
    return id >= 1 && id <= int(m_actions.size()) ? m_actions[size_t(id - 1)].text : CString();
}

int CActionMenu::Track(const QPoint& globalPos)
{
    const QAction* chosen = exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

CActionMenu* GetActionMenu()
{
    if (!g_actionMenu) {
        g_actionMenu = new CActionMenu;
        g_actionMenu->LoadXml(GetActionMenuPath());
    }
    return g_actionMenu;
}

void DestroyActionMenu()
{
    delete g_actionMenu;
    g_actionMenu = nullptr;
}

CString GetActionMenuPath()
{
    return MakeAppPath("EditConfig/ActionMenu.xml");
}

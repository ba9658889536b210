/*
 * Turns an XML file of snippets into nested pop-up menus and gives back the snippet of a chosen
 * entry. LoadXml first reads the whole file into a tree of elements and checks it, and only then
 * do AddSubMenu and AddActionItem walk the tree to build the menus. Each entry's id is stored in
 * its QAction and matches a place in m_actions, so the id from Track leads to the text through
 * GetActionText. One shared menu is made on first use and lives until DestroyActionMenu.
 */
#include "script/ActionMenu.h"

#include "platform/Paths.h"

#include <QFile>
#include <QXmlStreamReader>

#include <memory>

namespace {

CActionMenu* g_actionMenu = nullptr;

// Reads the element the reader stands on with everything inside it; false
// when the document is not well formed.
bool ReadElement(QXmlStreamReader& reader, CActionMenuElement& element)
{
    element.tag = reader.name().toString();
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            auto& child = element.children.emplace_back(std::make_unique<CActionMenuElement>());
            if (!ReadElement(reader, *child))
                return false;
            // A child's text also joins its parent's, in document order: "a", a child holding "x",
            // then "c" gives "axc".
            element.text += child->text;
            break;
        }
        case QXmlStreamReader::Characters:
            // Blank runs between elements are layout, not text.
            if (!reader.isWhitespace())
                element.text += reader.text();
            break;
        case QXmlStreamReader::EndElement: return true;
        default: break;
        }
    }
    // Reached when the input ends or turns malformed before the end tag, as atEnd() is true in
    // both cases.
    return false;
}

// The text of the first child element of that name, or the fallback.
QString ChildText(const CActionMenuElement& element, const char* name, const QString& fallback)
{
    // Looks at direct children only and matches case exactly. A child that is present but empty
    // gives an empty string, not the fallback.
    for (const auto& child : element.children) {
        if (child->tag == QLatin1String(name))
            return child->text;
    }
    return fallback;
}

} // namespace

CActionMenu::CActionMenu() = default;

bool CActionMenu::LoadXml(const CString& path)
{
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    if (!reader.readNextStartElement())
        return false;
    CActionMenuElement root;
    if (!ReadElement(reader, root) || root.tag != QStringLiteral("RootMenu"))
        return false;
    // Nothing but comments and blanks may follow the document element.
    while (!reader.atEnd())
        reader.readNext();
    // Catches bad content after the root's end tag, before the menu has been touched.
    if (reader.hasError())
        return false;
    AddSubMenu(root, this, true);
    return true;
}

// Returns the number of entries added at this level and below; elements other than Menu and
// SubMenu, such as Name, are skipped.
int CActionMenu::AddSubMenu(const CActionMenuElement& element, QMenu* menu, bool topLevel)
{
    int added = 0;
    for (const auto& child : element.children) {
        const QString& name = child->tag;
        if (name.compare(QStringLiteral("Menu"), Qt::CaseInsensitive) == 0) {
            added += AddActionItem(*child, menu) ? 1 : 0;
        } else if (name.compare(QStringLiteral("SubMenu"), Qt::CaseInsensitive) == 0) {
            // A popup gets its entries' ids before the entries after it.
            auto* popup = new QMenu(ChildText(*child, "Name", topLevel ? QString() : QStringLiteral("Noname")), menu);
            added += AddSubMenu(*child, popup, false);
            menu->addMenu(popup);
        }
    }
    return added;
}

bool CActionMenu::AddActionItem(const CActionMenuElement& element, QMenu* menu)
{
    // The first entry gets id 1 and index 0, which leaves 0 free to mean that nothing was chosen.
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
    // exec() blocks until the menu closes and returns null when it is dismissed.
    const QAction* chosen = exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

CActionMenu* GetActionMenu()
{
    // The file is tried once per instance: after a failed load the empty menu is kept and
    // returned.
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

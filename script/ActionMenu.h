#pragma once

// The Add-item menu: pop-up menus of ActionScript snippets read once from
// "EditConfig/ActionMenu.xml" in the program folder. Entries get the command
// ids 1, 2, 3 ... in document order; a chosen id gives the entry's text.

#include "platform/String.h"

#include <QMenu>

#include <memory>
#include <vector>

// An element of the menu file: its tag, all the text inside it and its
// child elements.
struct CActionMenuElement
{
    QString tag;
    QString text;
    std::vector<std::unique_ptr<CActionMenuElement>> children;
};

struct CActionItem
{
    int index = 0;
    CString text;
};

class CActionMenu : public QMenu
{
public:
    CActionMenu();

    // Builds the menu from the file; false when it cannot be read or its
    // document element is not "RootMenu" (the menu stays empty).
    bool LoadXml(const CString& path);
    // The text of entry id (1 .. count); empty for any other id.
    CString GetActionText(int id) const;
    int GetActionCount() const { return int(m_actions.size()); }
    // Shows the menu at the point and returns the chosen id, 0 for none.
    int Track(const QPoint& globalPos);

private:
    int AddSubMenu(const CActionMenuElement& element, QMenu* menu, bool topLevel);
    bool AddActionItem(const CActionMenuElement& element, QMenu* menu);

    std::vector<CActionItem> m_actions;
};

CActionMenu* GetActionMenu();
void DestroyActionMenu();
CString GetActionMenuPath();

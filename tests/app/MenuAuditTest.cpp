// Every command of the main window's menus with a movie open: an item the
// user can pick is one the command route runs, and an item that shows
// disabled is one the program leaves disabled for a stated reason.

#include "AppFixture.h"

#include "platform/ui/CmdTarget.h"
#include "resources/AppCommands.h"
#include "resources/AppMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <map>

namespace {

// The commands that stay disabled in a new movie of one empty frame with
// nothing selected, and why.
const std::map<UINT, const char*> kDisabledWithReason = {
    {ID_FAST_EXPORT, "no export was made yet"},
    {ID_EDIT_UNDO_STEP, "nothing to undo"},
    {ID_EDIT_REDO_STEP, "nothing to redo"},
    {ID_EDIT_CUT, "no selection"},
    {ID_EDIT_COPY, "no selection"},
    {ID_EDIT_PASTE, "the element clipboard is empty"},
    {ID_MOVIE_CONVERT_TO_SYMBOL, "no element selected"},
    {ID_MOVIE_REWIND, "the timeline has one frame"},
    {ID_MOVIE_GO_TO_END, "the timeline has one frame"},
    {ID_MOVIE_STEP_FORWARD, "the timeline has one frame"},
    {ID_MOVIE_STEP_BACKWARD, "the timeline has one frame"},
    {ID_HELP_CONTENTS, "the program folder holds no help pages"},
};

class MenuAudit : public AppFixture
{
protected:
    // The command id of each item of the menu table.
    std::map<const QAction*, UINT> CommandIds() const
    {
        std::map<const QAction*, UINT> ids;
        size_t count = 0;
        const MenuEntry* entries = GetMainMenu(count);
        for (size_t i = 0; i < count; ++i)
            if (entries[i].kind == MenuEntryKind::Item || entries[i].kind == MenuEntryKind::Check)
                ids[m_frame->CommandAction(entries[i].id)] = entries[i].id;
        for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id)
            if (const QAction* action = m_frame->CommandAction(id))
                ids[action] = id;
        return ids;
    }
    // Calls visit(action) for each item of every menu, each menu brought up
    // to date as it is about to show.
    void VisitItems(QMenu* menu, const std::function<void(QAction*)>& visit)
    {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            if (action->menu())
                VisitItems(action->menu(), visit);
            else
                visit(action);
        }
    }
    void VisitAllItems(const std::function<void(QAction*)>& visit)
    {
        for (QAction* top : m_frame->menuBar()->actions())
            if (top->menu())
                VisitItems(top->menu(), visit);
    }
};

TEST_F(MenuAudit, EveryItemIsRunByItsRouteOrDisabledForAReason)
{
    m_frame->show();
    m_app->OnNewProject();
    WaitForIdleRefresh(m_frame);
    const std::map<const QAction*, UINT> ids = CommandIds();
    int items = 0;
    VisitAllItems([&](QAction* action) {
        ++items;
        const auto found = ids.find(action);
        ASSERT_NE(found, ids.end()) << action->text().toStdString() << " carries no command";
        const UINT id = found->second;
        CCmdUI ui(id);
        const bool runs = m_frame->OnCmdMsg(id, &ui) && ui.m_enabled;
        EXPECT_EQ(action->isEnabled(), runs) << action->text().toStdString() << " (" << id << ")";
        if (!action->isEnabled())
            EXPECT_TRUE(kDisabledWithReason.count(id)) << action->text().toStdString() << " (" << id
                                                       << ") is disabled for no stated reason";
    });
    EXPECT_GT(items, 0);
}

// A checked item's command works: picking it turns its mark over, and
// picking it again turns it back.
TEST_F(MenuAudit, PickingACheckedItemTurnsItsMarkOver)
{
    m_frame->show();
    m_app->OnNewProject();
    WaitForIdleRefresh(m_frame);
    VisitAllItems([&](QAction* action) {
        if (!action->isCheckable() || !action->isEnabled())
            return;
        const bool before = action->isChecked();
        action->trigger();
        m_frame->UpdateCommandUI();
        EXPECT_NE(action->isChecked(), before) << action->text().toStdString();
        action->trigger();
        m_frame->UpdateCommandUI();
        EXPECT_EQ(action->isChecked(), before) << action->text().toStdString();
    });
}

} // namespace

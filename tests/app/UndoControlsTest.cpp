/*
 * Checks the undo and redo drop-down lists twice: as plain item lists built from captions and a
 * history index, and as menus of the running main frame. The menu tests add history steps to a new
 * project, read the entries by opening the menu, and run entries by command id. An entry's place
 * in its list is its offset from the first id of that list's range, so choosing entry n moves the
 * history n + 1 steps.
 */
#include "AppFixture.h"

#include "app/UndoControls.h"
#include "frame/UntitledFrame.h"
#include "model/document/UntitledDoc.h"
#include "resources/AppCommands.h"

#include <QMenu>

namespace {

// Each caption carries its own position, "step 0" onwards, so an item's text tells which snapshot
// it came from.
std::vector<CString> Captions(size_t count)
{
    std::vector<CString> captions;
    for (size_t i = 0; i < count; ++i)
        captions.push_back(CString::FromQString(QStringLiteral("step %1").arg(i)));
    return captions;
}

// The index is the current snapshot. Undo lists captions[index] down to captions[1], since
// snapshot 0 has no step before it, and redo lists captions[index + 1] upwards. With 6 snapshots
// at index 2 that gives 2 undo items from "step 2" and 3 redo items from "step 3".
TEST(HistoryListItems, NewestFirstWithIdsInTheirRanges)
{
    struct Case
    {
        size_t snapshots;
        size_t index;
        size_t undoCount;
        const char* firstUndo;
        size_t redoCount;
        const char* firstRedo;
    };
    const Case cases[] = {
        {0, 0, 0, nullptr, 0, nullptr},
        {1, 0, 0, nullptr, 0, nullptr},
        {6, 5, 5, "step 5", 0, nullptr},
        {6, 2, 2, "step 2", 3, "step 3"},
        {6, 0, 0, nullptr, 5, "step 1"},
        // Beyond 999 entries both lists keep the 999 nearest steps.
        {1200, 1199, 999, "step 1199", 0, nullptr},
        {1200, 0, 0, nullptr, 999, "step 1"},
        {2100, 1050, 999, "step 1050", 999, "step 1051"},
    };
    for (const Case& c : cases) {
        const auto captions = Captions(c.snapshots);
        const auto undo = BuildUndoItems(captions, c.index);
        const auto redo = BuildRedoItems(captions, c.index);
        ASSERT_EQ(undo.size(), c.undoCount) << c.snapshots << "/" << c.index;
        ASSERT_EQ(redo.size(), c.redoCount) << c.snapshots << "/" << c.index;
        if (c.undoCount) {
            EXPECT_EQ(undo.front().caption, c.firstUndo);
            EXPECT_EQ(undo.front().id, ID_UNDO_LIST_FIRST);
            EXPECT_LE(undo.back().id, ID_UNDO_LIST_LAST);
            // The last item shows which end was cut off: at index 1050 with 999 items it is
            // captions[52], so the oldest steps are dropped.
            EXPECT_EQ(undo.back().caption, captions[c.index - c.undoCount + 1]);
        }
        if (c.redoCount) {
            EXPECT_EQ(redo.front().caption, c.firstRedo);
            EXPECT_EQ(redo.front().id, ID_REDO_LIST_FIRST);
            EXPECT_LE(redo.back().id, ID_REDO_LIST_LAST);
            // At index 1050 with 999 items this is captions[2049], so of the 1049 steps ahead the
            // farthest 50 are dropped.
            EXPECT_EQ(redo.back().caption, captions[c.index + c.redoCount]);
        }
    }
}

class UndoControls : public AppFixture
{
protected:
    // A missing menu fails the test here, so the empty list returned after it cannot pass for a
    // real empty history.
    QStringList Entries(UINT button)
    {
        auto* menu = m_frame->findChild<QMenu*>(QStringLiteral("HistoryList%1").arg(button));
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return {};
        // Opening the drop-down builds the list.
        QStringList texts;
        for (const QAction* action : OpenMenuEntries(menu))
            texts << action->text();
        return texts;
    }
};

TEST_F(UndoControls, ListsFollowTheActiveMovieHistory)
{
    EXPECT_TRUE(Entries(ID_TOOLBAR_UNDO).isEmpty()); // no frame
    m_app->OnNewProject();
    CUntitledDoc* document = GetActiveMovieFrame()->GetMovieDocument();
    EXPECT_TRUE(Entries(ID_TOOLBAR_UNDO).isEmpty()); // a fresh movie
    for (int caption : {191, 192, 193, 194, 195})
        document->AddHistory(caption);
    EXPECT_EQ(Entries(ID_TOOLBAR_UNDO).size(), 5);

    // Undo three steps through the list's third entry.
    const QStringList undo = Entries(ID_TOOLBAR_UNDO);
    // Offset 2 is the third entry: the index goes from 5 to 2, and the two entries left are the
    // old list without its first three.
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_UNDO_LIST_FIRST + 2));
    EXPECT_EQ(document->GetHistoryIndex(), 2u);
    EXPECT_EQ(Entries(ID_TOOLBAR_UNDO), undo.mid(3));
    // The redo list starts with the step Redo takes first; opened twice it is
    // the same, not doubled.
    const QStringList redo = Entries(ID_TOOLBAR_REDO);
    // undo[2] was the last step undone, so it is the first to be redone.
    EXPECT_EQ(redo, (QStringList{undo[2], undo[1], undo[0]}));
    EXPECT_EQ(Entries(ID_TOOLBAR_REDO), redo);

    // The second redo entry takes two steps, from 2 to 4; the plain Undo after it takes one, to 3.
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_REDO_LIST_FIRST + 1));
    EXPECT_EQ(document->GetHistoryIndex(), 4u);
    ASSERT_TRUE(m_frame->ExecuteCommand(ID_TOOLBAR_UNDO));
    EXPECT_EQ(document->GetHistoryIndex(), 3u);
}

} // namespace

// The Library pane's uses commands and their result dialogs on a real stage
// view over a movie document: a click on a row leads to its place.

#include "LibraryPaneFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/ElementAdders.h"
#include "editing/LibraryItemCommands.h"
#include "editing/SymbolCommands.h"
#include "library/LibraryPane.h"
#include "library/ReplaceSymbolPane.h"
#include "library/ResultPanes.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "swf/ui/ShockwaveFlash.h"
#include "support/TestData.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// The result dialogs are modal, so a command does not return until its dialog closes. The helpers
// here queue a zero-delay timer before the call, and the dialog's own event loop then runs the
// queued code.
class LibraryUses : public LibraryPaneFixture
{
protected:
    void SetUp() override
    {
        LibraryPaneFixture::SetUp();
        // The player folder is set through the class, not through an object, so the setting would
        // outlive the test. TearDown therefore puts the empty value back.
        CShockwaveflash::SetPlayerFolder(CString(MakeTestFolder().c_str()) + "/NoPlayer");
    }
    void TearDown() override
    {
        CShockwaveflash::SetPlayerFolder(CString());
        LibraryPaneFixture::TearDown();
    }
    // Runs the command on the item; the check gets the dialog it opens.
    template <class Pane>
    void WithResult(CLibraryItemKey item, UINT command, const std::function<void(Pane&)>& check)
    {
        RefreshLibraryPane();
        ASSERT_TRUE(m_library.SelectItem(item.type, item.id));
        bool ran = false;
        // This must be queued before OnCmdMsg, which blocks while the dialog is open. The
        // reference captures are valid there because this function is still waiting inside the
        // command.
        QTimer::singleShot(0, [&] {
            auto* pane = dynamic_cast<Pane*>(QApplication::activeModalWidget());
            ASSERT_NE(pane, nullptr);
            ran = true;
            // A failed ASSERT inside check leaves check alone, so accept still runs and ends the
            // modal loop that OnCmdMsg waits in.
            check(*pane);
            pane->accept();
        });
        m_library.OnCmdMsg(command, nullptr);
        // A command that shows a message box or nothing in place of the expected dialog leaves ran
        // false, so the checks cannot be skipped unnoticed.
        EXPECT_TRUE(ran);
    }
    // The Replace Symbol dialog, once it opens, replaces with its first
    // symbol.
    static void ReplaceWithFirstSymbolWhenAsked()
    {
        // Call this before the action that opens the dialog, since that action blocks. The timer
        // captures nothing, so it does not depend on the caller's variables.
        QTimer::singleShot(0, [] {
            auto* replace = dynamic_cast<CReplaceSymbolPane*>(QApplication::activeModalWidget());
            ASSERT_NE(replace, nullptr);
            replace->GetList()->setCurrentRow(0);
            replace->OnOK();
        });
    }
    static void ClickRow(QTreeWidget* list, int row)
    {
        // The item rectangle is in viewport coordinates, so the click goes to the viewport and not
        // to the tree widget. The row must exist: topLevelItem gives null for an index out of
        // range, which is why callers check the count first.
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    int NewGraphic(const char* name)
    {
        // Two ids are in play. The timeline id goes into the instance's reference, while the
        // returned id names the library item. FindLibrarySymbol(id)->GetFirstRef()->m_id leads
        // from the second to the first.
        const CTimelineModel* timeline = m_movie->NewTimeline(CTimelineModel::Graphic, name);
        std::unique_ptr<CElementInst> entry = NewSymbolInstance(CElementRef::Graphic, timeline->m_id, 0, 0);
        entry->m_itemName = name;
        return AddSymbolToMovie(std::move(entry));
    }
};

TEST_F(LibraryUses, ASoundInTwoScenesListsItsKeyframesAndAClickGoesThere)
{
    auto sound = std::make_unique<CSoundItem>();
    sound->SetNameAndPath("beep", "beep");
    const int soundId = AddSoundToMovie(std::move(sound));
    CTimelineModel* first = GetCurrentTimeline();
    CLayerModel* firstLayer = first->GetLayers().GetHead();
    // Each character is one frame, counted from 1, so the keyframes are frames 1 and 5. Both get
    // the sound.
    BuildLayer(*firstLayer, "E...E");
    firstLayer->GetFrame(1)->m_sound.m_soundId = soundId;
    firstLayer->GetFrame(5)->m_sound.m_soundId = soundId;
    CTimelineModel* second = m_movie->NewScene("Second");
    CLayerModel* secondLayer = second->GetLayers().GetHead();
    // Keyframes are at 1 and 4, but the sound is set on 4 alone. With the two of the first scene
    // this makes the three rows expected below.
    BuildLayer(*secondLayer, "E..E");
    secondLayer->GetFrame(4)->m_sound.m_soundId = soundId;

    WithResult<CViewFramesPane>({CElementRef::Sound, soundId}, ID_LIBRARY_VIEW_SOUND_FRAMES, [&](CViewFramesPane& pane) {
        QTreeWidget* list = pane.GetList();
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(2)->text(0), "Second");
        EXPECT_EQ(list->topLevelItem(2)->text(1), secondLayer->m_name.ToQString());
        EXPECT_EQ(list->topLevelItem(2)->text(2), "4");
        // Row 2 lies in the second scene and row 1 in the first, so the two clicks show that the
        // scene changes along with the frame, in both directions.
        ClickRow(list, 2);
        EXPECT_EQ(GetCurrentTimeline(), second);
        EXPECT_EQ(GetCurrentTimeline()->GetCurrentFrame(), 4);
        EXPECT_TRUE(pane.isVisible()) << "the dialog stays open";
        ClickRow(list, 1);
        EXPECT_EQ(GetCurrentTimeline(), first);
        EXPECT_EQ(GetCurrentTimeline()->GetCurrentFrame(), 5);
    });

    // Find First goes to the first; a sound used nowhere says so.
    m_library.SelectItem(CElementRef::Sound, soundId);
    // The last click left the movie at frame 5, so arriving at frame 1 shows that the command
    // itself moved there.
    m_library.OnCmdMsg(ID_LIBRARY_FIND_SOUND_FRAME, nullptr);
    EXPECT_EQ(GetCurrentTimeline(), first);
    EXPECT_EQ(GetCurrentTimeline()->GetCurrentFrame(), 1);
    auto unused = std::make_unique<CSoundItem>();
    unused->SetNameAndPath("quiet", "quiet");
    const int unusedId = AddSoundToMovie(std::move(unused));
    RefreshLibraryPane();
    // The capture has to exist before the command runs, because it collects the text of the
    // message box that takes the place of the dialog.
    CMessageBoxCapture boxes;
    m_library.SelectItem(CElementRef::Sound, unusedId);
    m_library.OnCmdMsg(ID_LIBRARY_VIEW_SOUND_FRAMES, nullptr);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Didn't find any frame referencing this sound.");
}

TEST_F(LibraryUses, TheInstancesDialogReplacesTheSymbolOfTheSelectedRowsAndListsWhatIsLeft)
{
    const int star = NewGraphic("Star");
    const int moon = NewGraphic("Moon");
    const CElementInst* entry = m_movie->FindLibrarySymbol(star);
    CFrameModel* frame = GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
    std::vector<int> ids;
    for (int i = 0; i < 2; ++i) {
        // The instance refers to the timeline id behind Star, not to the library id held in star.
        std::unique_ptr<CElementInst> element = NewSymbolInstance(CElementRef::Graphic, entry->GetFirstRef()->m_id, 0, 0);
        element->m_itemName = "Star";
        // AddElement takes ownership and returns the placed element. Its id is kept because the
        // later lookups, in the list and in the frame, go by id.
        ids.push_back(frame->AddElement(std::move(element))->m_elementId);
    }
    WithResult<CViewInstancesPane>({CElementRef::Graphic, star}, ID_LIBRARY_VIEW_INSTANCES, [&](CViewInstancesPane& pane) {
        QTreeWidget* list = pane.GetList();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // Column 3 holds the element id. Looking the row up by it avoids assuming an order for two
        // instances that are otherwise alike.
        const QList<QTreeWidgetItem*> rows = list->findItems(QString::number(ids[1]), Qt::MatchExactly, 3);
        ASSERT_EQ(rows.size(), 1);
        // The caller owns the returned menu. Action 0 replaces the selected rows and action 1
        // replaces all. The menu is built again after each change so that its enabled states
        // reflect the present list.
        std::unique_ptr<QMenu> menu(pane.CreateReplaceMenu());
        EXPECT_FALSE(menu->actions()[0]->isEnabled()) << "no row selected";
        EXPECT_TRUE(menu->actions()[1]->isEnabled());
        ClickRow(list, list->indexOfTopLevelItem(rows[0]));
        EXPECT_EQ(GetCurrentTimeline()->GetSelection().GetHead()->m_elementId, ids[1]);
        menu.reset(pane.CreateReplaceMenu());
        EXPECT_TRUE(menu->actions()[0]->isEnabled());
        // The answer to the nested Replace Symbol dialog is queued first, because
        // OnReplaceSelected does not return until that dialog is closed.
        ReplaceWithFirstSymbolWhenAsked();
        pane.OnReplaceSelected();
        // The list shows the instances of Star as they are now.
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(3), QString::number(ids[0]));
        ClickRow(list, 0);
        EXPECT_EQ(GetCurrentTimeline()->GetSelection().GetHead()->m_elementId, ids[0]);
        // Cancel changes nothing; Replace of all leaves none.
        QTimer::singleShot(0, [] { dynamic_cast<CReplaceSymbolPane*>(QApplication::activeModalWidget())->OnCancel(); });
        pane.OnReplaceAll();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        ReplaceWithFirstSymbolWhenAsked();
        pane.OnReplaceAll();
        EXPECT_EQ(list->topLevelItemCount(), 0);
        menu.reset(pane.CreateReplaceMenu());
        EXPECT_FALSE(menu->actions()[1]->isEnabled()) << "no instance left to replace";
    });
    // Both elements are still found under their old ids, so a replacement changes the symbol of an
    // element in place and does not put a new element there.
    EXPECT_EQ(frame->FindElement(ids[0])->m_itemName, "Moon");
    EXPECT_EQ(frame->FindElement(ids[1])->m_itemName, "Moon");
    // The name alone could be changed without the link, so the reference is compared with Moon's
    // timeline id too.
    EXPECT_EQ(frame->FindElement(ids[1])->GetFirstRef()->m_id, m_movie->FindLibrarySymbol(moon)->GetFirstRef()->m_id);

    CMessageBoxCapture boxes;
    m_library.SelectItem(CElementRef::Graphic, NewGraphic("Unused"));
    RefreshLibraryPane();
    m_library.OnCmdMsg(ID_LIBRARY_VIEW_INSTANCES, nullptr);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Didn't find any instance referencing this symbol.");
}

TEST_F(LibraryUses, AClickOnAGraphicFilledWithTheBitmapSelectsItInTheLibrary)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto ownedBitmap = CreateBitmapItemFromImage(picture, ImageFormat::PNG, ImageFormat::PNG);
    // The raw pointer is taken before ownership moves to the movie, since the bitmap's id is
    // needed afterwards.
    CBitmapItem* bitmap = ownedBitmap.get();
    m_movie->AddBitmap(std::move(ownedBitmap));
    const int filled = NewGraphic("Tile");
    const int bitmapFill = m_movie->GetFillStyles().AddBitmap(bitmap->m_id);
    const CTimelineModel* tile = m_movie->FindTimeline(CTimelineModel::Graphic,
                                                       m_movie->FindLibrarySymbol(filled)->GetFirstRef()->m_id);
    // The shape goes into frame 1 of the graphic's own timeline, not onto the stage. The bitmap is
    // thus reached through the fill style of a shape inside a symbol.
    PlaceShape(*tile->GetLayers().GetHead()->GetFrame(1), m_movie->AddShape(MakeRectShape(0, 0, 10, 10, bitmapFill)));
    // The graphic sits in a closed folder.
    const int folder = NewLibraryFolder(0);
    MoveLibraryItems({{CElementRef::Graphic, filled}}, folder);
    WithResult<CViewGraphicsPane>({CElementRef::Bitmap, bitmap->m_id}, ID_LIBRARY_VIEW_IMAGE_SHAPES,
                                  [&](CViewGraphicsPane& pane) {
                                      ASSERT_EQ(pane.GetList()->topLevelItemCount(), 1);
                                      EXPECT_EQ(pane.GetList()->topLevelItem(0)->text(0), "Tile");
                                      ClickRow(pane.GetList(), 0);
                                  });
    // WithResult selected the bitmap to run the command, so finding the graphic as the sole
    // selected item shows that the click replaced the selection, even for an item inside a folder.
    EXPECT_EQ(m_library.GetSelectedItems(), (std::vector<CLibraryItemKey>{{CElementRef::Graphic, filled}}));
}

} // namespace

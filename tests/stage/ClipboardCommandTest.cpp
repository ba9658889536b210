// Cut, copy, paste, paste in place and delete of stage elements over a real
// movie: the clipboard's order and content, where pasted elements land, what
// delete removes and frees, the undo step each records, and the edit keys on
// a real stage view.

#include "editing/EditingFixture.h"
#include "model/LayerBuilder.h"
#include "model/ShapeBuilder.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "model/clipboard/ClipContents.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "stage/DrawView.h"
#include "veltharn/UndoCaptionIds.h"

#include <QMenu>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Each test starts without a clip and with a real stage view registered as the current one, so the
// commands and the view's edit handlers work on the fixture's document. The tests tell elements
// apart by their x translation, since a pasted or copied element has an id of its own.
class ClipboardCommands : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // The clip belongs to the workspace and not to the document, so one left by an earlier
        // test would still be there.
        GetWorkspace().ClearElementClip();
        m_view = std::make_unique<CDrawView>();
        m_view->resize(640, 480);
        SetCurrentViews(m_view.get(), &m_timeline, &m_layers);
    }
    void TearDown() override
    {
        GetWorkspace().ClearElementClip();
        // The registered pointer has to go before the view it points to is destroyed, and the view
        // before the base fixture takes its document down.
        SetCurrentViews(nullptr, nullptr, nullptr);
        m_view.reset();
        EditingFixture::TearDown();
    }

    CMovieModel* Movie() const { return GetCurrentMovie(); }
    CTimelineModel* Scene() const { return GetCurrentTimeline(); }
    CLayerModel* Layer() const { return GetCurrentLayer(); }

    // Adds a new shape on every call, so no two elements made here share one. The delete tests
    // need this: a shape is freed once no element uses it. The position goes into the translation
    // and leaves the outline alone.
    CElementInst* PlaceRect(CFrameModel& record, double x, double y)
    {
        CElementInst* element = PlaceShape(record, Movie()->AddShape(MakeRectShape(0, 0, 10, 10, 0)));
        element->m_translateX = x;
        element->m_translateY = y;
        return element;
    }
    // Replaces the selection. An entry names its element by layer, frame and element id, so the
    // element must still be on that frame when a command resolves it.
    void Select(const std::vector<const CElementInst*>& elements)
    {
        Scene()->ClearSelection();
        for (const CElementInst* e : elements)
            Scene()->AddSelection(std::make_unique<CSelEntry>(e->m_layerId, e->m_frameNumber, e->m_elementId, true));
    }
    // Reads the clip from head to tail, so the result shows both which elements it holds and their
    // order. There must be a clip: the pointer is not checked.
    std::vector<double> ClipXs() const
    {
        std::vector<double> xs;
        for (const CElementInst* e = GetWorkspace().GetElementClip()->GetElements().GetHead(); e; e = e->GetNext())
            xs.push_back(e->m_translateX);
        return xs;
    }
    static int Count(const CLayerModel& layer, int frame) { return layer.GetFrame(frame)->GetElementCount(); }
    // Returns the current movie as it is after the undo. Callers look layers, frames and shapes up
    // again from it, because pointers taken before the undo need not belong to the restored movie.
    CMovieModel* UndoLastStep()
    {
        UndoAndRefresh(m_document.get(), 1);
        return GetCurrentMovie();
    }

    std::unique_ptr<CDrawView> m_view;
};

// ---- Copy ----

TEST_F(ClipboardCommands, CopyOrdersTheClipBackToFrontByLayerNumberThenReverseListOrder)
{
    // Two insertions make three layers. The elements go on the outer two, so the order between
    // layers and the order within one are both put to the test.
    Scene()->InsertLayer("", 1, true);
    Scene()->InsertLayer("", 1, true);
    CLayerModel* first = Scene()->GetLayers().GetAt(0);
    CLayerModel* third = Scene()->GetLayers().GetAt(2);
    ASSERT_TRUE(first && third && first->GetFrame(1) && third->GetFrame(1));
    const CElementInst* a = PlaceRect(*third->GetFrame(1), 1, 0);
    const CElementInst* b = PlaceRect(*third->GetFrame(1), 2, 0);
    const CElementInst* c = PlaceRect(*first->GetFrame(1), 3, 0);
    // In the frame's list b comes before a (new elements go to the head).
    Select({c, a, b});
    ASSERT_TRUE(CopySelectionToClipboard());
    // The selection order c, a, b plays no part. The third layer comes first, its list b, a read
    // backwards gives 1, 2, and the first layer's c follows with 3.
    EXPECT_EQ(ClipXs(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(GetWorkspace().GetElementClip()->m_bundle->m_sourceMovie, Movie()->m_movieNumber);
    EXPECT_NE(GetWorkspace().GetElementClip()->m_bundle->FindShape(c->GetFirstRef()->m_id), nullptr)
        << "the bundle carries what the elements show";
}

TEST_F(ClipboardCommands, ACopyWithAnEntryThatDoesNotResolveKeepsTheClipboardItHeld)
{
    const CElementInst* kept = PlaceRect(*Layer()->GetFrame(1), 7, 0);
    Select({kept});
    ASSERT_TRUE(CopySelectionToClipboard());
    const CElementClip* held = GetWorkspace().GetElementClip();

    const CElementInst* other = PlaceRect(*Layer()->GetFrame(1), 8, 0);
    Select({other});
    // No element has the id 999999, so this entry cannot be resolved, while the one beside it can.
    // One such entry is enough to refuse the whole copy.
    Scene()->AddSelection(std::make_unique<CSelEntry>(Layer()->m_id, 1, 999999, false));
    EXPECT_FALSE(CopySelectionToClipboard());
    // The same clip object with the same content: the failed copy neither replaced it nor refilled
    // it.
    EXPECT_EQ(GetWorkspace().GetElementClip(), held);
    EXPECT_EQ(ClipXs(), std::vector<double>{7});

    // Cut with that selection removes nothing: the clipboard did not take it.
    m_view->OnEditCut();
    EXPECT_EQ(Count(*Layer(), 1), 2);
    EXPECT_TRUE(m_journal.empty() || m_journal.back() != "AddHistory201");
}

// ---- Paste ----

TEST_F(ClipboardCommands, PasteCentresTheGroupOnTheStageAndPasteInPlaceKeepsIt)
{
    Movie()->m_stageWidth = 400;
    // An odd height, so that half of it is not a whole number and the rounding shows in the
    // result.
    Movie()->m_stageHeight = 301;
    // The paste goes to the middle of the scrolled stage, not of the bare one: 1800 + 200 = 2000
    // across and 1850 + 150 = 2000 down. The group's mean (10, 20) moves there, a shift of (1990,
    // 1980), so the x values 0, 10, 20 become 1990, 2000, 2010.
    Scene()->m_scrollX = 1800;
    Scene()->m_scrollY = 1850;
    Scene()->m_viewSet = true;
    std::vector<const CElementInst*> sources;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 10}, {10, 20}, {20, 30}})
        sources.push_back(PlaceRect(*Layer()->GetFrame(1), x, y));
    Select(sources);
    ASSERT_TRUE(CopySelectionToClipboard());

    struct Case
    {
        bool inPlace;
        double dx, dy;
    };
    // Mean (10, 20); the half height is truncated to 150.
    for (const Case& c : {Case{false, 1800 + 200 - 10, 1850 + 150 - 20}, Case{true, 0, 0}}) {
        SCOPED_TRACE(c.inPlace);
        // Emptied for each case, so the entry read below is the one this paste recorded.
        m_journal.clear();
        c.inPlace ? m_view->OnEditPasteInPlace() : m_view->OnEditPaste();
        ASSERT_EQ(m_journal.back(), "AddHistory202");
        std::vector<double> xs, ys;
        // A paste leaves its own elements selected, which is how they are told from the sources
        // and from the first case's elements on the same frame.
        for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext()) {
            const CElementInst* pasted = Layer()->GetFrame(1)->FindElement(e->m_elementId);
            ASSERT_NE(pasted, nullptr);
            xs.push_back(pasted->m_translateX);
            ys.push_back(pasted->m_translateY);
        }
        // Sorted because only the places are checked here, not the order of the selection.
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        EXPECT_EQ(xs, (std::vector<double>{c.dx, 10 + c.dx, 20 + c.dx}));
        EXPECT_EQ(ys, (std::vector<double>{10 + c.dy, 20 + c.dy, 30 + c.dy}));
    }
    // Three sources and two pastes of three make nine; undoing the second paste leaves six.
    EXPECT_EQ(Count(*Layer(), 1), 9);
    EXPECT_EQ(Count(*UndoLastStep()->GetCurrentTimeline()->GetCurrentLayer(), 1), 6) << "undo takes one paste back";
}

TEST_F(ClipboardCommands, PasteOntoAnInBetweenFrameMakesItAKeyframe)
{
    BuildLayer(*Layer(), "K...");
    Select({Layer()->GetFrame(1)->GetElements().GetHead()});
    ASSERT_TRUE(CopySelectionToClipboard());
    // Frame 3 is held by the keyframe at 1, so the paste has to make a keyframe there first. That
    // keyframe keeps the element it showed, which is why frame 3 counts two.
    Scene()->SetCurrentFrame(3);
    m_view->OnEditPasteInPlace();
    EXPECT_EQ(Pattern(*Layer()), "K.K.");
    EXPECT_EQ(Count(*Layer(), 3), 2);
    EXPECT_EQ(Count(*Layer(), 4), 2) << "the tween rebuild keeps the pasted element";
}

TEST_F(ClipboardCommands, PasteIntoALockedLayerOrWithoutAFrameTellsTheUserAndChangesNothing)
{
    Select({PlaceRect(*Layer()->GetFrame(1), 0, 0)});
    ASSERT_TRUE(CopySelectionToClipboard());
    CMessageBoxCapture boxes;
    Layer()->m_flags &= ~CLayerModel::Editable;
    m_view->OnEditPaste();
    // Set again before the second paste, so that only the missing frame 5 can stop it.
    Layer()->m_flags |= CLayerModel::Editable;
    Scene()->SetCurrentFrame(5);
    m_view->OnEditPaste();
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], CString("Can not draw into the current layer because it is locked or invisible."));
    // The mask keeps the icon bits of the message box type and drops the button bits.
    EXPECT_EQ(boxes.Requests()[0].type & 0xF0, MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.Texts()[1],
              CString("There is no current frame to draw into. Please insert a frame or some frames first."));
    EXPECT_EQ(Count(*Layer(), 1), 1);
    for (const std::string& entry : m_journal)
        EXPECT_NE(entry, "AddHistory202");
}

TEST_F(ClipboardCommands, PasteIntoASecondMovieBringsTheShapeAndReusesItOnTheNextPaste)
{
    Select({PlaceRect(*Layer()->GetFrame(1), 5, 5)});
    ASSERT_TRUE(CopySelectionToClipboard());
    CMovieModel* source = Movie();
    const int clipShape = GetWorkspace().GetElementClip()->GetElements().GetHead()->GetFirstRef()->m_id;

    // The second document's movie becomes the current one, so Movie() and Layer() mean the second
    // movie from here until the source is set back at the end.
    std::unique_ptr<CUntitledDoc> second = NewDocument();
    GetWorkspace().SetCurrentMovie(second->GetMovie());
    const int shapesBefore = Movie()->GetShapes().GetCount();
    ASSERT_EQ(PasteClipboard(true), 1);
    ASSERT_EQ(PasteClipboard(true), 1);
    EXPECT_EQ(Movie()->GetShapes().GetCount(), shapesBefore + 2) << "each paste owns its shape";
    const CFrameModel* record = Layer()->GetFrame(1);
    ASSERT_EQ(record->GetElementCount(), 2);
    for (const CElementInst* e = record->GetElements().GetHead(); e; e = e->GetNext()) {
        // Looked up in the second movie: an id carried over unchanged from the source would find
        // nothing there, or another shape.
        const CShapeModel* shape = Movie()->FindShape(e->GetFirstRef()->m_id);
        ASSERT_NE(shape, nullptr) << "the element points at the merged copy";
        EXPECT_EQ(e->m_translateX, 5);
    }
    // A paste gives new ids to its own copies only. The clip's element still names its bundled
    // shape, so the same clip can be pasted again into any movie.
    EXPECT_EQ(GetWorkspace().GetElementClip()->GetElements().GetHead()->GetFirstRef()->m_id, clipShape)
        << "the clipboard is not rewritten by a paste";
    // Put back before the second document goes out of scope, so the workspace is not left with a
    // destroyed movie.
    GetWorkspace().SetCurrentMovie(source);
}

// ---- Delete and cut ----

TEST_F(ClipboardCommands, DeleteRemovesFromTheOwningKeyframeAndFreesOnlyUnusedShapes)
{
    BuildLayer(*Layer(), "E..");
    PlaceRect(*Layer()->GetFrame(1), 0, 0);
    PlaceRect(*Layer()->GetFrame(1), 20, 0);
    // Fills frames 2 and 3 with copies of the keyframe's elements, as a held span has them. The
    // copies get ids of their own, which the check below confirms.
    for (int n : {2, 3})
        Layer()->GetFrame(n)->CopyElementsFrom(Layer()->GetFrame(1)->GetElements(), true);
    // Records the built state as a step, so that undoing the delete has this state to go back to.
    AddHistory(UNDO_CAPTION_PASTE);
    const CElementInst* doomed = Layer()->GetFrame(1)->GetElements().GetHead();
    const int doomedShape = doomed->GetFirstRef()->m_id;
    const int keptShape = doomed->GetNext()->GetFirstRef()->m_id;
    // Selected as its in-between copy on frame 3.
    const CElementInst* copy = Layer()->GetFrame(3)->GetElements().GetHead();
    // With different ids the delete cannot match the selected element by its id on frame 1; it has
    // to find the original the copy came from.
    ASSERT_NE(copy->m_elementId, doomed->m_elementId);
    Scene()->SetCurrentFrame(3);
    Select({copy});
    m_view->OnEditDelete();
    EXPECT_EQ(m_journal.back(), "AddHistory201");
    // The selected element stood on frame 3, yet the one removed is its original on the keyframe
    // at 1, and the rebuilt span follows it.
    EXPECT_EQ(Count(*Layer(), 1), 1);
    EXPECT_EQ(Count(*Layer(), 3), 1) << "the tween was rebuilt";
    EXPECT_EQ(GetSelectionList(), nullptr);
    EXPECT_EQ(Movie()->FindShape(doomedShape), nullptr);
    EXPECT_NE(Movie()->FindShape(keptShape), nullptr);

    CMovieModel* restored = UndoLastStep();
    EXPECT_EQ(restored->GetCurrentTimeline()->GetCurrentLayer()->GetFrame(1)->GetElementCount(), 2);
    // The undo brings back the freed shape as well as the element that showed it.
    EXPECT_NE(restored->FindShape(doomedShape), nullptr);
}

TEST_F(ClipboardCommands, DeleteSkipsAnEntryThatDoesNotResolveAndFinishesForTheRest)
{
    const CElementInst* element = PlaceRect(*Layer()->GetFrame(1), 0, 0);
    const int shapeId = element->GetFirstRef()->m_id;
    Scene()->ClearSelection();
    // Unlike a copy, which refuses the whole selection over such an entry, a delete passes it by
    // and still removes the element of the other one.
    Scene()->AddSelection(std::make_unique<CSelEntry>(Layer()->m_id, 1, 999999, true));
    Scene()->AddSelection(std::make_unique<CSelEntry>(Layer()->m_id, 1, element->m_elementId, false));
    m_view->OnEditDelete();
    EXPECT_EQ(Count(*Layer(), 1), 0);
    EXPECT_EQ(GetSelectionList(), nullptr) << "no removed element stays selected";
    EXPECT_EQ(Movie()->FindShape(shapeId), nullptr);
    EXPECT_EQ(m_journal.back(), "AddHistory201");
}

TEST_F(ClipboardCommands, CutCopiesThenDeletesAsOneStep)
{
    const CElementInst* element = PlaceRect(*Layer()->GetFrame(1), 4, 0);
    Select({element});
    m_view->OnEditCut();
    EXPECT_EQ(m_journal.back(), "AddHistory201");
    EXPECT_EQ(Count(*Layer(), 1), 0);
    // The clip still holds x = 4 after the element is gone from the frame, so it owns a copy and
    // does not point into the movie.
    EXPECT_EQ(ClipXs(), std::vector<double>{4});
    m_view->OnEditPasteInPlace();
    EXPECT_EQ(Count(*Layer(), 1), 1);
    EXPECT_EQ(Layer()->GetFrame(1)->GetElements().GetHead()->m_translateX, 4);
}

// ---- The stage's keys ----

TEST_F(ClipboardCommands, TheEditKeysOnTheStageRunTheCommands)
{
    // Shown, exposed and focused first, so the keys reach the view in the state a user would type
    // in.
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->setFocus();
    Select({PlaceRect(*Layer()->GetFrame(1), 4, 0)});

    QTest::keyClick(m_view.get(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(GetWorkspace().GetElementClip(), nullptr);
    QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_journal.back(), "AddHistory202");
    EXPECT_EQ(Count(*Layer(), 1), 2);
    // The copy and the paste left two elements; Delete takes one and Backspace the other, so the
    // frame ends empty.
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        Select({Layer()->GetFrame(1)->GetElements().GetHead()});
        // Emptied so that the second key cannot pass on the step the first one recorded.
        m_journal.clear();
        QTest::keyClick(m_view.get(), key);
        EXPECT_EQ(m_journal.back(), "AddHistory201");
    }
    EXPECT_EQ(Count(*Layer(), 1), 0);
    // The deletes did not touch the clip, so one paste gives Ctrl+X an element to cut.
    QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
    Select({Layer()->GetFrame(1)->GetElements().GetHead()});
    QTest::keyClick(m_view.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Count(*Layer(), 1), 0);
    EXPECT_NE(GetWorkspace().GetElementClip(), nullptr);
}

TEST_F(ClipboardCommands, TheContextMenuEnablesEachEntryByItsUpdateRule)
{
    // Each entry of the menu's first level, "1" enabled or "0", in groups:
    // Cut, Copy, Paste, Paste in Place, Delete; Select All, Deselect All;
    // Group, UnGroup, Break Apart; Convert to Symbol..., Replace Symbol...,
    // Locate in Library; Rulers, Grid (these two reach the movie frame,
    // which this view has none of), Effects (open: the view handles Create
    // Effect, which decides for itself); Edit....
    auto states = [this] {
        // The menu is made anew on each call, so each entry's state is taken from the selection
        // and clip of that moment.
        std::unique_ptr<QMenu> menu(m_view->CreateEditMenu());
        std::string text;
        for (const QAction* action : menu->actions()) {
            // A separator becomes a blank, which splits the digits into the groups listed above.
            if (action->isSeparator())
                text += ' ';
            else
                text += action->isEnabled() ? '1' : '0';
        }
        return text;
    };
    // Adds an element that only refers to id 1 of the given kind; nothing is created here under
    // that id.
    auto symbol = [this](int kind) {
        auto element = std::make_unique<CElementInst>();
        element->AddRef(kind, 1);
        return Layer()->GetFrame(1)->AddElement(std::move(element));
    };
    EXPECT_EQ(states(), "00000 00 000 000 001 0");
    const CElementInst* shape = PlaceRect(*Layer()->GetFrame(1), 0, 0);
    // An element on the frame turns on Select All and nothing else, as it is not selected yet.
    EXPECT_EQ(states(), "00000 10 000 000 001 0");
    Select({shape});
    // The selection turns on Cut, Copy, Delete, Deselect All and Convert to Symbol. Both pastes
    // stay off until there is a clip.
    EXPECT_EQ(states(), "11001 11 000 100 001 0") << "a shape";
    ASSERT_TRUE(CopySelectionToClipboard());
    EXPECT_EQ(states(), "11111 11 000 100 001 0") << "copied";
    const CElementInst* graphic = symbol(CElementRef::Graphic);
    Select({shape, graphic});
    // Group comes on with a second element; a single one leaves it off.
    EXPECT_EQ(states(), "11111 11 100 100 001 0") << "two elements";
    Select({graphic});
    EXPECT_EQ(states(), "11111 11 000 101 001 1") << "a graphic";
    Select({symbol(CElementRef::Group)});
    // A group turns on UnGroup and Break Apart, which the graphic left off, and keeps Locate in
    // Library and Edit.
    EXPECT_EQ(states(), "11111 11 011 101 001 1") << "a group";

    Select({shape});
    std::unique_ptr<QMenu> menu(m_view->CreateEditMenu());
    // The entry is found by its text, ampersand included, and triggered as a click on it would be.
    for (QAction* action : menu->actions())
        if (action->text() == "&Delete")
            action->trigger();
    EXPECT_EQ(Count(*Layer(), 1), 2) << "the graphic and the group stay";
    EXPECT_EQ(m_journal.back(), "AddHistory201");
}

} // namespace

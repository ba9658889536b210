// The stage as a new user meets it, on the real application's widgets:
// handles and the transformation point follow the pointer, the menus name
// their steps and carry playback and zoom, no mouse grab outlives a drag,
// and the Transform pane shows only what is selected, also after the frame
// commands and the playhead's moves.

#include "StageDriver.h"

#include "editing/MovieCommandIds.h"
#include "editing/PaneCommands.h"
#include "model/document/UntitledDoc.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "panels/NumberEdit.h"
#include "panels/TransformPane.h"
#include "platform/MessageBox.h"
#include "timeline/TimeLineView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cmath>
#include <functional>
#include <string>

namespace {

class FirstUse : public StageDriver
{
protected:
    // The display item of the only selected element.
    static const CDisplayItem* Selected()
    {
        CTimelineModel* timeline = GetCurrentTimeline();
        const CSelEntry* entry = timeline ? timeline->ResolveSelection().GetHead() : nullptr;
        return entry ? entry->m_displayItem : nullptr;
    }
    static const CElementInst* SelectedElement()
    {
        const CDisplayItem* item = Selected();
        return item ? FindElementOnFrame(item->m_layerId, item->m_frame, item->m_elementId) : nullptr;
    }
    void SetZoom(double zoom)
    {
        double sx, sy, ox, oy, old;
        int ruler;
        GetCurrentViewport(&sx, &sy, &ox, &oy, &old, &ruler);
        SetCurrentViewport(sx, sy, ox, oy, zoom, ruler);
        m_stage->PaintState().m_rebuildDisplay = true;
        m_stage->Redraw();
    }
    // Client-pixel drag with the real mouse events, in ten steps.
    void DragClient(QPointF from, QPointF to)
    {
        Mouse(QEvent::MouseMove, from.toPoint(), Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, from.toPoint(), Qt::LeftButton);
        for (int i = 1; i <= 10; ++i)
            Mouse(QEvent::MouseMove, (from + (to - from) * i / 10).toPoint(), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to.toPoint(), Qt::LeftButton);
    }
    // The text of a menu item as the idle update leaves it.
    QString MenuText(UINT id)
    {
        m_frame->UpdateCommandUI();
        QAction* action = m_frame->CommandAction(id);
        return action ? action->text() : QString();
    }
    // The title of the menu that shows the command.
    QString MenuOf(UINT id)
    {
        QAction* action = m_frame->CommandAction(id);
        for (QObject* holder : action ? action->associatedObjects() : QObjectList())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                return menu->title();
        return QString();
    }
    // A 100 x 80 rectangle drawn at (40, 40), selected with the Transform
    // tool's band.
    void DrawSelectedRectangle()
    {
        Key('R');
        Drag(40, 40, 140, 120);
        Key('V');
        Drag(20, 20, 200, 200);
    }
    // A click on the only layer's cell of the frame in the frame grid.
    static void ClickFrame(int frame)
    {
        CTimeLineView* grid = GetActiveMovieFrame()->GetTimelineView();
        const int row = GetCurrentTimeline()->GetLayout().GetShownRows().front();
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(row, frame).center());
    }
    // The command's key where the focus is, once the idle update has
    // enabled the command.
    bool CommandKey(UINT id, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        if (!QTest::qWaitFor([&] { return m_frame->CommandAction(id)->isEnabled(); }, 10000))
            return false;
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return true;
    }
};

TEST_F(FirstUse, HandleDragPutsTheHandleUnderThePointer)
{
    ASSERT_TRUE(OpenStage());
    struct Case
    {
        double zoom;
        bool pivotMoved;
    };
    for (const Case c : {Case{1, false}, Case{1, true}, Case{2, false}, Case{2, true}, Case{0.5, true}}) {
        for (int handle = 0; handle < 8; ++handle) {
            SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", pivot moved " << c.pivotMoved << ", handle "
                                            << handle);
            SetZoom(1);
            m_stage->OnEditSelectAll();
            m_stage->OnEditDelete();
            DrawSelectedRectangle();
            SetZoom(c.zoom);
            const CDisplayItem* item = Selected();
            ASSERT_TRUE(item);
            if (c.pivotMoved) {
                const QPointF pivot(item->m_pivotX, item->m_pivotY);
                // Off the centre, clear of every handle's reach at this zoom.
                DragClient(pivot, pivot + QPointF(-20, 15) * c.zoom);
                item = Selected();
                ASSERT_TRUE(item);
            }
            const QPointF grip(item->m_handleX[handle], item->m_handleY[handle]);
            const QPointF pointer = grip + QPointF(38, 39);
            DragClient(grip, pointer);
            item = Selected();
            ASSERT_TRUE(item);
            // An edge handle follows the pointer across its edge only.
            const bool alongX = handle != 4 && handle != 6, alongY = handle != 5 && handle != 7;
            if (alongX)
                EXPECT_NEAR(item->m_handleX[handle], pointer.x(), 1.5);
            if (alongY)
                EXPECT_NEAR(item->m_handleY[handle], pointer.y(), 1.5);
        }
    }
}

TEST_F(FirstUse, TransformationPointFollowsThePointer)
{
    ASSERT_TRUE(OpenStage());
    for (const double zoom : {1.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        SetZoom(1);
        m_stage->OnEditSelectAll();
        m_stage->OnEditDelete();
        DrawSelectedRectangle();
        SetZoom(zoom);
        const CDisplayItem* item = Selected();
        ASSERT_TRUE(item);
        const QPointF pivot(item->m_pivotX, item->m_pivotY);
        const double translateX = SelectedElement()->m_translateX;
        DragClient(pivot, pivot + QPointF(20, 20));
        item = Selected();
        ASSERT_TRUE(item);
        EXPECT_NEAR(item->m_pivotX, pivot.x() + 20, 1.5);
        EXPECT_NEAR(item->m_pivotY, pivot.y() + 20, 1.5);
        EXPECT_EQ(SelectedElement()->m_translateX, translateX) << "the element stays";
    }
}

TEST_F(FirstUse, AShapeDraggedMovesAsFarAsThePointerWent)
{
    ASSERT_TRUE(OpenStage());
    DrawSelectedRectangle();
    const CDisplayItem* item = Selected();
    ASSERT_TRUE(item);
    const QPointF corner(item->m_handleX[0], item->m_handleY[0]);
    // Grabbed inside, away from the transformation point, and dragged in
    // steps: the way to the first step is part of the move.
    const QPointF grip = QPointF(Client(60, 60));
    DragClient(grip, grip + QPointF(20, 10));
    item = Selected();
    ASSERT_TRUE(item);
    EXPECT_NEAR(item->m_handleX[0] - corner.x(), 20, 0.01);
    EXPECT_NEAR(item->m_handleY[0] - corner.y(), 10, 0.01);
}

TEST_F(FirstUse, EditMenuNamesTheStepAsTheToolbarListDoes)
{
    CUntitledFrame* movieFrame = OpenStage();
    ASSERT_TRUE(movieFrame);
    EXPECT_EQ(MenuText(ID_EDIT_UNDO_STEP), "&Undo");
    EXPECT_EQ(MenuText(ID_EDIT_REDO_STEP), "&Redo");

    Key('R');
    Drag(40, 40, 140, 120);
    auto* undoList = m_frame->findChild<QMenu*>(QStringLiteral("HistoryList%1").arg(ID_TOOLBAR_UNDO));
    ASSERT_TRUE(undoList);
    const QList<QAction*> entries = OpenMenuEntries(undoList);
    ASSERT_FALSE(entries.isEmpty());
    const QString step = entries.front()->text();
    ASSERT_FALSE(step.isEmpty());
    EXPECT_EQ(MenuText(ID_EDIT_UNDO_STEP), "&Undo " + step);
    EXPECT_EQ(MenuText(ID_EDIT_REDO_STEP), "&Redo");

    ASSERT_TRUE(Run(ID_EDIT_UNDO_STEP));
    EXPECT_EQ(MenuText(ID_EDIT_UNDO_STEP), "&Undo");
    EXPECT_EQ(MenuText(ID_EDIT_REDO_STEP), "&Redo " + step);
}

TEST_F(FirstUse, PlaybackAndZoomAreOnTheirMenusWithTheirKeys)
{
    CUntitledFrame* movieFrame = OpenStage();
    ASSERT_TRUE(movieFrame);
    struct Placed
    {
        UINT id;
        const char* menu;
        const char* key;
    };
    const Placed placed[] = {
        {ID_MOVIE_ZOOM_IN, "&View", "Ctrl+="},
        {ID_MOVIE_ZOOM_OUT, "&View", "Ctrl+-"},
        {kMagnificationCommands[0], "&Magnification", "Ctrl+2"},
        {kMagnificationCommands[1], "&Magnification", "Ctrl+3"},
        {kMagnificationCommands[6], "&Magnification", "Ctrl+1"},
        {kMagnificationCommands[12], "&Magnification", ""},
        {ID_MOVIE_RULERS, "&View", "Ctrl+Alt+Shift+R"},
        {ID_MOVIE_CONTROL_PLAY, "&Control", ""},
        {ID_MOVIE_REWIND, "&Control", "Shift+,"},
        {ID_MOVIE_GO_TO_END, "&Control", "Shift+."},
        {ID_MOVIE_STEP_FORWARD, "&Control", "Ctrl+."},
        {ID_MOVIE_STEP_BACKWARD, "&Control", "Ctrl+,"},
        {ID_MOVIE_LOOP_PLAYBACK, "&Control", ""},
        {ID_MOVIE_PLAY_ALL_SCENES, "&Control", ""},
    };
    for (const Placed& p : placed) {
        EXPECT_EQ(MenuOf(p.id), p.menu) << p.id;
        ASSERT_TRUE(m_frame->CommandAction(p.id));
        EXPECT_EQ(m_frame->CommandAction(p.id)->shortcut(), QKeySequence(p.key, QKeySequence::PortableText)) << p.id;
    }

    // Enter on the stage plays and stops; the Play item says which.
    CTimelineModel* timeline = GetCurrentTimeline();
    ASSERT_TRUE(timeline);
    EXPECT_EQ(MenuText(ID_MOVIE_CONTROL_PLAY), "&Play");
    QTest::keyClick(m_stage, Qt::Key_Return);
    EXPECT_TRUE(m_stage->PaintState().m_playing);
    EXPECT_EQ(MenuText(ID_MOVIE_CONTROL_PLAY), "&Stop");
    QTest::keyClick(m_stage, Qt::Key_Return);
    EXPECT_FALSE(m_stage->PaintState().m_playing);
    EXPECT_EQ(MenuText(ID_MOVIE_CONTROL_PLAY), "&Play");

    // The zoom and ruler keys act while the stage has the focus.
    const double zoom = timeline->m_zoom;
    QTest::keyClick(m_stage, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(GetCurrentTimeline()->m_zoom, zoom * 2);
    QTest::keyClick(m_stage, Qt::Key_1, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(GetCurrentTimeline()->m_zoom, 1.0);
    const int ruler = GetCurrentTimeline()->m_rulerWidth;
    QTest::keyClick(m_stage, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_NE(GetCurrentTimeline()->m_rulerWidth, ruler);

    // Loop Playback is a check item of the movie's flag.
    CMovieModel* movie = static_cast<CUntitledDoc*>(movieFrame->GetActiveDocument())->GetMovie();
    const bool loop = movie->m_loopPlayback;
    ASSERT_TRUE(Run(ID_MOVIE_LOOP_PLAYBACK));
    EXPECT_NE(movie->m_loopPlayback, loop);
    m_frame->UpdateCommandUI();
    EXPECT_EQ(m_frame->CommandAction(ID_MOVIE_LOOP_PLAYBACK)->isChecked(), movie->m_loopPlayback);
}

TEST_F(FirstUse, ZoomInAndOutDrawTheStageAtTheNewZoomAndClicksLandThere)
{
    ASSERT_TRUE(OpenStage());
    // A rectangle right of and below the middle of the view, so that a zoom
    // about the middle moves it as well as it sizes it.
    double sx, sy, ox, oy, zoom;
    int ruler;
    ASSERT_TRUE(GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler));
    ASSERT_EQ(zoom, 1.0);
    const QPointF middle(m_stage->width() / 2 - ruler - sx + ox, m_stage->height() / 2 - ruler - sy + oy);
    const QRectF box(middle + QPointF(40, 40), QSizeF(100, 80));
    Key('R');
    Drag(box.left(), box.top(), box.right(), box.bottom());
    Key('V');
    m_stage->OnEditDeselectAll();
    const auto clientBox = [&] { return QRect(Client(box.left(), box.top()), Client(box.right(), box.bottom())); };
    const QRgb fill = m_stage->grab().toImage().pixel(clientBox().center());
    // The first corner of `a`, 8 pixels inside it, that `b` does not hold.
    const auto cornerOutside = [](const QRect& a, const QRect& b) {
        const QRect inset = a.adjusted(8, 8, -8, -8);
        for (const QPoint p : {inset.topLeft(), inset.topRight(), inset.bottomLeft(), inset.bottomRight()})
            if (!b.contains(p))
                return p;
        return QPoint(-1, -1);
    };
    const auto click = [&](QPoint p) {
        Mouse(QEvent::MouseMove, p, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
    };
    for (const auto& [key, zoomed] : {std::pair(Qt::Key_Equal, 2.0), std::pair(Qt::Key_Minus, 0.5)}) {
        SCOPED_TRACE(testing::Message() << "to " << zoomed);
        QTest::keyClick(m_stage, Qt::Key_1, Qt::ControlModifier);
        ASSERT_DOUBLE_EQ(GetCurrentTimeline()->m_zoom, 1.0);
        const QRect before = clientBox();
        QTest::keyClick(m_stage, key, Qt::ControlModifier);
        ASSERT_DOUBLE_EQ(GetCurrentTimeline()->m_zoom, zoomed);
        const QRect after = clientBox();
        const QPoint inside = cornerOutside(after, before), outside = cornerOutside(before, after);
        ASSERT_TRUE(m_stage->rect().contains(inside) && m_stage->rect().contains(outside));

        // The rectangle shows at its new size and place, and a click selects
        // it there, and not where it was.
        const QImage shown = m_stage->grab().toImage();
        EXPECT_EQ(shown.pixel(inside), fill);
        EXPECT_NE(shown.pixel(outside), fill);
        click(inside);
        EXPECT_TRUE(Selected());
        click(outside);
        EXPECT_FALSE(Selected());

        // What showed is the stage drawn anew at the new zoom.
        m_stage->PaintState().m_rebuildDisplay = true;
        m_stage->PaintState().m_backgroundMode = 3;
        m_stage->InvalidateView();
        m_stage->Redraw();
        EXPECT_TRUE(shown == m_stage->grab().toImage());
    }
}

TEST_F(FirstUse, QuickRubberBandLeavesTheMenuBarClickable)
{
    ASSERT_TRUE(OpenStage());
    Key('V');
    QMenuBar* menuBar = m_frame->menuBar();
    QAction* edit = nullptr;
    for (QAction* action : menuBar->actions())
        edit = action->text() == "&Edit" ? action : edit;
    ASSERT_TRUE(edit);
    for (int moves = 1; moves <= 3; ++moves) {
        SCOPED_TRACE(testing::Message() << moves << " moves");
        // On the pasteboard, left of and above the stage.
        Press(-8, -8);
        for (int i = 1; i <= moves; ++i)
            Mouse(QEvent::MouseMove, Client(-8 + 40 * i, -8 + 30 * i), Qt::LeftButton);
        Release(-8 + 40 * moves, -8 + 30 * moves);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

        QTest::mouseClick(menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(edit).center());
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 5000));
        QApplication::activePopupWidget()->close();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 5000));
    }
}

TEST_F(FirstUse, TransformPaneShowsOnlyTheCurrentSelection)
{
    ASSERT_TRUE(OpenStage());
    auto* pane = dynamic_cast<CTransform*>(GetEditingPanes().transform);
    ASSERT_TRUE(pane);
    CNumberEdit* x = pane->GetEdit(CTransform::kEditX);
    CNumberEdit* width = pane->GetEdit(CTransform::kEditWidth);
    auto shows = [&](CNumberEdit* edit) { return edit->isEnabled() || !edit->GetValueText().IsEmpty(); };

    DrawSelectedRectangle();
    EXPECT_TRUE(x->isEnabled());
    EXPECT_FALSE(width->GetValueText().IsEmpty());

    // The drawing undone: nothing is selected, nothing is shown.
    ASSERT_TRUE(Run(ID_EDIT_UNDO_STEP));
    EXPECT_EQ(GetSelectionList(), nullptr);
    EXPECT_FALSE(shows(x));
    EXPECT_FALSE(shows(width));

    // Redrawn and selected, then another movie opened without a selection.
    DrawSelectedRectangle();
    ASSERT_TRUE(x->isEnabled());
    m_app->OnNewProject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return GetActiveMovieFrame() && GetSelectionList() == nullptr; }, 5000));
    EXPECT_FALSE(shows(x));
    EXPECT_FALSE(shows(width));
}

// A frame command or a move of the playhead leaves selected only what the
// frame at the playhead shows, with no message on the way, and the
// Transform pane shows that.
TEST_F(FirstUse, FrameCommandsAndPlayheadMovesKeepSelectedOnlyWhatTheFrameShows)
{
    // Each road starts with a click on a frame and a command's key there.
    struct Road
    {
        const char* name;
        int frame;
        UINT command;
        Qt::Key key;
        std::function<void()> then;
        int frames;
        bool keeps;
    };
    const Road roads[] = {
        {"Insert Frame on frame 5", 5, ID_MOVIE_INSERT_FRAME, Qt::Key_F5, nullptr, 5, false},
        {"Convert to Keyframe on frame 5", 5, ID_MOVIE_CONVERT_TO_KEYFRAME, Qt::Key_F6, nullptr, 5, false},
        {"Insert Frame on frame 1, which still shows the rectangle", 1, ID_MOVIE_INSERT_FRAME, Qt::Key_F5, nullptr,
         2, true},
        {"then Create Motion Tween under the selected copy, which the tween makes anew", 1, ID_MOVIE_INSERT_FRAME,
         Qt::Key_F5,
         [this] {
             ClickFrame(2);
             m_stage->setFocus();
             Drag(20, 20, 200, 200);
             ASSERT_TRUE(SelectedElement()) << "the copy on frame 2";
             ASSERT_TRUE(Run(ID_MOVIE_CREATE_MOTION_TWEEN));
             EXPECT_TRUE(GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(2)->IsTweened());
         },
         2, false},
        {"then Step Forward onto the rectangle's copy", 1, ID_MOVIE_INSERT_FRAME, Qt::Key_F5,
         [this] {
             m_stage->setFocus();
             ASSERT_TRUE(CommandKey(ID_MOVIE_STEP_FORWARD, Qt::Key_Period, Qt::ControlModifier));
             EXPECT_EQ(GetCurrentFrame(), 2);
         },
         2, false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(OpenStage());
        auto* pane = dynamic_cast<CTransform*>(GetEditingPanes().transform);
        ASSERT_TRUE(pane);
        CMessageBoxCapture boxes;
        DrawSelectedRectangle();
        const CElementInst* rectangle = SelectedElement();
        ASSERT_TRUE(rectangle);
        const int rectangleId = rectangle->m_elementId;

        ClickFrame(road.frame);
        ASSERT_TRUE(CommandKey(road.command, road.key));
        if (road.then)
            road.then();
        std::string shown;
        for (const CString& text : boxes.Texts())
            shown += text.Str() + "\n";
        EXPECT_EQ(shown, "");
        EXPECT_EQ(GetCurrentTimeline()->GetLayers().GetHead()->GetFrameCount(), road.frames);
        const CElementInst* selected = SelectedElement();
        EXPECT_EQ(selected ? selected->m_elementId : 0, road.keeps ? rectangleId : 0);
        EXPECT_EQ(GetSelectionList() != nullptr, road.keeps) << "no entry of another frame is left";
        EXPECT_EQ(pane->GetEdit(CTransform::kEditWidth)->GetValueText().IsEmpty(), !road.keeps);
    }
}

} // namespace

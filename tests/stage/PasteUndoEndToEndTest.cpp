// Strokes and open paths pasted many times on the real application's stage,
// then undone and redone from the toolbar's lists: the stage as the history
// leaves it is what a fresh paint of the movie shows, and what the exported
// movie shows in an independent player; no open stroke is drawn filled.

#include "StageDriver.h"

#include "model/document/UntitledDoc.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <QMenu>

#include <cstdlib>
#include <string>

namespace {

// The movie area compared: the drawing and its pastes lie inside it, the
// stage's edge line outside.
const QRect kArea(3, 3, 357, 297);

bool IsInk(QRgb pixel)
{
    return qRed(pixel) < 160 || qGreen(pixel) < 160 || qBlue(pixel) < 160;
}

// Movie pixels of the area that show ink.
QImage InkMask(const QImage& image, QPoint movieOrigin)
{
    QImage mask(kArea.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < kArea.height(); ++y)
        for (int x = 0; x < kArea.width(); ++x)
            if (IsInk(image.pixel(movieOrigin + kArea.topLeft() + QPoint(x, y))))
                mask.setPixel(x, y, 0xFFFFFFFF);
    return mask;
}

// Ink pixels of a with no ink of b within two pixels: what a shows that b
// does not, forgiving the edges that two rasterisers draw differently.
int InkOnlyIn(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!qGray(a.pixel(x, y)))
                continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = QRect(QPoint(), b.size()).contains(x + dx, y + dy) && qGray(b.pixel(x + dx, y + dy));
            count += !near;
        }
    return count;
}

int InkCount(const QImage& mask)
{
    int count = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            count += qGray(mask.pixel(x, y)) != 0;
    return count;
}

class PasteUndoEndToEnd : public StageDriver
{
protected:
    // Picks the entry of the toolbar's undo or redo list, as a click does.
    void PickFromHistoryList(UINT list, int entry)
    {
        auto* menu = m_frame->findChild<QMenu*>(QStringLiteral("HistoryList%1").arg(list));
        ASSERT_TRUE(menu);
        const QList<QAction*> entries = OpenMenuEntries(menu);
        ASSERT_GT(entries.size(), entry);
        entries[entry]->trigger();
    }
    // The stage's movie area as an ink mask, without selection frames.
    QImage StageMask()
    {
        ClearSelection();
        m_stage->Redraw();
        return InkMask(m_stage->GetSurface(), Client(0, 0));
    }
    static int ElementCount(const CMovieModel& movie)
    {
        int count = 0;
        const CFrameModel* frame = movie.GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
        for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
            ++count;
        return count;
    }
};

TEST_F(PasteUndoEndToEnd, PastedStrokesUndoneAndRedoneFromTheListsShowAsAFreshPaintAndThePlayer)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    CUntitledFrame* movieFrame = OpenStage();
    ASSERT_TRUE(movieFrame);
    ASSERT_TRUE(QRect(0, 0, m_stage->width() - 17, m_stage->height() - 17).contains(Client(kArea.right(), kArea.bottom())));
    CMessageBoxCapture boxes;
    // A line, a pencil stroke and an open pen path, with the default stroke.
    Key('N');
    Drag(20, 20, 120, 60);
    Key('Y');
    Drag(20, 100, 120, 130);
    Key('P');
    Click(20, 160);
    Click(120, 160);
    Move(120, 220);
    Press(120, 220);
    Release(120, 220);
    Mouse(QEvent::MouseButtonDblClick, Client(120, 220), Qt::LeftButton);
    Release(120, 220);
    Key('V');
    CUntitledDoc* document = static_cast<CUntitledDoc*>(movieFrame->GetActiveDocument());
    const int drawn = ElementCount(*document->GetMovie());
    ASSERT_GE(drawn, 1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    ASSERT_NE(GetSelectionList(), nullptr) << "Select All";
    ASSERT_TRUE(Run(ID_EDIT_COPY));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(Run(ID_EDIT_PASTE)) << i;
    const int pasted = ElementCount(*document->GetMovie());
    ASSERT_GT(pasted, drawn);
    // Moves through the history from the toolbar's lists: the entry picked
    // in the undo list, then in the redo list (-1 for none); the stage then
    // shows what a fresh paint shows.
    struct HistoryStep
    {
        int undoEntry;
        int redoEntry;
        int pastesLeft;
    };
    const HistoryStep steps[] = {{4, 2, 8}, {6, -1, 1}, {-1, 8, 10}, {9, -1, 0}, {-1, 9, 10}, {0, 0, 10}};
    QImage shown;
    for (const HistoryStep& move : steps) {
        SCOPED_TRACE(testing::Message() << "undo entry " << move.undoEntry << ", redo entry " << move.redoEntry);
        if (move.undoEntry >= 0)
            PickFromHistoryList(ID_TOOLBAR_UNDO, move.undoEntry);
        if (move.redoEntry >= 0)
            PickFromHistoryList(ID_TOOLBAR_REDO, move.redoEntry);
        EXPECT_EQ(ElementCount(*document->GetMovie()), drawn + (pasted - drawn) / 10 * move.pastesLeft);
        shown = StageMask();
        ASSERT_GT(InkCount(shown), 0);
        // A fresh paint of the same movie: every cached display dropped.
        InvalidateCurrentTimeline();
        RefreshAllViews();
        m_stage->PaintState().m_rebuildDisplay = true;
        const QImage fresh = StageMask();
        EXPECT_EQ(InkOnlyIn(shown, fresh), 0) << "the stage shows what a fresh paint does not";
        EXPECT_EQ(InkOnlyIn(fresh, shown), 0) << "a fresh paint shows what the stage does not";
    }
    EXPECT_TRUE(boxes.Texts().empty());
    const int ink = InkCount(shown);

    const std::string swf = MakeTestFolder() + "/pasted.swf";
    ASSERT_TRUE(ExportMovie(document->GetMovie(), swf.c_str(), nullptr, 0, 0));
    const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    const QImage inPlayer = InkMask(played.screenshot, QPoint(0, 0));

    // Strokes are thin: a stroke drawn as a filled area shows hundreds of
    // pixels that the other side lacks.
    EXPECT_LT(InkOnlyIn(shown, inPlayer), ink / 50 + 10) << "the stage shows what the player does not";
    EXPECT_LT(InkOnlyIn(inPlayer, shown), ink / 50 + 10) << "the player shows what the stage does not";
}

} // namespace

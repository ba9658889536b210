// The Paint Bucket with the real application's widgets: a rectangle drawn
// in one movie, copied into a second open movie and recoloured there with
// the bucket; both movies exported and played in an independent player,
// where the first keeps its colour and the second shows the new one.

#include "StageDriver.h"

#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/FillStyle.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <string>

namespace {

// Two coordinate spaces meet here: mouse events and the stage's surface take client pixels, while
// the player's screenshots are sampled at movie pixels. SelectedCentre depends on a live
// selection, which SetSolidFill drops, so positions are read before the fill is changed.
class PaintEndToEnd : public StageDriver
{
protected:
    static void SetSolidFill(COLORREF color)
    {
        // With nothing selected, the new fill has no selected shape to act on, which leaves the
        // recolouring to the bucket's click.
        ClearSelection();
        GetWorkspace().SetCurrentFill(CFillStyle::Solid, color, 100, 0, nullptr, nullptr, 0, false);
    }
    // The centre of the selected element's box, in client pixels.
    static QPoint SelectedCentre()
    {
        const CSelEntry* head = GetCurrentTimeline()->ResolveSelection().GetHead();
        // The point (-1, -1) stands for no selection, or a selected entry without a display item.
        if (!head || !head->m_displayItem)
            return QPoint(-1, -1);
        const CDisplayItem& item = *head->m_displayItem;
        // The midpoint of two opposite handles: (40, 40) and (160, 120) give (100, 80).
        return QPoint(int((item.m_handleX[0] + item.m_handleX[2]) / 2), int((item.m_handleY[0] + item.m_handleY[2]) / 2));
    }
    // Movie pixels of a client point, through the stage's viewport.
    static QPoint MoviePixel(QPoint client)
    {
        double sx, sy, ox, oy, zoom;
        int ruler;
        GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler);
        // Takes off the ruler, undoes the zoom, then shifts the origin. With ruler 20, zoom 2, ox
        // 10 and sx 4, client x 120 becomes 50 + 10 - 4 = 56.
        return QPoint(int((client.x() - ruler) / zoom + ox - sx), int((client.y() - ruler) / zoom + oy - sy));
    }
    static QImage Played(CUntitledDoc* document, const char* name)
    {
        const std::string swf = MakeTestFolder() + "/" + name;
        // A failed export gives a null image, which the test asserts against before it samples
        // pixels.
        if (!ExportMovie(document->GetMovie(), swf.c_str(), nullptr, 0, 0))
            return QImage();
        const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
        EXPECT_TRUE(played.error.isEmpty()) << played.error.toStdString();
        return played.screenshot;
    }
};

TEST_F(PaintEndToEnd, ACopyRecolouredInASecondMoviePlaysInItsNewColourBesideTheOriginal)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    CMessageBoxCapture messages;
    CUntitledFrame* first = OpenStage();
    ASSERT_TRUE(first);
    CUntitledDoc* original = static_cast<CUntitledDoc*>(first->GetActiveDocument());
    SetSolidFill(RGB(0, 0, 255));
    Key('R');
    Drag(40, 40, 160, 120);
    // Measured before the second stage opens, since the selection and viewport read here are those
    // of the current movie.
    const QPoint drawn = MoviePixel(SelectedCentre());
    ASSERT_GE(drawn.x(), 0);
    QTest::keyClick(m_stage, Qt::Key_C, Qt::ControlModifier);

    CUntitledFrame* second = OpenStage();
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    CUntitledDoc* copy = static_cast<CUntitledDoc*>(second->GetActiveDocument());
    QTest::keyClick(m_stage, Qt::Key_V, Qt::ControlModifier);
    // Kept now because the SetSolidFill below clears the selection.
    const QPoint pasted = SelectedCentre();
    ASSERT_GE(pasted.x(), 0) << "the pasted rectangle is selected";
    const QPoint pastedInMovie = MoviePixel(pasted);

    SetSolidFill(RGB(255, 0, 0));
    Key('K');
    Mouse(QEvent::MouseMove, pasted, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, pasted, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, pasted, Qt::LeftButton);
    EXPECT_TRUE(copy->IsModified());
    EXPECT_TRUE(messages.Texts().empty());

    // Checking the stage before exporting tells a failed fill from a failed export.
    const QImage shown = m_stage->GetSurface();
    EXPECT_TRUE(ColorNear(shown, pasted.x(), pasted.y(), qRgb(255, 0, 0)));

    // The original is exported only after the copy was recoloured, so a change that leaked into it
    // would show.
    const QImage originalShot = Played(original, "original.swf");
    const QImage copyShot = Played(copy, "recoloured.swf");
    ASSERT_FALSE(originalShot.isNull());
    ASSERT_FALSE(copyShot.isNull());
    EXPECT_TRUE(ColorNear(originalShot, drawn.x(), drawn.y(), qRgb(0, 0, 255))) << "the original keeps its colour";
    EXPECT_TRUE(ColorNear(copyShot, pastedInMovie.x(), pastedInMovie.y(), qRgb(255, 0, 0)))
        << "the copy shows the bucket's colour";
}

} // namespace

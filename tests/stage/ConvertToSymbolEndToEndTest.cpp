// Convert to Symbol with the real application's widgets: a rectangle drawn
// with the mouse, selected, made a movie clip with F8 and the dialog, then
// exported and played in an independent player, where the clip exists and
// the rectangle shows where it was drawn.

#include "StageDriver.h"

#include "library/ConvertToSymbolPane.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

class ConvertToSymbolEndToEnd : public StageDriver
{
};

TEST_F(ConvertToSymbolEndToEnd, ARectangleMadeAMovieClipPlaysWhereItWasDrawn)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    CUntitledFrame* movieFrame = OpenStage();
    ASSERT_TRUE(movieFrame);
    CMessageBoxCapture boxes;
    Key('R');
    Drag(20, 20, 100, 80);
    Key('V');
    Drag(5, 5, 130, 110);
    ASSERT_NE(GetSelectionList(), nullptr) << "the band takes the rectangle";
    // The menu's key works once the idle update has enabled the command.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_frame->CommandAction(ID_MOVIE_CONVERT_TO_SYMBOL)->isEnabled(); }, 10000));

    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* pane = dynamic_cast<CConvertToSymbolPane*>(QApplication::activeModalWidget());
        ASSERT_NE(pane, nullptr);
        answered = true;
        pane->GetMovieClip()->click();
        pane->GetNameEdit()->setText("Box");
        pane->GetOkButton()->click();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    ASSERT_TRUE(answered) << "F8 opened the dialog";
    EXPECT_TRUE(boxes.Texts().empty());

    CUntitledDoc* document = static_cast<CUntitledDoc*>(movieFrame->GetActiveDocument());
    CMovieModel* movie = document->GetMovie();
    CFrameModel* frame = movie->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
    ASSERT_EQ(frame->GetElementCount(), 1);
    CElementInst* clip = frame->GetElements().GetHead();
    ASSERT_EQ(clip->GetFirstRef()->m_kind, CElementRef::MovieClip);
    EXPECT_EQ(clip->m_itemName, CString("Box"));
    ASSERT_NE(GetSelectionList(), nullptr);
    EXPECT_EQ(GetSelectionList()->m_elementId, clip->m_elementId);

    // The clip is named so that a frame script can find it in the player.
    clip->m_instanceName = "box_mc";
    frame->m_actions = "trace(\"clip=\" + typeof(box_mc)); trace(\"width=\" + Math.round(box_mc._width));";
    const std::string folder = MakeTestFolder();
    const std::string swf = folder + "/clip.swf";
    ASSERT_TRUE(ExportMovie(movie, swf.c_str(), nullptr, 0, 0));
    const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    ASSERT_EQ(played.traces.size(), 2) << played.traces.join('|').toStdString();
    EXPECT_EQ(played.traces[0], "clip=movieclip");
    const int width = played.traces[1].mid(6).toInt();
    EXPECT_GE(width, 80);
    EXPECT_LE(width, 84) << "the rectangle and its outline";
    const QImage& shot = played.screenshot;
    ExpectPainted(shot, shot.pixel(350, 250),
                  {
                      {"inside the rectangle", 60, 50, true},
                      {"near its top-left corner", 24, 24, true},
                      {"near its bottom-right corner", 96, 76, true},
                      {"above it", 60, 12, false},
                      {"left of it", 12, 50, false},
                      {"right of it", 110, 50, false},
                      {"below it", 60, 90, false},
                  });
}

} // namespace

// A text typed with the real application's text tool: committed, saved and
// opened again, exported and played in an independent player, where its
// glyphs show inside the box they were typed in.

#include "../app/AppFixture.h"
#include "FixedTextPanel.h"

#include "editing/frame/UntitledFrame.h"
#include "model/document/CurrentMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "stage/DrawView.h"
#include "swf/ui/ExportMovie.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace {

class TextEndToEnd : public AppFixture
{
protected:
    QPoint Client(double mx, double my) const
    {
        double sx, sy, ox, oy, zoom;
        int ruler;
        GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler);
        return QPoint(int((sx + mx - ox) * zoom) + ruler, int((sy + my - oy) * zoom) + ruler);
    }
    void Mouse(QEvent::Type type, double x, double y, Qt::MouseButton button)
    {
        const QPoint p = Client(x, y);
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, p, m_stage->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_stage, &event);
    }
    // The text element of the first frame, and its characters.
    static QString FirstText(const CMovieModel& movie)
    {
        const CFrameModel* frame = movie.GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
        const CElementInst* element = frame ? frame->GetElements().GetHead() : nullptr;
        if (!element || element->GetFirstRef()->m_kind != CElementRef::Text)
            return QString();
        QString s;
        for (const CTextGlyph* g = movie.FindText(element->GetFirstRef()->m_id)->GetGlyphs().GetHead(); g;
             g = g->GetNext())
            s += QChar(g->GetUnicode());
        return s;
    }

    CDrawView* m_stage = nullptr;
    FixedTextPanel m_panel;
};

TEST_F(TextEndToEnd, ATypedTextIsStoredSavedAndPlays)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    SetTextPanelBridge(&m_panel);
    m_frame->resize(1400, 1000);
    m_frame->show();
    m_app->OnNewProject();
    CUntitledFrame* movieFrame = GetActiveMovieFrame();
    ASSERT_TRUE(movieFrame);
    movieFrame->showMaximized();
    m_stage = movieFrame->GetStage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_stage->m_fitted && m_stage->width() > 400; }, 10000));
    double sx, sy, ox, oy, zoom;
    int ruler;
    ASSERT_TRUE(GetCurrentViewport(&sx, &sy, &ox, &oy, &zoom, &ruler));
    SetCurrentViewport(sx, sy, sx - 10, sy - 10, 1.0, ruler);
    m_stage->Redraw();
    m_stage->activateWindow();
    m_stage->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_stage->hasFocus(); }, 5000));

    CMessageBoxCapture boxes;
    QTest::keyClick(QApplication::focusWidget(), 'T');
    Mouse(QEvent::MouseButtonPress, 20, 20, Qt::LeftButton);
    Mouse(QEvent::MouseMove, 300, 100, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 300, 100, Qt::LeftButton);
    ASSERT_NE(m_stage->m_textEditor, nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "HELLO");
    // A press outside the box with the text tool ends the edit.
    Mouse(QEvent::MouseButtonPress, 350, 250, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 350, 250, Qt::LeftButton);
    SetTextPanelBridge(nullptr);
    EXPECT_EQ(m_stage->m_textEditor, nullptr);
    EXPECT_TRUE(boxes.Texts().empty());

    CUntitledDoc* document = static_cast<CUntitledDoc*>(movieFrame->GetActiveDocument());
    ASSERT_EQ(FirstText(*document->GetMovie()), "HELLO");
    EXPECT_TRUE(document->IsModified());

    const std::string folder = MakeTestFolder();
    const std::string project = folder + "/typed.kvp";
    ASSERT_TRUE(document->DoSave(project.c_str()));
    CUntitledDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(project.c_str()));
    EXPECT_EQ(FirstText(*reopened.GetMovie()), "HELLO");

    const std::string swf = folder + "/typed.swf";
    ASSERT_TRUE(ExportMovie(reopened.GetMovie(), swf.c_str(), nullptr, 0, 0));
    const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
    ASSERT_TRUE(played.error.isEmpty()) << played.error.toStdString();
    const QImage& shot = played.screenshot;
    const QRgb background = shot.pixel(350, 250);
    // The glyphs paint inside the box they were typed in, nothing below it.
    const auto painted = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += !ColorNear(shot, x, y, background, 40);
        return count;
    };
    EXPECT_GT(painted(20, 20, 300, 100), 200) << "the text shows";
    EXPECT_EQ(painted(20, 120, 300, 200), 0) << "nothing below the box";
}

} // namespace

// An effect chosen on the real application's stage: a text typed, selected,
// given the highlight in the effect wizard that ships with the program,
// undone and redone, then exported and played in an independent player,
// where the highlight shows around the text and goes with Remove Effect.

#include "FixedTextPanel.h"
#include "StageDriver.h"

#include "editing/MovieCommandIds.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "swf/export/MovieBuilder.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

namespace {

class EffectEndToEnd : public StageDriver
{
protected:
    static CElementInst* FirstElement(const CMovieModel& movie)
    {
        return movie.GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead();
    }
    // The movie exported with the program folder's effects and played:
    // how many of its pixels are the highlight's red.
    static int RedPixels(CMovieModel* movie, const std::string& swf)
    {
        CMovieBuilder builder(movie, nullptr);
        builder.SetProgramFolder(KESTRAVA_PROGRAM_FOLDER);
        if (!builder.BuildMovie() || !builder.WriteSwf(swf.c_str()))
            return -1;
        const SwfPlayResult played = PlaySwf(QString::fromStdString(swf));
        if (!played.error.isEmpty() || played.screenshot.isNull())
            return -1;
        int red = 0;
        for (int y = 0; y < played.screenshot.height(); ++y)
            for (int x = 0; x < played.screenshot.width(); ++x) {
                const QColor c = played.screenshot.pixelColor(x, y);
                red += c.red() > 150 && c.green() + 60 < c.red() && c.blue() + 60 < c.red();
            }
        return red;
    }

    FixedTextPanel m_panel;
};

TEST_F(EffectEndToEnd, TheHighlightChosenOnTheStagePlaysAroundTheText)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    SetTextPanelBridge(&m_panel);
    CUntitledFrame* movieFrame = OpenStage();
    ASSERT_NE(movieFrame, nullptr);
    m_stage->SetProgramFolder(KESTRAVA_PROGRAM_FOLDER);
    CMessageBoxCapture boxes;

    Key('T');
    Press(40, 40);
    Move(300, 120);
    Release(300, 120);
    ASSERT_NE(m_stage->GetTextEditor(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "HELLO");
    Click(350, 250);
    SetTextPanelBridge(nullptr);
    ASSERT_EQ(m_stage->GetTextEditor(), nullptr);
    Key('V');
    ASSERT_TRUE(m_stage->OnUpdateCreateEffect()) << "the committed text is selected";


    // The wizard's dialog: the highlight, taken as it comes.
    bool wizardShown = false;
    QTimer::singleShot(0, [&] {
        auto* wizard = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(wizard, nullptr);
        wizardShown = true;
        auto* effect = wizard->findChild<QComboBox*>();
        ASSERT_NE(effect, nullptr);
        effect->setCurrentIndex(effect->findText("Highlight"));
        wizard->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(m_stage->OnCmdMsg(ID_STAGE_CREATE_EFFECT, nullptr));
    EXPECT_TRUE(wizardShown);
    CUntitledDoc* document = static_cast<CUntitledDoc*>(movieFrame->GetActiveDocument());
    ASSERT_EQ(FirstElement(*document->GetMovie())->m_effect.m_kind, 2);

    ASSERT_TRUE(Run(ID_EDIT_UNDO_STEP));
    EXPECT_TRUE(FirstElement(*document->GetMovie())->IsEffectEmpty());
    ASSERT_TRUE(Run(ID_EDIT_REDO_STEP));
    EXPECT_EQ(FirstElement(*document->GetMovie())->m_effect.m_kind, 2);
    EXPECT_TRUE(boxes.Texts().empty());

    const std::string folder = MakeTestFolder();
    const int highlighted = RedPixels(document->GetMovie(), folder + "/highlight.swf");
    EXPECT_GT(highlighted, 100) << "the highlight's outline and fill";

    // A band around the text takes it again.
    Drag(5, 5, 330, 150);
    ASSERT_TRUE(m_stage->OnUpdateRemoveEffect());
    ASSERT_TRUE(m_stage->OnCmdMsg(ID_STAGE_REMOVE_EFFECT, nullptr));
    EXPECT_EQ(RedPixels(document->GetMovie(), folder + "/plain.swf"), 0) << "the text alone";
}

} // namespace

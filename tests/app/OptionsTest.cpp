#include "AppFixture.h"

#include "app/ProjectOptionSheet.h"
#include "frame/UntitledFrame.h"
#include "model/movie/MovieModel.h"
#include "model/document/OptionAccessors.h"
#include "model/document/UntitledDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

namespace {

class Options : public AppFixture
{
protected:
    template <class T>
    T* Control(CProjectOptionSheet& sheet, int page, int id)
    {
        sheet.GetTabs()->setCurrentIndex(page);
        return sheet.GetPage(page)->findChild<T*>(QString::number(id));
    }
    QCheckBox* Box(CProjectOptionSheet& sheet, int page, int id) { return Control<QCheckBox>(sheet, page, id); }
};

constexpr int kGeneral = 0;
constexpr int kTimeline = 1;
constexpr int kDesign = 2;

TEST_F(Options, DefaultsShowWhenTheProfileIsEmpty)
{
    CProjectOptionSheet sheet("Options", m_frame, 0);
    EXPECT_EQ(Control<QComboBox>(sheet, kGeneral, 2018)->currentText(), "Flash Player 7");
    EXPECT_FALSE(Box(sheet, kGeneral, 1161)->isChecked());
    EXPECT_TRUE(Box(sheet, kGeneral, 2052)->isChecked());
    EXPECT_TRUE(Box(sheet, kGeneral, 1162)->isHidden());
    EXPECT_TRUE(Box(sheet, kGeneral, 1163)->isHidden());
    for (int id : {2021, 2022, 2023})
        EXPECT_TRUE(Box(sheet, kDesign, id)->isChecked()) << id;
    EXPECT_TRUE(Box(sheet, kDesign, 2024)->isHidden());
    EXPECT_TRUE(Box(sheet, kDesign, 2023)->isEnabled());
}

TEST_F(Options, StoredSwfVersionsOutsideSixToSevenAreClampedAndNeverWrittenBack)
{
    struct Case
    {
        int stored;
        int shown;
    };
    for (const Case& c : {Case{5, 6}, Case{0, 6}, Case{-3, 6}, Case{6, 6}, Case{7, 7}, Case{8, 7}, Case{99, 7}}) {
        WriteProfileInt(OPTION_SECTION, OPTION_DEFAULT_SWF_VERSION, c.stored);
        EXPECT_EQ(GetOptionDefaultSwfVersion(), c.shown) << c.stored;
        CProjectOptionSheet sheet("Options", m_frame, 0);
        EXPECT_EQ(Control<QComboBox>(sheet, kGeneral, 2018)->currentIndex(), c.shown - 6) << c.stored;
        sheet.accept();
        EXPECT_EQ(GetProfileInt(OPTION_SECTION, OPTION_DEFAULT_SWF_VERSION, 0), c.shown) << c.stored;
    }
}

TEST_F(Options, OkSavesTheShownPagesAndCancelNothing)
{
    {
        CProjectOptionSheet sheet("Options", m_frame, 0);
        Control<QComboBox>(sheet, kGeneral, 2018)->setCurrentIndex(0);
        Box(sheet, kGeneral, 1161)->setChecked(true);
        Box(sheet, kGeneral, 2052)->setChecked(false);
        sheet.reject();
    }
    EXPECT_EQ(GetProfileInt(OPTION_SECTION, OPTION_DEFAULT_SWF_VERSION, -1), -1);
    EXPECT_EQ(GetProfileInt(OPTION_SECTION, OPTION_ENABLE_UNDO_REDO, -1), -1);
    {
        // The Design page is never shown: its keys stay unwritten.
        CProjectOptionSheet sheet("Options", m_frame, 0);
        Control<QComboBox>(sheet, kGeneral, 2018)->setCurrentIndex(0);
        Box(sheet, kGeneral, 1161)->setChecked(true);
        Box(sheet, kGeneral, 2052)->setChecked(false);
        sheet.accept();
    }
    EXPECT_EQ(GetOptionDefaultSwfVersion(), 6);
    EXPECT_TRUE(GetOptionReloadLastDocument());
    EXPECT_FALSE(GetOptionEnableUndoRedo());
    EXPECT_EQ(GetProfileInt(OPTION_SECTION, OPTION_PROMPT_SUBSTITUTE_FONTS, -1), 1);
    EXPECT_EQ(GetProfileInt(OPTION_SECTION, OPTION_SHOW_CANVAS_BORDER, -1), -1);
    // Documents take the new values when they are made.
    CUntitledDoc document;
    EXPECT_FALSE(document.IsUndoEnabled());
    ASSERT_TRUE(document.OnNewDocument());
    EXPECT_EQ(document.GetMovie()->m_swfVersion, 6);
}

TEST_F(Options, DesignPageTipsRuleAndWhatItAppliesToTheMovieFrame)
{
    m_app->OnNewProject();
    CUntitledFrame* frame = GetActiveMovieFrame();
    ASSERT_NE(frame, nullptr);
    CProjectOptionSheet sheet("Options", m_frame, kDesign);
    QCheckBox* tips = Box(sheet, kDesign, 2022);
    QCheckBox* atTop = Box(sheet, kDesign, 2023);
    tips->click();
    // Unchecking the tips disables the top-of-mouse box without unchecking it.
    EXPECT_FALSE(atTop->isEnabled());
    EXPECT_TRUE(atTop->isChecked());
    tips->click();
    EXPECT_TRUE(atTop->isEnabled());
    tips->click();
    Box(sheet, kDesign, 2021)->setChecked(false);
    sheet.accept();
    EXPECT_FALSE(GetOptionShowDesignWindowTips());
    EXPECT_TRUE(GetOptionTipsAtTopOfMouse());
    EXPECT_FALSE(GetOptionShowCanvasBorder());
    EXPECT_FALSE(frame->AreDesignTipsShown());
    EXPECT_TRUE(frame->AreTipsAtTopOfMouse());
    EXPECT_FALSE(frame->GetMovie()->m_showStageBorder);

    // A second movie takes the stored values when its stage applies them.
    m_app->OnNewProject();
    CUntitledFrame* second = GetActiveMovieFrame();
    ASSERT_NE(second, frame);
    EXPECT_TRUE(second->GetMovie()->m_showStageBorder);
    ApplyDesignOptions();
    EXPECT_FALSE(second->GetMovie()->m_showStageBorder);
    EXPECT_FALSE(second->AreDesignTipsShown());
}

// OK writes the label box; only a clicked box changes the current movie,
// and movies made or opened later take the stored choice.
TEST_F(Options, TheTimelinePageSetsFrameLabelsForTheCurrentMovieAndLaterOnes)
{
    m_app->OnNewProject();
    CMovieModel* first = GetActiveMovieFrame()->GetMovie();
    ASSERT_TRUE(first->m_showFrameLabels);
    {
        CProjectOptionSheet sheet("Options", m_frame, kTimeline);
        EXPECT_TRUE(Box(sheet, kTimeline, 2020)->isChecked());
        sheet.accept();
    }
    EXPECT_EQ(GetProfileInt(OPTION_SECTION, OPTION_SHOW_FRAME_LABELS, -1), 1);
    {
        CProjectOptionSheet sheet("Options", m_frame, kTimeline);
        Box(sheet, kTimeline, 2020)->click();
        sheet.accept();
    }
    EXPECT_EQ(GetProfileInt(OPTION_SECTION, OPTION_SHOW_FRAME_LABELS, -1), 0);
    EXPECT_FALSE(first->m_showFrameLabels);

    m_app->OnNewProject();
    EXPECT_FALSE(GetActiveMovieFrame()->GetMovie()->m_showFrameLabels) << "a new movie takes the choice";
    CUntitledDoc opened;
    EXPECT_FALSE(opened.GetMovie()->m_showFrameLabels) << "so does a document that opens a file";
}

} // namespace

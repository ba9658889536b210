/*
 * Checks which document the program starts with, first as a bare decision and then on a running
 * application. The StartupDecision tests need no application: they feed tables of facts and small
 * settings files to the functions that choose, and check the numeric locale. The Startup tests set
 * up the profile and the recent file list first, then call ProcessCommandLine or FinishStartup.
 * They judge the result by the open documents of the movie template and by the message boxes
 * caught on the way.
 */
#include "AppFixture.h"

#include "app/AppStrings.h"
#include "model/document/OptionAccessors.h"
#include "platform/Document.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/RecentFileList.h"
#include "resources/AppCommands.h"
#include "support/TestData.h"

#include <QFile>

#include <clocale>
#include <cstdio>

namespace {

TEST(StartupDecision, CommandLineTable)
{
    using A = StartupAction;
    struct Case
    {
        StartupFacts facts; // file, reload, last exists, templates, wizard
        StartupAction expected;
    };
    // The rows fix the precedence: a named file beats everything, reloading needs both the setting
    // and an existing last file, and the wizard needs both templates and its own setting. With
    // reload on but no last file, row three falls through to the wizard, and row five, with the
    // wizard off as well, to a new document.
    const Case cases[] = {
        {{true, true, true, true, true}, A::OpenFile},
        {{false, true, true, true, true}, A::OpenLastDocument},
        {{false, true, false, true, true}, A::RunWizardLater},
        {{false, false, true, true, true}, A::RunWizardLater},
        {{false, true, false, true, false}, A::NewDocument},
        {{false, false, false, false, true}, A::NewDocument},
        {{false, true, false, false, false}, A::NewDocument},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(DecideStartupAction(cases[i].facts), cases[i].expected) << "case " << i;
}

TEST(StartupDecision, WizardAutoShowSetting)
{
    const std::string folder = MakeTestFolder();
    struct Case
    {
        const char* contents; // null: no file
        int expected;
    };
    // A missing file and a missing key both give the default 1, but a key with an empty value
    // gives 0. Digits are read up to the first other character, so "2x" gives 2.
    const Case cases[] = {
        {nullptr, 1},
        {"[Wizard]\nAuto Show Wizard At Startup=0\n", 0},
        {"[Wizard]\nAuto Show Wizard At Startup=1\n", 1},
        {"[Wizard]\nAuto Show Wizard At Startup=2x\n", 2},
        {"[Wizard]\nAuto Show Wizard At Startup=\n", 0},
        {"[Other]\nAuto Show Wizard At Startup=0\n", 1},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each row gets its own file name, so the row without contents finds no file left by
        // another. The single digit allows for ten rows.
        const CString path = CString(folder.c_str()) + "/Wizard" + CString(char('0' + index++)) + ".ini";
        if (c.contents) {
            QFile file(path.ToQString());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        EXPECT_EQ(ReadWizardAutoShow(path), c.expected) << (c.contents ? c.contents : "no file");
    }
}

TEST(StartupDecision, NumbersStayLocaleFree)
{
    InitLocale();
    // A null locale queries the setting without changing it.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

using Startup = AppFixture;

TEST_F(Startup, DamagedLastDocumentOpensABlankMovieAndLeavesTheList)
{
    WriteProfileInt(OPTION_SECTION, "Reload Last Document", 1);
    const CString good = WriteProject("older.kvp");
    const CString damaged = WriteFile("damaged.kvp", "KVP?garbage");
    m_app->AddToRecentFileList(good);
    // Added last, so it heads the list and is the file that reloading tries.
    m_app->AddToRecentFileList(damaged);

    // The capture must be in place before the call that raises the message.
    CMessageBoxCapture capture;
    EXPECT_TRUE(m_app->ProcessCommandLine({}));
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_NE(capture.Texts()[0].Find("damaged.kvp"), -1) << "the failure names the file";
    const auto& documents = m_app->GetMovieTemplate()->GetDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_TRUE(documents[0]->GetPathName().IsEmpty()) << "a blank movie";
    ASSERT_EQ(m_app->GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*m_app->GetRecentFileList())[0], good);
}

TEST_F(Startup, LastDocumentReopensWhenAsked)
{
    WriteProfileInt(OPTION_SECTION, "Reload Last Document", 1);
    const CString last = WriteProject("last.kvp");
    m_app->AddToRecentFileList(last);
    EXPECT_TRUE(m_app->ProcessCommandLine({}));
    ASSERT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments()[0]->GetPathName(), last);
}

TEST_F(Startup, FileOnTheCommandLine)
{
    const CString named = WriteProject("named.kvp");
    EXPECT_TRUE(m_app->ProcessCommandLine({named}));
    ASSERT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);
    m_app->FinishStartup(); // a document is open: no wizard, no blank movie
    // Still one: with nothing open, FinishStartup would have added a blank movie.
    EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);

}

TEST_F(Startup, MissingFileOnTheCommandLineIsReportedAndTheStartGoesOn)
{
    // The start-up document of a start without a file follows.
    WriteProfileInt(OPTION_SECTION, "Reload Last Document", 1);
    const CString last = WriteProject("last.kvp");
    m_app->AddToRecentFileList(last);
    CMessageBoxCapture capture;
    // The missing file does not make the call fail; the reload setting then picks the document.
    EXPECT_TRUE(m_app->ProcessCommandLine({PathOf("missing.kvp")}));
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_NE(capture.Texts()[0].Find("missing.kvp"), -1) << "the message names the file";
    ASSERT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);
    EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments()[0]->GetPathName(), last);
}

TEST_F(Startup, MissingWizardModuleEndsInABlankMovie)
{
    CMessageBoxCapture capture;
    m_app->FinishStartup();
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0], LoadResString(IDS_WIZARD_MISSING));
    // The mask keeps the icon bits and drops the button bits, so 0x14 would compare as 0x10.
    EXPECT_EQ(capture.Requests()[0].type & 0xF0, MB_ICONERROR);
    EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), 1u);
    EXPECT_TRUE(m_frame->ArePanesEnabled());
}

} // namespace

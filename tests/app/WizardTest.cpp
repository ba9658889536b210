/*
 * Runs template wizard plug-ins through the application and checks what becomes of the movie they
 * hand over. The fixture opens the plug-in itself, sets through exported functions what the next
 * run produces, and then lets RunWizardModule load the same library. Both see the same globals, so
 * the settings reach the run and the finish count can be read back. The tests cover a new untitled
 * document, one named in a save folder, a name already taken, and runs that give no movie.
 */
#include "AppFixture.h"

#include "app/AppStrings.h"
#include "model/movie/MovieModel.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/RecentFileList.h"
#include "resources/AppCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// The test plug-ins are built next to the test program.
CString PluginPath(const char* name)
{
    // The full path keeps dlopen from searching the system's library folders.
    return CString(QCoreApplication::applicationDirPath().toUtf8().constData()) + "/" + name;
}

class Wizard : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Held open so that the plug-in's settings outlive each run.
        m_plugin = dlopen(PluginPath("TestWizard.so").GetString(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_plugin, nullptr) << dlerror();
        m_configure = reinterpret_cast<void (*)(bool, int, const char*)>(dlsym(m_plugin, "TestWizardConfigure"));
        m_finishCalls = reinterpret_cast<int (*)()>(dlsym(m_plugin, "TestWizardFinishCalls"));
        // dlsym gives null for a missing name, so both pointers are checked before a test calls
        // through them.
        ASSERT_TRUE(m_configure && m_finishCalls);
    }
    void TearDown() override
    {
        // The application is torn down while the plug-in is still loaded; closing the library
        // first could unmap code and data still in use.
        AppFixture::TearDown();
        if (m_plugin)
            dlclose(m_plugin);
    }

    // Null unless exactly one movie document is open, so a stray second document fails a test just
    // as a missing one does.
    CUntitledDoc* OnlyMovie() const
    {
        const auto& documents = m_app->GetMovieTemplate()->GetDocuments();
        return documents.size() == 1 ? static_cast<CUntitledDoc*>(documents[0]) : nullptr;
    }

    // A missing file reads as empty too, so comparing with known text also checks that the file is
    // still there.
    QByteArray ReadTextFile(const char* name) const
    {
        QFile file(PathOf(name).ToQString());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void* m_plugin = nullptr;
    void (*m_configure)(bool, int, const char*) = nullptr;
    int (*m_finishCalls)() = nullptr;
};

TEST_F(Wizard, ProducedMovieBecomesANewDocumentOfItsOwn)
{
    m_configure(true, 0, nullptr);
    ASSERT_TRUE(m_app->RunWizardModule(PluginPath("TestWizard.so")));
    CUntitledDoc* document = OnlyMovie();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetMovie()->m_name, "From Template");
    EXPECT_EQ(GetWorkspace().GetCurrentMovie(), document->GetMovie());
    EXPECT_TRUE(document->GetPathName().IsEmpty());
    EXPECT_EQ(m_finishCalls(), 1);
    EXPECT_TRUE(m_frame->ArePanesEnabled());
}

TEST_F(Wizard, SaveFolderNamesTheProjectWithoutWritingIt)
{
    // Save flag 1 together with a folder gives the document a path; the file name comes from
    // "Movie 1", not from the movie's name "From Template".
    m_configure(true, 1, m_folder.c_str());
    ASSERT_TRUE(m_app->RunWizardModule(PluginPath("TestWizard.so")));
    CUntitledDoc* document = OnlyMovie();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), PathOf("Movie 1.kvp"));
    EXPECT_FALSE(QFileInfo::exists(PathOf("Movie 1.kvp").ToQString())) << "nothing is written until saved";
    EXPECT_EQ(m_app->GetRecentFileList()->GetCount(), 0);
}

TEST_F(Wizard, SaveFolderNeverReplacesAnExistingProject)
{
    // Occupies the very name the wizard's document would get, with content that would show an
    // overwrite.
    WriteFile("Movie 1.kvp", "precious");
    m_configure(true, 1, m_folder.c_str());
    CMessageBoxCapture capture;
    ASSERT_TRUE(m_app->RunWizardModule(PluginPath("TestWizard.so")));
    ASSERT_EQ(capture.Texts().size(), 1u);
    // The message has to name the file that is in the way.
    EXPECT_NE(capture.Texts()[0].Find(PathOf("Movie 1.kvp")), -1);
    ASSERT_NE(OnlyMovie(), nullptr);
    EXPECT_TRUE(OnlyMovie()->GetPathName().IsEmpty()) << "saving will ask for a name";
    EXPECT_EQ(ReadTextFile("Movie 1.kvp"), "precious");
}

TEST_F(Wizard, NothingProducedOrAModuleWithoutItsEntriesMakesNoMovie)
{
    m_configure(false, 0, nullptr);
    EXPECT_FALSE(m_app->RunWizardModule(PluginPath("TestWizard.so")));
    // The finish entry is called only after a run that produced a movie.
    EXPECT_EQ(m_finishCalls(), 0);
    EXPECT_EQ(OnlyMovie(), nullptr);

    // The first library exists but lacks WizardFinish, the second does not exist. Both are refused
    // with the same message, and the capture made anew for each module keeps their counts apart.
    for (const char* module : {"TestWizardWithoutFinish.so", "NoSuchWizard.so"}) {
        CMessageBoxCapture capture;
        EXPECT_FALSE(m_app->RunWizardModule(PluginPath(module))) << module;
        ASSERT_EQ(capture.Texts().size(), 1u) << module;
        EXPECT_EQ(capture.Texts()[0], LoadResString(IDS_WIZARD_MISSING));
    }
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
}

} // namespace

#include "AppFixture.h"

#include "../mordalen/writer/WriterFixtures.h"
#include "quintrel/QuintrelTestSupport.h"
#include "app/ImportSwf.h"
#include "app/SelectFolderDialog.h"
#include "model/movie/MovieModel.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "mordalen/Mordalen.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/ui/DocTemplate.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

using ImportSwfRoad = AppFixture;

// A movie of a red square on the stage and, when asked, a class sprite.
CString WriteSwf(const CString& path, bool withClass)
{
    auto movie = MakeMovie(200, 100);
    const int square = AddCharacter(*movie, MakeRectangle(0, 0, 10, 10, SolidFill(255, 0, 0)));
    AddPlace(AddFrame(AddLayer(*movie->m_scenes[0]), 1), square, 50, 20);
    if (withClass) {
        auto sprite = std::make_unique<CSpriteDesc>();
        sprite->m_symbolFlag = kSymbolSprite;
        sprite->m_classFlag = 1;
        sprite->m_exportName = "1__Packages.pkg.Hello";
        // The import writes a class file only for the code of a class.
        CompileOptions options;
        options.classFolders = {WriteClassFolder({{"pkg/Hello.as", "class pkg.Hello { function hello() { trace('hello'); } }"}})};
        options.loadClasses = {{"pkg.Hello", ""}};
        const CompileOutput compiled = CompileScript("", options);
        EXPECT_EQ(compiled.result, 0) << compiled.MessageText();
        EXPECT_EQ(compiled.classes.size(), 1u);
        sprite->m_initActionBytes = MakeActionBytes(compiled.classes.at(0).code, sprite->m_initActionSize);
        AddCharacter(*movie, std::move(sprite));
    }
    EXPECT_EQ(WriteMovieFile(movie.get(), path.GetString(), nullptr), 1) << GetLastMovieFileError();
    return path;
}

// Answers the folder dialog with a folder, or with Cancel when empty.
class CFolderAnswer
{
public:
    explicit CFolderAnswer(const QString& folder)
    {
        m_previous = SetSelectFolderAnswer([folder](CSelectFolderDialog& dialog) {
            if (folder.isEmpty())
                return IDCANCEL;
            dialog.GetEdit()->setText(folder);
            dialog.accept();
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
    }
    ~CFolderAnswer() { SetSelectFolderAnswer(m_previous); }

private:
    SelectFolderAnswer m_previous;
};

TEST_F(ImportSwfRoad, OpeningAnSwfMakesAMovieOfIt)
{
    const CString path = WriteSwf(PathOf("clip.swf"), false);
    CMessageBoxCapture capture;
    auto* document = static_cast<CUntitledDoc*>(m_app->OpenDocumentFile(path));
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_EQ(document->GetTitle(), CString("~clip"));
    CMovieModel* movie = document->GetMovie();
    EXPECT_EQ(GetWorkspace().GetCurrentMovie(), movie);
    EXPECT_EQ(movie->m_stageWidth, 200);
    const CTimelineModel* scene = movie->GetTimelineList(CTimelineModel::Scene)->GetHead();
    const CElementInst* square = scene->GetLayers().GetHead()->GetFrame(1)->GetElements().GetHead();
    ASSERT_NE(square, nullptr);
    EXPECT_DOUBLE_EQ(square->m_translateX, 2000 - 100 + 50);
}

TEST_F(ImportSwfRoad, BadFilesAreToldAndOpenNothing)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        UINT message;
    };
    QByteArray truncated = QByteArray("FWS\x07\xff\xff\x00\x00", 8);
    const Case cases[] = {{"text.swf", "plain text", 200}, {"short.swf", truncated, 201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(PathOf(c.name).ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const size_t documents = m_app->GetMovieTemplate()->GetDocuments().size();
        CMessageBoxCapture capture;
        EXPECT_EQ(m_app->OpenDocumentFile(PathOf(c.name)), nullptr);
        ASSERT_EQ(capture.Texts().size(), 1u);
        const CString expected = FormatResString(c.message, PathOf(c.name).GetString());
        EXPECT_EQ(capture.Texts()[0].Left(expected.GetLength()), expected);
        EXPECT_EQ(m_app->GetMovieTemplate()->GetDocuments().size(), documents);
    }
}

TEST_F(ImportSwfRoad, ClassFilesGoToTheChosenFolder)
{
    const CString path = WriteSwf(PathOf("classes.swf"), true);
    {
        CFolderAnswer cancel{QString()};
        EXPECT_EQ(m_app->OpenDocumentFile(path), nullptr);
    }
    CFolderAnswer folder(QStringLiteral("out"));
    CMessageBoxCapture capture;
    EXPECT_NE(m_app->OpenDocumentFile(path), nullptr);
    EXPECT_TRUE(capture.Texts().empty());
    QFile written(PathOf("out/pkg/Hello.as").ToQString());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("hello"));
}

TEST_F(ImportSwfRoad, FolderDialogNeedsAFolderItCanMake)
{
    CSelectFolderDialog dialog(QString::fromStdString(m_folder), nullptr);
    EXPECT_EQ(dialog.GetEdit()->text(), QStringLiteral("."));
    CMessageBoxCapture capture;
    dialog.GetEdit()->setText(QStringLiteral("  "));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    WriteFile("blocker", "x");
    dialog.GetEdit()->setText(QStringLiteral("blocker/inside"));
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(capture.Texts().size(), 2u);
    EXPECT_EQ(capture.Texts()[0], LoadResString(170));
    EXPECT_EQ(capture.Texts()[1], LoadResString(202));
    dialog.GetEdit()->setText(QStringLiteral(" made/here "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetFolder(), QString::fromStdString(m_folder) + "/made/here");
    EXPECT_TRUE(QDir(dialog.GetFolder()).exists());
}

} // namespace

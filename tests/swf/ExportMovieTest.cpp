// The export's entry points: the export behind its progress dialog, its
// failures and stop requests, and the one-element preview.

#include "BuilderFixtures.h"

#include "model/document/ThreadMovie.h"
#include "model/text/TextField.h"
#include "mordalen/Mordalen.h"
#include "platform/MessageBox.h"
#include "swf/export/CompilerReports.h"
#include "swf/export/ExportMovieWork.h"
#include "swf/export/PreviewBuilder.h"
#include "swf/ui/ExportMovie.h"

#include "support/FullDisk.h"
#include "support/TestData.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so the result alone does not tell a missing file
// from an empty one.
QByteArray ReadAll(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper and not the test that called it.
void WriteAll(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every test starts from a movie with one square on the first frame, so that an export has
// something to write even where a test adds only a script.
class ExportMovieTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        m_folder = MakeTestFolder();
        Place(FirstFrame(*m_scene), CElementRef::Shape, Rect(0, 0, 50, 50, SolidFill(0x640000FF)));
    }

    std::string m_folder;
};

} // namespace

// A script that does not compile is no failure of the export: it returns true and shows no message
// box, and the error is left in the compiler's reports.
TEST_F(ExportMovieTest, ScriptErrorsAreReportedAndTheFileStillWritten)
{
    FirstFrame(*m_scene).m_actions = "trace(;";
    const std::string path = m_folder + "/movie.swf";
    CMessageBoxCapture boxes;
    EXPECT_TRUE(ExportMovie(m_movie.get(), path.c_str(), nullptr, 0, 1));
    EXPECT_TRUE(boxes.Texts().empty());

    CMovieDesc* read = nullptr;
    ASSERT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1) << GetLastMovieFileError();
    // The movie is read only to show that the file is whole; the reader hands it over, so it is
    // freed here.
    delete read;
    const auto reports = CCompilerReports::TakeAll();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]->result, -1);
    ASSERT_FALSE(reports[0]->list->IsEmpty());
    // The message leads back to the frame script.
    const auto* location = static_cast<CASSourceLocation*>(reports[0]->list->Begin()->location);
    // The very same object and not an equal copy: the message points at the location that its
    // report holds.
    ASSERT_EQ(location, reports[0]->location.get());
    EXPECT_EQ(location->GetKind(), 3);
    EXPECT_EQ(location->GetFrameNumber(), 1);
    EXPECT_EQ(location->GetScriptText(), "trace(;");
    // The script's temporary file must still exist after the export, with the text as it was
    // typed.
    EXPECT_EQ(ReadAll(location->GetTempPath().Str()), "trace(;");
}

TEST_F(ExportMovieTest, AnErrorInATweenedKeyframesScriptIsReportedOnceAtTheKeyframe)
{
    // The shape tweened over frames 1 to 5: the in-between frames hold a
    // copy of the keyframe's script, which runs, and is compiled, on the
    // keyframe alone.
    CLayerModel& layer = *m_scene->GetLayers().GetHead();
    // The layer already has frame 1, so these are frames 2 to 4, and the keyframe appended next is
    // frame 5.
    for (int i = 0; i < 3; ++i)
        layer.AppendFrame(false);
    Place(*layer.AppendFrame(true), CElementRef::Shape, Rect(100, 0, 150, 50, SolidFill(0x640000FF)));
    // Set before the tween is made, so that the in-between frames made by it copy the script.
    layer.GetFrame(1)->m_actions = "trace(;";
    layer.CreateMotionTween(1);
    // A null scene exports the whole movie, the other pass one scene. The cast gives both list
    // entries one type, which the loop needs to deduce the list's.
    for (CTimelineModel* scene : {static_cast<CTimelineModel*>(nullptr), m_scene}) {
        EXPECT_TRUE(ExportMovie(m_movie.get(), (m_folder + "/tween.swf").c_str(), scene, 0, 1));
        // One report is expected in each pass, so taking the reports must also clear them;
        // otherwise the second pass would find two.
        const auto reports = CCompilerReports::TakeAll();
        ASSERT_EQ(reports.size(), 1u) << (scene ? "scene" : "movie");
        EXPECT_EQ(reports[0]->location->GetFrameNumber(), 1);
    }
}

TEST_F(ExportMovieTest, AFileThatCannotBeWrittenFailsAndKeepsTheOldOne)
{
    const std::string kept = m_folder + "/kept.swf";
    WriteAll(kept, "old");
    // A plain file where the path needs a folder, so that the second case's file cannot be
    // created.
    WriteAll(m_folder + "/plain-file", "");
    struct Case
    {
        const char* name;
        std::string path;
        bool fullDisk;
    };
    const Case cases[] = {
        {"full disk", kept, true},
        {"folder that is a file", m_folder + "/plain-file/movie.swf", false},
    };
    for (const Case& c : cases) {
        CMessageBoxCapture boxes;
        BOOL written;
        {
            // The disk is full only during the export. The inner block ends it before the checks,
            // and the other case holds a null pointer and leaves the disk alone.
            std::unique_ptr<CFullDisk> full(c.fullDisk ? new CFullDisk : nullptr);
            written = ExportMovie(m_movie.get(), c.path.c_str(), nullptr, 0, 1);
        }
        EXPECT_FALSE(written) << c.name;
        ASSERT_EQ(boxes.Texts().size(), 1u) << c.name;
        // Find gives -1 for text that is absent; the one message must name both the file and the
        // reason.
        EXPECT_NE(boxes.Texts()[0].Find(c.path.c_str()), -1) << boxes.Texts()[0].Str();
        EXPECT_NE(boxes.Texts()[0].Find("cannot write"), -1) << boxes.Texts()[0].Str();
    }
    // The failed export onto this path must leave the old content whole, neither emptied nor half
    // written.
    EXPECT_EQ(ReadAll(kept), "old");
}

TEST_F(ExportMovieTest, AStoppedExportEndsOnceAndWritesNothing)
{
    const std::string path = m_folder + "/never.swf";
    CEvent start(true);
    CExportMovieWork work(&start, m_movie.get(), path.c_str(), 0, 0, nullptr);
    // The stop is requested before the work begins, and the thread's procedure is called directly,
    // so its exception arrives here. The work must count as ended even when it leaves by that
    // exception.
    work.RequestStop();
    EXPECT_THROW(ExportMovieThreadProc(work), CWorkCancel);
    EXPECT_TRUE(work.HasEnded());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST_F(ExportMovieTest, PreviewsShowTheElementAloneOnAWhiteStage)
{
    // Previews are of the current movie's items.
    const CThreadMovieScope current(m_movie.get());
    // Black, so that the white stage expected below cannot come from the movie's own background.
    m_movie->m_backgroundColor = 0x000000;
    CTimelineModel* clip = Symbol(CTimelineModel::MovieClip, "clip");
    Place(FirstFrame(*clip), CElementRef::Shape, Rect(1950, 1975, 2050, 2025, SolidFill(0x6400FF00)));
    CElementInst* clipElement = Place(FirstFrame(*m_scene), CElementRef::MovieClip, clip->m_id, 300, 300);
    auto ownedText = std::make_unique<CTextField>();
    // The plain pointer is taken before the movie receives ownership; the text stays alive as long
    // as the movie keeps it.
    CTextField* text = ownedText.get();
    text->m_right = 40;
    text->m_bottom = 10;
    m_movie->AddText(std::move(ownedText));
    CElementInst* textElement = Place(FirstFrame(*m_scene), CElementRef::Text, text->m_id, 30, 30);
    textElement->m_instanceName = "caption";

    struct Case
    {
        const char* name;
        CElementInst* element;
        int width, height;         // twips
        const char* instanceName;
        int x, y;                  // twips
    };
    const Case cases[] = {
        // The clip's shape lies 50 left of and 25 above its registration
        // point (2000, 2000): the clip is placed so that the shape fills the
        // stage.
        {"clip", clipElement, 2000, 1000, "symbol", 50 * 20, 25 * 20},
        {"text", textElement, 800, 200, "caption", 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = m_folder + "/" + c.name + ".swf";
        ASSERT_EQ(BuildPreviewSwf(m_movie.get(), c.element, path.c_str()), 1) << GetLastMovieFileError();
        CMovieDesc* read = nullptr;
        ASSERT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1) << GetLastMovieFileError();
        const std::unique_ptr<CMovieDesc> movie(read);
        EXPECT_EQ(movie->m_header->m_backgroundColor, 0xFFFFFFu) << c.name;
        // A rectangle of 100 by 50 pixels makes a stage of 2000 by 1000 twips; the tolerance of 20
        // twips is one pixel.
        EXPECT_NEAR(movie->m_header->m_width, c.width, 20) << c.name;
        EXPECT_NEAR(movie->m_header->m_height, c.height, 20) << c.name;
        const auto& place = movie->m_scenes.at(0)->m_layers.at(0)->m_frames.at(0).m_places.at(0);
        // The clip's element was given no name and is expected as "symbol", while the text keeps
        // the name it has.
        EXPECT_EQ(place.m_instanceName, c.instanceName) << c.name;
        ASSERT_TRUE(place.m_matrix);
        EXPECT_NEAR(place.m_matrix->m_translateX, c.x, 20) << c.name;
        EXPECT_NEAR(place.m_matrix->m_translateY, c.y, 20) << c.name;
    }
    // The caller's elements are untouched.
    EXPECT_EQ(clipElement->m_translateX, 300);
    // The preview centres and names its element for its own use, so the placed one must keep its
    // position and name.
    EXPECT_EQ(textElement->m_instanceName, "caption");
}

TEST_F(ExportMovieTest, TheWorkMovesThroughItsRangeWithTheBuildersTexts)
{
    // Two scenes of one element each: the first half of the range is the
    // build, split between the scenes; the write takes the rest.
    Place(FirstFrame(*m_movie->NewScene("Two")), CElementRef::Shape, Rect(0, 0, 5, 5, SolidFill(0x64000000)));
    CEvent start(true);
    CExportMovieWork work(&start, m_movie.get(), (m_folder + "/progress.swf").c_str(), 0, 0, nullptr);
    ExportMovieThreadProc(work);
    EXPECT_TRUE(work.HasEnded());
    // Each of the two scenes takes a quarter of the range and the write the second half; ending at
    // the maximum shows that no share was left out.
    EXPECT_EQ(work.GetPos(), work.GetMax());
    const CString log = work.GetStatusLog();
    for (const char* text : {"Create Element1 Completely;", "Create Frame 1 Completely", "Create Layer 1 Completely",
                             "Create Scene 1 completely", "Create Scene 2 completely"})
        EXPECT_NE(log.Find(text), -1) << text << " in " << log.Str();
    // A missing text would give -1 and pass as the smaller position, which is why the loop above
    // first checks that both are there.
    EXPECT_LT(log.Find("Create Scene 1 completely"), log.Find("Create Scene 2 completely"));
}

// The Actions pane and the compiler-information pane under the offscreen
// platform, driven with real key and mouse events: a frame script typed
// with a syntax error is written into the movie, marks the document
// modified, is listed by Check Syntax with its line, and a double click on
// the message puts the caret on that line.

#include "model/document/CurrentMovie.h"
#include "model/document/HistoryFile.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/Document.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/ui/Frames.h"
#include "platform/ui/WinApp.h"
#include "script/ASEdit.h"
#include "script/ASView.h"
#include "script/ASEventsComboBox.h"
#include "script/ASTabCtr.h"
#include "script/ActionContext.h"
#include "script/ActionPanel.h"
#include "script/CompilerInfPanel.h"
#include "script/CompilerInfReport.h"
#include "script/ScriptDoc.h"
#include "script/ScriptStrings.h"
#include "ScriptTestFolders.h"
#include "support/TestData.h"
#include "veltharn/UndoCaptionIds.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace {

class ScriptPanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_movie = m_document.GetMovie();
        GetWorkspace().AddMovie(m_movie);
        GetWorkspace().SetCurrentMovie(m_movie);
        m_scene = m_movie->NewScene("Scene 1");
        m_layer = new CLayerModel;
        m_layer->m_id = 4;
        m_layer->m_name = "Layer 1";
        m_layer->AppendFrame(true);
        m_layer->AppendFrame(false);
        m_scene->GetLayers().Append(m_layer);
        m_scene->SetCurrentLayer(m_layer->m_id);
        m_scene->SetCurrentFrame(1);
        m_scene->m_actionsContext = ActionContextKind::FrameGrid;
        m_movie->SetCurrentTimeline(m_scene);
        m_document.ResetHistory();

        m_app.m_pMainWnd = &m_main;
        auto* actionDock = new QDockWidget(&m_main);
        m_actions = new CActionPanel(actionDock);
        actionDock->setWidget(m_actions);
        m_main.addDockWidget(Qt::BottomDockWidgetArea, actionDock);
        auto* compilerDock = new QDockWidget(&m_main);
        m_compiler = new CCompilerInfPanel(compilerDock);
        compilerDock->setWidget(m_compiler);
        m_main.addDockWidget(Qt::BottomDockWidgetArea, compilerDock);
        SetActionPanel(m_actions);
        SetCompilerInfPanel(m_compiler);

        // The movie's frame, whose document the script edits belong to.
        m_frame = new CMDIChildWnd;
        m_frame->Attach(&m_document, new CView, nullptr);
        m_main.AddChild(m_frame);
        m_main.resize(900, 700);
        m_main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_main));
        m_main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_main));
        m_frame->ActivateFrame();
        SetActiveDocument(&m_document);
    }
    void TearDown() override
    {
        SetActiveDocument(nullptr);
        SetActionPanel(nullptr);
        SetCompilerInfPanel(nullptr);
        GetWorkspace().SetCurrentMovie(nullptr);
    }

    // An element of kind on the first frame, selected alone on the stage.
    CElementInst* SelectNewElement(int id, int kind, const char* script)
    {
        auto* element = new CElementInst;
        element->m_elementId = id;
        element->AddRef(kind, 1);
        element->m_instanceScript = script;
        m_layer->GetFrame(1)->GetElements().Append(element);
        SelectOnStage(element);
        return element;
    }
    void SelectOnStage(const CElementInst* element)
    {
        m_scene->ClearSelection();
        m_scene->AddSelection(std::make_unique<CSelEntry>(m_layer->m_id, 1, element->m_elementId, true));
        m_scene->m_actionsContext = ActionContextKind::Stage;
    }

    // The Actions pane's script editor focused for typing: the widget that
    // takes its keys, null when the editor's control did not load.
    QWidget* FocusActionEditor()
    {
        CASEdit* editor = m_actions->GetActionEditor();
        editor->setFocus();
        return editor->GetControlWidget();
    }
    void TypeLine(QWidget* editor, const char* text)
    {
        QTest::keyClicks(editor, QString::fromUtf8(text));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    ScriptTestFolders m_folders;
    CWinApp m_app;
    CMDIFrameWnd m_main;
    // The movie's document, which owns it and its undo history.
    CUntitledDoc m_document;
    CMDIChildWnd* m_frame = nullptr;
    CActionPanel* m_actions = nullptr;
    CCompilerInfPanel* m_compiler = nullptr;
    CMovieModel* m_movie = nullptr;
    CTimelineModel* m_scene = nullptr;
    CLayerModel* m_layer = nullptr;
};

TEST_F(ScriptPanes, TypedErrorIsListedAndLeadsBackToItsLine)
{
    NotifyActionContextChanged();
    CASEdit* editor = m_actions->GetActionEditor();
    ASSERT_TRUE(m_actions->IsActionEnabled());
    EXPECT_EQ(m_actions->GetTargetKind(), CActionPanel::KeyFrameTarget);
    EXPECT_FALSE(m_actions->GetInformation()->isVisible());

    editor->setFocus();
    QWidget* keys = editor->GetControlWidget();
    ASSERT_NE(keys, nullptr) << editor->LoadError().toStdString();
    TypeLine(keys, "var a = 1;");
    TypeLine(keys, "trace(a +);");
    QTest::keyClicks(keys, QStringLiteral("stop();"));
    // Each keystroke reached the keyframe, and the movie must be saved.
    EXPECT_EQ(m_layer->GetFrame(1)->m_actions, editor->GetText());
    EXPECT_NE(m_layer->GetFrame(1)->m_actions.Find("trace(a +);"), -1);
    EXPECT_TRUE(m_document.IsModified());

    editor->SetCursorPosition(0, 0);
    CMessageBoxCapture capture;
    QTest::mouseClick(m_actions->GetButton(CheckSyntaxButton), Qt::LeftButton);
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0], LoadResString(IDS_SCRIPT_HAS_ERRORS));

    CCompilerInfReportCtr* report = m_compiler->GetReport();
    ASSERT_GE(report->topLevelItemCount(), 1);
    QTreeWidgetItem* row = report->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("Scene = Scene 1, Layer = Layer 1, Frame = 1, Line 2"));
    EXPECT_TRUE(row->text(1).startsWith(QStringLiteral("error: "))) << row->text(1).toStdString();
    EXPECT_EQ(m_compiler->GetSummary()->text(),
              FormatResString(IDS_COMPILER_SUMMARY, m_compiler->GetErrorCount(), 0).ToQString());

    ASSERT_EQ(report->GetActiveFrame(), m_frame);
    report->scrollToItem(row);
    // On the row's Location cell.
    const QPoint cell(20, report->visualItemRect(row).center().y());
    // A double click is a press, a release and a second press.
    QTest::mouseClick(report->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(report->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    int line = -1, index = -1;
    editor->GetCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(m_scene->GetCurrentFrame(), 1);

    // Clearing the list deletes the script's temporary file.
    ASSERT_FALSE(QDir(GetTempDir().ToQString()).entryList({QStringLiteral("~as*")}, QDir::Files).isEmpty());
    m_compiler->ClearMessages();
    EXPECT_TRUE(QDir(GetTempDir().ToQString()).entryList({QStringLiteral("~as*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(m_compiler->GetSummary()->text().isEmpty());
}

TEST_F(ScriptPanes, CheckedScriptIsTheOneShownAndCleanChecksKeepNothing)
{
    // The playhead's keyframe is shown; a frame selected elsewhere does not
    // change which script is checked.
    m_layer->GetFrame(1)->m_actions = "stop();";
    m_scene->SetSelectedFrame(2);
    NotifyActionContextChanged();
    EXPECT_EQ(m_actions->GetActionEditor()->GetText(), "stop();");
    CMessageBoxCapture capture;
    QTest::mouseClick(m_actions->GetButton(CheckSyntaxButton), Qt::LeftButton);
    ASSERT_EQ(capture.Texts().size(), 1u);
    EXPECT_EQ(capture.Texts()[0], LoadResString(IDS_SCRIPT_NO_ERRORS));
    EXPECT_EQ(m_compiler->GetReport()->topLevelItemCount(), 0);
    EXPECT_TRUE(QDir(GetTempDir().ToQString()).entryList({QStringLiteral("~as*")}, QDir::Files).isEmpty());

    // Nothing to check: the pane stays as it was.
    m_actions->GetActionEditor()->ReplaceText("");
    QTest::mouseClick(m_actions->GetButton(CheckSyntaxButton), Qt::LeftButton);
    EXPECT_EQ(capture.Texts().back(), LoadResString(IDS_NOTHING_TO_DO));
}

TEST_F(ScriptPanes, AutoFormatRefusesErrorsAndFormatsCleanScripts)
{
    m_layer->GetFrame(1)->m_actions = "if(a){b();}";
    NotifyActionContextChanged();
    CMessageBoxCapture capture;
    QTest::mouseClick(m_actions->GetButton(AutoFormatButton), Qt::LeftButton);
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_EQ(m_layer->GetFrame(1)->m_actions, "if ( a ) \r\n{\r\n\tb ( ) ;\r\n}\r\n");

    m_actions->GetActionEditor()->ReplaceText("if(a{");
    QTest::mouseClick(m_actions->GetButton(AutoFormatButton), Qt::LeftButton);
    EXPECT_EQ(capture.Texts().back(), LoadResString(IDS_CANNOT_AUTO_FORMAT));
    EXPECT_EQ(m_actions->GetActionEditor()->GetText(), "if(a{");
    EXPECT_GE(m_compiler->GetReport()->topLevelItemCount(), 1);
}

// A clip's script typed on its keyframe reaches the copies on the plain
// frames after it, which Insert Keyframe and the export read.
TEST_F(ScriptPanes, AClipsScriptTypedOnItsKeyframeReachesThePlainFramesAfterIt)
{
    auto owned = std::make_unique<CElementInst>();
    owned->AddRef(CElementRef::MovieClip, 1);
    CElementInst* clip = m_layer->GetFrame(1)->AddElement(std::move(owned));
    m_layer->UpdateTweens();
    ASSERT_EQ(m_layer->GetFrame(2)->GetElementCount(), 1);
    SelectOnStage(clip);
    NotifyActionContextChanged();
    QWidget* keys = FocusActionEditor();
    ASSERT_NE(keys, nullptr) << m_actions->GetActionEditor()->LoadError().toStdString();
    QTest::keyClicks(keys, QStringLiteral("a();"));
    ASSERT_TRUE(clip->m_instanceScript.Find("a();") >= 0) << clip->m_instanceScript.Str();
    EXPECT_EQ(m_layer->GetFrame(2)->GetElements().GetHead()->m_instanceScript, clip->m_instanceScript);
}

TEST_F(ScriptPanes, EventListsFollowTheTargetAndAppendHandlers)
{
    CElementInst* clip = SelectNewElement(7, CElementRef::MovieClip, "onClipEvent (enterFrame) {\r\n}\r\n");
    NotifyActionContextChanged();
    EXPECT_EQ(m_actions->GetTargetKind(), CActionPanel::MovieClipTarget);
    CASEventsComboBox* clipEvents = m_actions->GetClipEvents();
    ASSERT_TRUE(clipEvents->isEnabled());
    EXPECT_TRUE(m_actions->GetMouseEvents()->isEnabled());

    // Dropping the list down marks the events that have a handler.
    const int enterFrame = clipEvents->findText(QStringLiteral("enterFrame"));
    const int load = clipEvents->findText(QStringLiteral("load"));
    const auto choose = [clipEvents](int row) {
        QTest::mouseClick(clipEvents, Qt::LeftButton);
        QAbstractItemView* list = clipEvents->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 5000));
        list->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 5000));
    };
    choose(enterFrame);
    EXPECT_TRUE(clipEvents->GetItemLook(enterFrame).bold);
    EXPECT_FALSE(clipEvents->GetItemLook(load).bold);
    // An existing handler gets its event's name selected; the chosen item
    // turns blue.
    EXPECT_EQ(m_actions->GetActionEditor()->SelectedText(), QStringLiteral("enterFrame"));
    EXPECT_FALSE(clipEvents->GetItemLook(enterFrame).systemColor);
    EXPECT_EQ(clipEvents->GetItemLook(enterFrame).color, 0xFF0000);
    // A new one is appended to the instance's script, caret inside.
    choose(load);
    EXPECT_TRUE(clipEvents->GetItemLook(load).bold);
    EXPECT_EQ(clip->m_instanceScript,
              "onClipEvent (enterFrame) {\r\n}\r\n\r\nonClipEvent(load)\r\n{\r\n\t\r\n}\r\n");
    int line = -1, index = -1;
    m_actions->GetActionEditor()->GetCursorPosition(&line, &index);
    EXPECT_EQ(m_actions->GetActionEditor()->LineText(line), QStringLiteral("\t\r\n"));
    EXPECT_EQ(index, 1);

    // A shape cannot carry actions.
    SelectNewElement(8, CElementRef::Shape, "");
    NotifyActionContextChanged();
    EXPECT_FALSE(m_actions->IsActionEnabled());
    EXPECT_TRUE(m_actions->GetInformation()->isVisible());
    EXPECT_EQ(m_actions->GetInformation()->text(), LoadResString(IDS_NO_ACTIONS_HERE).ToQString());
    EXPECT_FALSE(clipEvents->isEnabled());
}

// The pane disabled (another document active, or every movie closed) still
// loads the target that comes meanwhile: the first key typed after it is
// enabled again belongs to that target's script.
TEST_F(ScriptPanes, ADisabledPaneLoadsTheTargetThatComes)
{
    m_layer->GetFrame(1)->m_actions = "a();";
    NotifyActionContextChanged();
    CASEdit* editor = m_actions->GetActionEditor();
    ASSERT_EQ(editor->GetText(), "a();");

    m_actions->EnablePane(false);
    m_layer->AppendFrame(true)->m_actions = "b();";
    m_scene->SetCurrentFrame(3);
    NotifyActionContextChanged();
    m_actions->EnablePane(true);

    QWidget* keys = editor->GetControlWidget();
    ASSERT_NE(keys, nullptr) << editor->LoadError().toStdString();
    editor->setFocus();
    editor->SetCursorPosition(0, 4);
    QTest::keyClicks(keys, QStringLiteral("x"));
    EXPECT_EQ(m_layer->GetFrame(3)->m_actions, "b();x");
    EXPECT_EQ(m_layer->GetFrame(1)->m_actions, "a();");
}

// A run of typing in one script is one undo step, so that undoing a later
// step never takes back what was typed. A run ends when the script typed in
// changes, when the editor loses the focus and when another step is recorded.
TEST_F(ScriptPanes, EachRunOfTypingIsOneUndoStep)
{
    const auto& history = m_document.GetHistory();
    ASSERT_EQ(history.size(), 1u);
    NotifyActionContextChanged();
    CASEdit* editor = m_actions->GetActionEditor();
    QWidget* keys = editor->GetControlWidget();
    ASSERT_NE(keys, nullptr) << editor->LoadError().toStdString();
    editor->setFocus();
    QTest::keyClicks(keys, QStringLiteral("a();"));
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history.back()->GetCaption(), "Edit Script");

    // Away and back: another run.
    m_compiler->setFocus();
    editor->setFocus();
    QTest::keyClicks(keys, QStringLiteral("b();"));
    EXPECT_EQ(history.size(), 3u);

    // Another keyframe's script: another run.
    m_layer->AppendFrame(true);
    m_scene->SetCurrentFrame(3);
    NotifyActionContextChanged();
    QTest::keyClicks(keys, QStringLiteral("c();"));
    EXPECT_EQ(history.size(), 4u);

    // Another step in between: typing goes on in a run of its own, and
    // undoing that other step keeps what was typed before it.
    AddHistory(UNDO_CAPTION_MOVE);
    QTest::keyClicks(keys, QStringLiteral("d"));
    ASSERT_EQ(history.size(), 6u);
    ASSERT_TRUE(m_document.Undo(2));
    // The movie came back as a new object.
    const CLayerModel* layer = m_document.GetMovie()->GetCurrentTimeline()->FindLayer(4);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetFrame(1)->m_actions, "a();b();");
    EXPECT_EQ(layer->GetFrame(3)->m_actions, "c();");
}

// Undo rebuilds the movie in the same memory: what the pane shows is told
// by identity, and a move in the history reloads even the same target.
TEST_F(ScriptPanes, TargetsAreKnownByIdentityAndAHistoryMoveReloads)
{
    CElementInst* clip = SelectNewElement(7, CElementRef::MovieClip, "one();");
    NotifyActionContextChanged();
    CASEdit* editor = m_actions->GetActionEditor();
    ASSERT_EQ(editor->GetText(), "one();");

    // Another element where the first one was.
    clip->m_elementId = 8;
    clip->m_instanceScript = "two();";
    SelectOnStage(clip);
    NotifyActionContextChanged();
    EXPECT_EQ(editor->GetText(), "two();");

    // The same element with its script restored: a selection change keeps
    // the editor (its caret and undo), a history move reloads it.
    clip->m_instanceScript = "restored();";
    NotifyActionContextChanged();
    EXPECT_EQ(editor->GetText(), "two();");
    NotifyActionContextChanged(true);
    EXPECT_EQ(editor->GetText(), "restored();");
    EXPECT_EQ(m_actions->GetTargetKind(), CActionPanel::MovieClipTarget);
}

} // namespace

namespace {

std::string ReadBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// A script document keeps every byte of its file through the editor: the
// mark, UTF-8 text outside any code page and a NUL.
TEST(ScriptDocument, EditsAndSavesTheWholeFile)
{
    const std::string folder = MakeTestFolder();
    const std::string path = folder + "/Ball.as";
    const std::string text("// caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\nvar a = \"x\0y\";\n", 33);
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString("\xEF\xBB\xBF" + text));
    }
    CScriptDoc document;
    ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
    EXPECT_TRUE(document.HasUtf8Bom());
    EXPECT_EQ(document.GetText().Str(), text);

    CMDIChildWnd frame;
    auto* view = new CASView;
    frame.Attach(&document, view, nullptr);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CASEdit* editor = view->GetEditor();
    EXPECT_EQ(editor->GetText().Str(), text);
    EXPECT_FALSE(document.IsModified());

    editor->setFocus();
    editor->SetCursorPosition(2, 0);
    ASSERT_NE(editor->GetControlWidget(), nullptr) << editor->LoadError().toStdString();
    QTest::keyClicks(editor->GetControlWidget(), QStringLiteral("b"));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.GetText().Str(), text + "b");

    const std::string copy = folder + "/Copy.as";
    ASSERT_TRUE(document.OnSaveDocument(copy.c_str()));
    EXPECT_EQ(ReadBytes(copy), "\xEF\xBB\xBF" + text + "b");
    EXPECT_FALSE(document.IsModified());

    // A file without the mark is written without it.
    const std::string plain = folder + "/Plain.txt";
    {
        QFile file(QString::fromStdString(plain));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("trace(1);");
    }
    CScriptDoc other;
    ASSERT_TRUE(other.OnOpenDocument(plain.c_str()));
    ASSERT_TRUE(other.OnSaveDocument(plain.c_str()));
    EXPECT_EQ(ReadBytes(plain), "trace(1);");
}

} // namespace

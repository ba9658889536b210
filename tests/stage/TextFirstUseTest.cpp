// A text typed with the Text tool as a new user meets it, on the real
// application with its own text panel, on a machine whose fonts are only
// Liberation and DejaVu (no Arial): what is typed shows at once, where and
// as wide as the user asked, in the face the system substitutes, and no
// question about fonts comes up while typing.

#include "StageDriver.h"

#include "app/MissingFonts.h"
#include "editing/SelectionCommands.h"
#include "model/geometry/DisplayItem.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextEditor.h"
#include "model/text/TextField.h"
#include "model/text/TextGlyph.h"
#include "mordalen/fonts/SystemFontList.h"
#include "panels/FontNameCombo.h"
#include "panels/NumberEdit.h"
#include "panels/TextPanel.h"
#include "platform/MessageBox.h"
#include "editing/GlyphText.h"
#include "stage/StageInput.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Before anything asks fontconfig: a configuration that shows only the
// Liberation and DejaVu fonts, with the system's rules (its metric aliases
// among them), so that the cases run alike on any machine.
const bool g_fontsChosen = [] {
    const QString folder = QDir::tempPath() + QStringLiteral("/kestrava-text-first-use-fonts");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/fonts.conf"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
               "  <dir>/usr/share/fonts/truetype/liberation</dir>\n"
               "  <dir>/usr/share/fonts/truetype/liberation2</dir>\n"
               "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
               "  <cachedir>" + (folder + QStringLiteral("/cache")).toUtf8() + "</cachedir>\n"
               "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
               "</fontconfig>\n");
    file.close();
    setenv("FONTCONFIG_FILE", (folder + QStringLiteral("/fonts.conf")).toUtf8().constData(), 1);
    return true;
}();

class TextFirstUse : public StageDriver
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_fontsChosen);
        StageDriver::SetUp();
        // The machine of the cases: Liberation and DejaVu, no Arial.
        CSystemFontList* fonts = CSystemFontList::GetInstance();
        ASSERT_TRUE(fonts->FindFont("Liberation Sans"));
        ASSERT_TRUE(fonts->FindFont("DejaVu Sans"));
        ASSERT_FALSE(fonts->FindFont("Arial"));
        m_movieFrame = OpenStage();
        ASSERT_TRUE(m_movieFrame);
    }
    CUntitledDoc* Document() const { return static_cast<CUntitledDoc*>(m_movieFrame->GetActiveDocument()); }
    // The surface's pixels of a stage-unit area that differ from the
    // stage's white.
    int InkIn(const QRect& area) const
    {
        const QImage& surface = m_stage->GetSurface();
        const QRect client(Client(area.left(), area.top()), Client(area.right(), area.bottom()));
        int ink = 0;
        for (int y = client.top(); y <= client.bottom(); ++y)
            for (int x = client.left(); x <= client.right(); ++x)
                if (qGray(surface.pixel(x, y)) < 128)
                    ++ink;
        return ink;
    }
    bool UndoEnabled()
    {
        m_frame->UpdateCommandUI();
        QAction* undo = m_frame->CommandAction(ID_EDIT_UNDO_STEP);
        return undo && undo->isEnabled();
    }
    // A modal window other than a message box came up.
    static bool DialogOpen() { return QApplication::activeModalWidget() != nullptr; }

    CUntitledFrame* m_movieFrame = nullptr;
    // The element of the text a case typed first.
    int m_text = 0;
};

// Clicked with the Text tool and typed: the text shows at once where it was
// clicked, on one line that grows with it, in the face the system
// substitutes for the default one, which the text panel names; the movie
// is marked changed and Undo is offered. Clicking away stores it; the next
// text typed at once keeps every key, and no question came up meanwhile.
TEST_F(TextFirstUse, ClickedTextShowsAsTypedInTheSubstitutedFaceAndNoQuestionInterrupts)
{
    CMessageBoxCapture boxes;
    const QString face = CSystemFontList::GetInstance()->GetSubstitute("Arial").ToQString();
    ASSERT_EQ(face, QStringLiteral("Liberation Sans"));
    // Any window that comes up in front of the movie's.
    QStringList interruptions;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            interruptions << modal->windowTitle();
            modal->close();
        }
    });
    watch.start(5);

    Key('T');
    Click(100, 100);
    ASSERT_NE(m_stage->GetTextEditor(), nullptr);
    const int before = InkIn(QRect(95, 95, 300, 40));
    QTest::keyClicks(QApplication::focusWidget(), "Hello world");
    EXPECT_GT(InkIn(QRect(95, 95, 300, 40)), before + 40) << "the text shows while it is typed";
    CTextEditor* editor = m_stage->GetTextEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetLineCount(), 1) << "a click gives a text as wide as what is typed";
    QStringList faces;
    for (const CTextGlyph* g = editor->GetGlyphs(); g; g = g->GetNext())
        if (!faces.contains(QString::fromUtf8(g->GetFontName())))
            faces << QString::fromUtf8(g->GetFontName());
    EXPECT_EQ(faces, QStringList{face});
    auto* panel = dynamic_cast<CProperties3*>(GetTextPanelBridge());
    ASSERT_TRUE(panel);
    EXPECT_EQ(static_cast<CFontNameCombo*>(panel->GetControl(CProperties3::kFontList))->currentText(), face);
    EXPECT_TRUE(Document()->IsModified());
    QTRY_VERIFY(m_movieFrame->isWindowModified());
    EXPECT_TRUE(UndoEnabled());

    // Clicked away: stored; the next text is typed straight on.
    Click(300, 250);
    ASSERT_EQ(m_stage->GetTextEditor(), nullptr);
    Key('T');
    Click(100, 200);
    QTest::keyClicks(QApplication::focusWidget(), "Again");
    ASSERT_NE(m_stage->GetTextEditor(), nullptr);
    EXPECT_EQ(GlyphText(m_stage->GetTextEditor()->GetGlyphs()), QStringLiteral("Again"));
    m_stage->EndTextEditing();
    QCoreApplication::processEvents();
    EXPECT_TRUE(interruptions.isEmpty()) << interruptions.join(", ").toStdString();
    EXPECT_TRUE(boxes.Texts().empty());
}

// A text placed by a click goes on growing when it is edited again; a
// resize of its box gives it the width the user dragged.
TEST_F(TextFirstUse, AClickedTextGrowsWhenEditedAgainUntilItsBoxIsResized)
{
    Key('T');
    Click(100, 100);
    QTest::keyClicks(QApplication::focusWidget(), "Hello");
    Click(300, 250);
    ASSERT_EQ(m_stage->GetTextEditor(), nullptr);
    // Opened where a glyph of it is hit.
    for (int dx = 0; dx < 40 && !m_stage->GetTextEditor(); ++dx)
        for (int dy = 0; dy < 20 && !m_stage->GetTextEditor(); ++dy)
            m_stage->EditTextAt(Client(100 + dx, 100 + dy).x(), Client(100 + dx, 100 + dy).y());
    ASSERT_NE(m_stage->GetTextEditor(), nullptr);
    CTextEditor* editor = m_stage->GetTextEditor();
    const int width = editor->m_boxRight - editor->m_boxLeft;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), " world");
    EXPECT_EQ(editor->GetLineCount(), 1);
    EXPECT_GT(editor->m_boxRight - editor->m_boxLeft, width);
    // The resize handle dragged to the left: the text wraps at that width.
    const QPolygon box = editor->ScreenBox();
    Mouse(QEvent::MouseButtonPress, box[2], Qt::LeftButton);
    Mouse(QEvent::MouseMove, box[2] - QPoint(width / 2, 0), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, box[2] - QPoint(width / 2, 0), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), "!");
    EXPECT_GT(editor->GetLineCount(), 1);
}

// A box dragged out keeps the width it was given: the text wraps in it.
TEST_F(TextFirstUse, DraggedBoxKeepsItsWidth)
{
    Key('T');
    Drag(100, 100, 160, 130);
    ASSERT_NE(m_stage->GetTextEditor(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "Hello world");
    CTextEditor* editor = m_stage->GetTextEditor();
    EXPECT_EQ(editor->m_boxRight - editor->m_boxLeft, 60);
    EXPECT_GT(editor->GetLineCount(), 1);
    EXPECT_GT(InkIn(QRect(95, 95, 70, 80)), 40);
}

// Undo while a new text is typed takes the typing back as one step, and
// only it: what was done before stays.
TEST_F(TextFirstUse, UndoWhileTypingTakesBackTheText)
{
    Key('T');
    Click(100, 100);
    QTest::keyClicks(QApplication::focusWidget(), "First");
    Click(300, 250);
    Key('T');
    Click(100, 200);
    QTest::keyClicks(QApplication::focusWidget(), "Second");
    ASSERT_TRUE(UndoEnabled());
    EXPECT_EQ(m_frame->CommandAction(ID_EDIT_UNDO_STEP)->text(), QStringLiteral("&Undo New Text"));
    ASSERT_TRUE(Run(ID_EDIT_UNDO_STEP));
    EXPECT_EQ(m_stage->GetTextEditor(), nullptr);
    QStringList texts;
    const CFrameModel* frame = Document()->GetMovie()->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
    for (const CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
        texts << GlyphText(FindText(e->GetFirstRef()->m_id)->GetGlyphs().GetHead());
    EXPECT_EQ(texts, QStringList{QStringLiteral("First")});
}

// After a text and a drawing, with the movie just saved: a click with the
// Text tool and a click away with nothing typed or with what was typed
// taken back, or a text opened and its characters selected by a drag, is no
// step. Undo still offers the drawing, the movie is not marked changed (nor
// its title, nor does closing ask to save), and the first Undo takes the
// drawing back.
TEST_F(TextFirstUse, AnEmptyNewTextOrASelectionDragIsNoStep)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    // A click with the Text tool, the keys, a click away.
    const auto newText = [this](std::function<void(QWidget*)> keys) {
        return [this, keys] {
            Key('T');
            Click(100, 200);
            ASSERT_NE(m_stage->GetTextEditor(), nullptr);
            keys(QApplication::focusWidget());
            ASSERT_EQ(m_stage->GetTextEditor()->GetGlyphs(), nullptr) << "the box is empty again";
            Click(450, 150);
            ASSERT_EQ(m_stage->GetTextEditor(), nullptr);
        };
    };
    const Case cases[] = {
        {"a click with the Text tool, nothing typed, a click away", newText([](QWidget*) {})},
        {"\"ab\" typed in a new text and Backspace twice", newText([](QWidget* stage) {
             QTest::keyClicks(stage, "ab");
             QTest::keyClick(stage, Qt::Key_Backspace);
             QTest::keyClick(stage, Qt::Key_Backspace);
         })},
        {"\"ab\" typed in a new text and Ctrl+Z twice", newText([](QWidget* stage) {
             QTest::keyClicks(stage, "ab");
             QTest::keyClick(stage, Qt::Key_Z, Qt::ControlModifier);
             QTest::keyClick(stage, Qt::Key_Z, Qt::ControlModifier);
         })},
        {"\"ab\" typed in a new text, selected whole and deleted", newText([](QWidget* stage) {
             QTest::keyClicks(stage, "ab");
             QTest::keyClick(stage, Qt::Key_Home);
             QTest::keyClick(stage, Qt::Key_End, Qt::ShiftModifier);
             QTest::keyClick(stage, Qt::Key_Delete);
         })},
        {"characters of the text selected by a drag",
         [this] {
             Key('V');
             for (int dx = 0; dx < 40 && !m_stage->GetTextEditor(); ++dx)
                 for (int dy = 0; dy < 20 && !m_stage->GetTextEditor(); ++dy) {
                     const QPoint p = Client(100 + dx, 100 + dy);
                     const CDisplayItem* item = HitTestDisplayItem(p.x(), p.y());
                     if (!item || item->m_elementId != m_text)
                         continue;
                     Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton);
                     Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
                     Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
                     Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
                 }
             ASSERT_NE(m_stage->GetTextEditor(), nullptr) << "the double click opened no edit";
             const QPoint from = m_stage->GetTextEditor()->ScreenBox().boundingRect().topLeft() + QPoint(4, 8);
             Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
             for (int dx = 2; dx <= 30; dx += 2)
                 Mouse(QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
             Mouse(QEvent::MouseButtonRelease, from + QPoint(30, 0), Qt::LeftButton);
             ASSERT_TRUE(m_stage->GetTextEditor()->HasSelection()) << "the drag selected nothing";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Key('T');
        Click(100, 100);
        QTest::keyClicks(QApplication::focusWidget(), "First");
        Click(450, 150);
        const CElementInst* text = GetSelectedText();
        ASSERT_NE(text, nullptr);
        m_text = text->m_elementId;
        Key('R');
        Drag(250, 150, 350, 230);
        ASSERT_TRUE(UndoEnabled());
        const QString drawing = m_frame->CommandAction(ID_EDIT_UNDO_STEP)->text();
        ASSERT_EQ(drawing, QStringLiteral("&Undo Draw"));
        // Undo gives the movie back as it was: the frame is looked up anew.
        const auto elements = [this] {
            return Document()->GetMovie()->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1)->GetElements().GetCount();
        };
        ASSERT_EQ(elements(), 2);
        Document()->SetModifiedFlag(false);
        const unsigned long long history = Document()->GetHistorySerial();

        c.act();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(UndoEnabled());
        EXPECT_EQ(m_frame->CommandAction(ID_EDIT_UNDO_STEP)->text(), drawing);
        EXPECT_FALSE(Document()->IsModified());
        EXPECT_EQ(Document()->GetHistorySerial(), history);
        WaitForIdleRefresh(m_frame);
        EXPECT_FALSE(m_movieFrame->isWindowModified()) << "the movie's title shows no change";
        EXPECT_FALSE(m_frame->isWindowModified()) << "the main window's title shows no change";
        {
            CMessageBoxCapture boxes(IDCANCEL);
            EXPECT_TRUE(Document()->SaveModified()) << "closing goes on";
            EXPECT_TRUE(boxes.Texts().empty()) << "closing asks nothing";
        }

        ASSERT_TRUE(Run(ID_EDIT_UNDO_STEP));
        EXPECT_EQ(m_stage->GetTextEditor(), nullptr);
        EXPECT_EQ(elements(), 1) << "the drawing taken back";
        EXPECT_EQ(m_frame->CommandAction(ID_EDIT_UNDO_STEP)->text(), QStringLiteral("&Undo New Text"));
    }
}

// A click near the stage's bottom edge: the view scrolls to keep the caret
// in sight, and shows the scrolled view with the text typed in it.
TEST_F(TextFirstUse, ClickNearTheBottomScrollsAndShowsTheText)
{
    Key('T');
    const QPoint at(300, m_stage->height() - ScrollBarThickness - 12);
    Mouse(QEvent::MouseMove, at, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    ASSERT_NE(m_stage->GetTextEditor(), nullptr);
    const QPoint origin = Client(0, 0);
    QTest::keyClicks(QApplication::focusWidget(), "Hello");
    ASSERT_NE(Client(0, 0), origin) << "the view scrolled";
    const QImage shown = m_stage->GetSurface().copy();
    const QPolygon box = m_stage->GetTextEditor()->ScreenBox();
    int ink = 0;
    for (int y = box.boundingRect().top(); y <= box.boundingRect().bottom(); ++y)
        for (int x = box.boundingRect().left(); x <= box.boundingRect().right(); ++x)
            if (m_stage->rect().contains(x, y) && qGray(shown.pixel(x, y)) < 128)
                ++ink;
    EXPECT_GT(ink, 40) << "the text shows in its box";
    // What is shown is the scrolled view, as a whole new paint draws it.
    m_stage->PaintState().m_rebuildDisplay = true;
    m_stage->PaintState().m_backgroundMode = 3;
    m_stage->Redraw();
    EXPECT_EQ(m_stage->GetSurface(), shown);
}

// A dynamic text bound to a variable in the text panel, then a new movie
// (Ctrl+N) and a text typed there: the Var box is empty for the new text,
// which keeps the panel's type and is bound to nothing.
TEST_F(TextFirstUse, ATextInANewMovieIsBoundToNoVariableOfTheTextBefore)
{
    auto* panel = dynamic_cast<CProperties3*>(GetTextPanelBridge());
    ASSERT_TRUE(panel);
    auto* type = static_cast<QComboBox*>(panel->GetControl(CProperties3::kTypeList));
    CNumberEdit* variable = panel->GetEdit(CProperties3::kEditVariable);
    Key('T');
    Click(100, 100);
    QTest::keyClicks(QApplication::focusWidget(), "Hi");
    QTest::keyClick(type, Qt::Key_Down);
    QTest::keyClicks(variable, "inp");
    QTest::keyClick(variable, Qt::Key_Return);
    ASSERT_NE(m_stage->GetTextEditor(), nullptr);
    Click(300, 250);
    ASSERT_EQ(m_stage->GetTextEditor(), nullptr);
    const auto firstText = [](CUntitledDoc* document) {
        const CFrameModel* frame = document->GetMovie()->GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(1);
        const CElementInst* element = frame ? frame->GetElements().GetHead() : nullptr;
        return element ? FindText(element->GetFirstRef()->m_id) : nullptr;
    };
    const CTextField* first = firstText(Document());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->m_kind, CTextField::Dynamic);
    EXPECT_EQ(first->m_variableName, "inp");

    QTest::keyClick(m_frame, Qt::Key_N, Qt::ControlModifier);
    ASSERT_NE(GetActiveMovieFrame(), m_movieFrame) << "Ctrl+N";
    m_movieFrame = ShowActiveStage();
    ASSERT_TRUE(m_movieFrame);
    Key('T');
    Click(100, 100);
    ASSERT_NE(m_stage->GetTextEditor(), nullptr);
    EXPECT_TRUE(variable->text().isEmpty());
    QTest::keyClicks(QApplication::focusWidget(), "Yo");
    Click(300, 250);
    const CTextField* second = firstText(Document());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->m_kind, CTextField::Dynamic);
    EXPECT_TRUE(second->m_variableName.IsEmpty()) << second->m_variableName.GetString();
}

// The Substitute Missing Fonts dialog proposes for each missing face the
// face its text is drawn with meanwhile: for Arial, Liberation Sans.
TEST_F(TextFirstUse, MissingFontsDialogProposesTheSubstitutedFace)
{
    CMovieModel movie;
    auto text = std::make_unique<CTextField>();
    auto* glyph = new CTextGlyph("Arial", 20);
    glyph->m_character[0] = 'a';
    text->GetGlyphs().Append(glyph);
    movie.AddText(std::move(text));
    CMissingFontsCheck check(&movie);
    check.Collect();
    CDlgMissingFonts dialog(&check);
    ASSERT_EQ(dialog.GetList()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog.GetList()->topLevelItem(0)->text(1), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(dialog.GetDefaultFace(), "Liberation Sans");
}

} // namespace

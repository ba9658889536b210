// Texts edited in place on a real view over a real movie: typing into a new
// box and into an existing text, the edit's own undo states, the ways an
// edit ends and the undo step each records, and the caret's blink.

#include "editing/EditingFixture.h"
#include "editing/GlyphText.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/PaneCommands.h"
#include "editing/ElementAdders.h"
#include "editing/SelectionCommands.h"
#include "editing/TextPanelCommands.h"
#include "model/geometry/DisplayItem.h"
#include "editing/ToolCommands.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"
#include "model/text/TextFieldPanel.h"
#include "mordalen/fonts/SystemFontList.h"
#include "platform/Document.h"
#include "platform/MessageBox.h"
#include "stage/DrawView.h"
#include "stage/StageInput.h"
#include "stage/StageTextEdit.h"
#include "stage/TextCommandIds.h"
#include "stage/panes/GraphicsToolDlg.h"
#include "support/PaintCounter.h"
#include "support/RequireInstalled.h"
#include "veltharn/UndoCaptionIds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kFont = "Liberation Sans";

// The panel gives new characters a known font and stored texts the options
// the test sets; it keeps what it was last shown.
class FixedPanel : public CTextPanelBridge
{
public:
    void ReadAttributes(CTextAttributes* attributes) override
    {
        attributes->fontName = kFont;
        attributes->fontSize = m_fontSize;
    }
    void ShowAttributes(const CTextAttributes& attributes) override { m_attributes = attributes; }
    void ShowLink(const CString& url, int target) override
    {
        m_url = url;
        m_target = target;
    }
    void ShowInstanceName(const CString& name) override { m_name = name; }
    void ShowOptions(const CTextOptions& options) override { m_options = options; }
    void ShowCaption(const CString& text) override { m_caption = text; }
    void GetCurrentSettings(CTextOptions* options) override { *options = m_settings; }

    int m_fontSize = 20;
    CTextOptions m_settings;
    CTextAttributes m_attributes;
    CString m_url;
    int m_target = -2;
    CString m_name = "(not shown)";
    CTextOptions m_options;
    CString m_caption = "(not shown)";
};

// A clipboard that keeps the text in the test.
class MemoryClipboard : public CTextClipboard
{
public:
    bool PutText(const QString& text) override
    {
        m_text = text;
        return true;
    }
    bool GetText(QString* text) override
    {
        *text = m_text;
        return !m_text.isEmpty();
    }
    QString m_text;
};

// Client (22, 22) is stage (100, 100) at zoom 1.
class StageText : public EditingFixture
{
protected:
    void SetUp() override
    {
        KESTRAVA_REQUIRE_INSTALLED(CSystemFontList::GetInstance()->FindFont(kFont) != nullptr,
                                   "Liberation Sans is not installed");
        EditingFixture::SetUp();
        // The movie's document is the active one, as its frame makes it: an
        // open edit marks it.
        SetActiveDocument(m_document.get());
        SetTextPanelBridge(&m_panel);
        m_view = std::make_unique<CDrawView>();
        m_view->resize(640, 480);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        SetCurrentViews(m_view.get(), &m_timeline, &m_layers);
        SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
        m_view->GetTextSession().SetTextClipboard(&m_clipboard);
        m_view->Redraw();
        m_view->setFocus();
    }
    void TearDown() override
    {
        m_view.reset();
        SetTextPanelBridge(nullptr);
        EditingFixture::TearDown();
    }

    static QPoint Client(double sx, double sy) { return QPoint(int(sx - 100) + 22, int(sy - 100) + 22); }
    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, p, m_view->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    }
    void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        Mouse(QEvent::MouseButtonPress, p, button);
        Mouse(QEvent::MouseButtonRelease, p, button);
    }
    void DoubleClick(QPoint p)
    {
        Click(p);
        Mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton);
    }
    void PickTextTool() { SelectTool(ToolDrawing, TextToolSubKind, true, false); }
    // A box dragged with the text tool from stage (150, 150), 200 wide.
    void OpenNewBox()
    {
        PickTextTool();
        Mouse(QEvent::MouseButtonPress, Client(150, 150), Qt::LeftButton);
        Mouse(QEvent::MouseMove, Client(350, 200), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Client(350, 200), Qt::LeftButton);
        ASSERT_NE(m_view->GetTextEditor(), nullptr);
    }
    void Type(const char* text) { QTest::keyClicks(m_view.get(), text); }
    void Ctrl(Qt::Key key) { QTest::keyClick(m_view.get(), key, Qt::ControlModifier); }

    std::vector<CElementInst*> Elements() const
    {
        std::vector<CElementInst*> all;
        for (CElementInst* e = GetCurrentTimeline()->GetCurrentLayer()->GetFrame(1)->GetElements().GetHead(); e;
             e = e->GetNext())
            all.push_back(e);
        return all;
    }
    static CTextField* TextOfElement(const CElementInst* element)
    {
        return element ? FindText(element->GetFirstRef()->m_id) : nullptr;
    }
    // An existing text element "old" placed at stage (150, 300).
    CElementInst* PlaceText(const char* characters)
    {
        OpenNewBox();
        Type(characters);
        m_view->EndTextEditing();
        m_journal.clear();
        CElementInst* element = Elements().front();
        EXPECT_EQ(GlyphText(TextOfElement(element)->GetGlyphs().GetHead()), characters);
        return element;
    }
    // A point on the text's glyphs, where a hit finds the element.
    QPoint InsideText(const CElementInst* element) const
    {
        for (int dy = 0; dy < 40; ++dy)
            for (int dx = 0; dx < 60; ++dx) {
                const QPoint p = Client(element->m_translateX + dx, element->m_translateY + dy);
                const CDisplayItem* item = HitTestDisplayItem(p.x(), p.y());
                if (item && item->m_elementId == element->m_elementId)
                    return p;
            }
        ADD_FAILURE() << "no point of the text hits it";
        return {};
    }
    // The undo steps recorded with the caption, or with any caption.
    int Steps(int caption = -1) const
    {
        return int(std::count_if(m_journal.begin(), m_journal.end(), [caption](const std::string& entry) {
            return caption < 0 ? entry.starts_with("AddHistory") : entry == "AddHistory" + std::to_string(caption);
        }));
    }

    FixedPanel m_panel;
    MemoryClipboard m_clipboard;
    std::unique_ptr<CDrawView> m_view;
};

TEST_F(StageText, TypingTakesOneStatePerCharacterAndCtrlZStaysInTheEdit)
{
    OpenNewBox();
    Type("abc");
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), "abc");
    EXPECT_EQ(m_view->GetTextSession().GetTextStates().GetCount(), 4) << "the empty box and one per character";

    Ctrl(Qt::Key_Z);
    Ctrl(Qt::Key_Z);
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), "a");
    Ctrl(Qt::Key_Y);
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), "ab");
    // Typing after an undo keeps the redo history.
    Type("x");
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), "abx");
    EXPECT_TRUE(m_view->OnUpdateTextUndo());
    Ctrl(Qt::Key_Z);
    EXPECT_TRUE(m_view->OnUpdateTextRedo());
    EXPECT_EQ(Steps(), 0) << "the movie's undo never saw the keys";
    EXPECT_TRUE(Elements().empty()) << "nothing is stored while the edit is open";
}

TEST_F(StageText, InputMethodTextIsTypedIntoTheEditor)
{
    OpenNewBox();
    QInputMethodEvent event;
    event.setCommitString(QString::fromUtf8("d\xc3\xa9j\xc3\xa0"));
    QApplication::sendEvent(m_view.get(), &event);
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), QString::fromUtf8("d\xc3\xa9j\xc3\xa0"));
    EXPECT_EQ(m_view->GetTextSession().GetTextStates().GetCount(), 5);
    // The Enter command of the frame ends the paragraph.
    m_view->InsertLineBreak();
    const CTextGlyph* last = m_view->GetTextEditor()->GetGlyphs();
    while (last->GetNext())
        last = last->GetNext();
    EXPECT_TRUE(last->IsParagraphBreak());
}

TEST_F(StageText, ClickOutsideStoresANewTextWithItsStepAndReturnsToTransform)
{
    OpenNewBox();
    Type("Hi");
    Click(Client(500, 400));
    EXPECT_EQ(m_view->GetTextEditor(), nullptr);
    ASSERT_EQ(Elements().size(), 1u);
    CElementInst* element = Elements().front();
    EXPECT_EQ(element->GetFirstRef()->m_kind, CElementRef::Text);
    EXPECT_EQ(element->m_translateX, 150);
    EXPECT_EQ(element->m_translateY, 150);
    EXPECT_EQ(GlyphText(TextOfElement(element)->GetGlyphs().GetHead()), "Hi");
    EXPECT_EQ(Steps(199), 1);
    EXPECT_EQ(m_view->Gesture().m_toolType, ToolTransform);
    EXPECT_TRUE(m_document->IsModified());
}

TEST_F(StageText, WithoutATextPanelANewBoxTypesInTheDefaultFaceAndSize)
{
    SetTextPanelBridge(nullptr);
    OpenNewBox();
    Type("Hi");
    Click(Client(500, 400));
    ASSERT_EQ(Elements().size(), 1u);
    const CTextGlyph* glyph = TextOfElement(Elements().front())->GetGlyphs().GetHead();
    ASSERT_NE(glyph, nullptr);
    // The default face as this machine has it.
    EXPECT_EQ(CString(glyph->GetFontName()), DefaultTextFace());
    EXPECT_TRUE(CSystemFontList::GetInstance()->FindFont(glyph->GetFontName()));
    EXPECT_EQ(glyph->m_size, 12);
}

// A box clicked or dragged out and left empty, or emptied again of what was
// typed, however the edit ends: nothing stored, no step, the document as it
// was, and closing it asks nothing.
TEST_F(StageText, AnEmptyStaticBoxStoresNothingAndRecordsNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> act;
    };
    const Case empties[] = {
        {"nothing typed", [] {}},
        {"\"ab\" and Backspace twice",
         [this] {
             Type("ab");
             QTest::keyClick(m_view.get(), Qt::Key_Backspace);
             QTest::keyClick(m_view.get(), Qt::Key_Backspace);
         }},
        {"\"ab\" and Ctrl+Z twice",
         [this] {
             Type("ab");
             Ctrl(Qt::Key_Z);
             Ctrl(Qt::Key_Z);
         }},
        {"\"ab\" selected whole and Delete",
         [this] {
             Type("ab");
             QTest::keyClick(m_view.get(), Qt::Key_Home);
             QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ShiftModifier);
             QTest::keyClick(m_view.get(), Qt::Key_Delete);
         }},
    };
    const Case ends[] = {
        {"a click elsewhere", [this] { Click(Client(500, 400)); }},
        {"a right click elsewhere", [this] { Click(Client(500, 400), Qt::RightButton); }},
        {"a command that ends the edit", [this] { EXPECT_TRUE(m_view->EndTextEditing()); }},
    };
    for (const bool clicked : {true, false})
        for (const Case& empty : empties)
            for (const Case& c : ends) {
                SCOPED_TRACE(std::string(empty.name) + ", " + c.name + (clicked ? " after a click" : " after a drag"));
                TearDown();
                SetUp();
                m_journal.clear();
                m_document->SetModifiedFlag(false);
                if (clicked) {
                    PickTextTool();
                    Click(Client(150, 150));
                    ASSERT_NE(m_view->GetTextEditor(), nullptr);
                } else {
                    OpenNewBox();
                }
                empty.act();
                ASSERT_NE(m_view->GetTextEditor(), nullptr);
                EXPECT_EQ(m_view->GetTextEditor()->GetGlyphs(), nullptr) << "the box is empty again";
                EXPECT_FALSE(m_document->IsModified()) << "an empty box holds nothing to save";
                c.act();
                EXPECT_EQ(m_view->GetTextEditor(), nullptr);
                EXPECT_FALSE(m_view->EndTextEditing()) << "nothing is open any more";
                EXPECT_TRUE(Elements().empty());
                EXPECT_EQ(Steps(), 0);
                EXPECT_FALSE(m_document->IsModified());
                CMessageBoxCapture boxes(IDCANCEL);
                EXPECT_TRUE(m_document->SaveModified()) << "closing goes on";
                EXPECT_TRUE(boxes.Texts().empty()) << "closing asks nothing";
            }
}

// A right click outside the box and a double click on another text both
// finish the open edit: the text is stored with its undo step and the
// document is marked modified.
TEST_F(StageText, EveryWayOutOfAnEditRecordsItsStep)
{
    struct Case
    {
        const char* name;
        bool rightClick;
    };
    for (const Case c : {Case{"right click outside", true}, Case{"double click on another text", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CElementInst* other = PlaceText("zz");
        other->m_translateY = 300;
        other->InvalidateDisplayItem();
        InvalidateCurrentTimeline();
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
        m_document->SetModifiedFlag(false);
        OpenNewBox();
        Type("ok");
        if (c.rightClick) {
            Click(Client(500, 400), Qt::RightButton);
        } else {
            SelectTool(ToolTransform, 0, false, false);
            m_view->EditTextAt(InsideText(other).x(), InsideText(other).y());
        }
        EXPECT_EQ(m_view->GetTextEditor(), nullptr) << "nothing else opens";
        EXPECT_EQ(Elements().size(), 2u);
        EXPECT_EQ(Steps(199), 1);
        EXPECT_TRUE(m_document->IsModified());
    }
}

// A box is the one the user drew, whichever way the drag went; a short
// drag gives the smallest box from the drawn one's top-left.
TEST_F(StageText, ANewBoxIsTheOneDrawnInAnyDirection)
{
    struct Case
    {
        const char* name;
        QPoint from, to;
        double x, y;
        int width;
    };
    const Case cases[] = {
        {"down and right", {150, 150}, {350, 200}, 150, 150, 200},
        {"up and left", {350, 200}, {150, 150}, 150, 150, 200},
        {"up and right", {150, 200}, {350, 150}, 150, 150, 200},
        {"a little to the left", {150, 150}, {145, 150}, 145, 150, MinTextBoxSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickTextTool();
        Mouse(QEvent::MouseButtonPress, Client(c.from.x(), c.from.y()), Qt::LeftButton);
        Mouse(QEvent::MouseMove, Client(c.to.x(), c.to.y()), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, Client(c.to.x(), c.to.y()), Qt::LeftButton);
        ASSERT_NE(m_view->GetTextEditor(), nullptr);
        EXPECT_EQ(m_view->GetTextEditor()->m_translateX, c.x);
        EXPECT_EQ(m_view->GetTextEditor()->m_translateY, c.y);
        EXPECT_EQ(m_view->GetTextEditor()->m_boxRight - m_view->GetTextEditor()->m_boxLeft, c.width);
        m_view->EndTextEditing();
    }
}

// Choosing another tool in the tools pane while typing stores the text with
// its step; the chosen tool is the one current and the one the pane shows.
TEST_F(StageText, ChoosingAToolWhileTypingKeepsThatTool)
{
    CGraphicsToolDlg tools;
    tools.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
    CEditingPanes panes;
    panes.tools = &tools;
    SetEditingPanes(panes);
    const auto forget = qScopeGuard([] { SetEditingPanes({}); });
    OpenNewBox();
    Type("Hi");
    QTest::mouseClick(tools.GetButton(ShapeToolButton), Qt::LeftButton);

    EXPECT_EQ(m_view->GetTextEditor(), nullptr);
    EXPECT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Steps(199), 1);
    int type = 0, subKind = 0;
    ASSERT_TRUE(ToolForButton(ShapeToolButton, &type, &subKind));
    EXPECT_EQ(GetWorkspace().m_toolSettings.m_tool, type);
    EXPECT_EQ(m_view->Gesture().m_toolType, type);
    EXPECT_TRUE(tools.GetButton(ShapeToolButton)->isChecked());
    EXPECT_FALSE(tools.GetButton(TransformToolButton)->isChecked());
}

// A right click inside the box keeps the edit and the caret and opens the
// text menu, whose Cut and Copy need selected characters; its commands act
// on the open text. On the resize handle nothing opens.
TEST_F(StageText, ARightClickInsideTheBoxOpensTheTextMenu)
{
    OpenNewBox();
    Type("abc");
    const auto openMenu = [&](QPoint at) {
        Click(at, Qt::RightButton);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    const auto enabled = [](QMenu* menu) {
        QStringList on;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled())
                on << action->text();
        return on.join(' ');
    };
    const CTextPos caret = m_view->GetTextEditor()->GetCaret();
    QMenu* menu = openMenu(Client(160, 160));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    EXPECT_EQ(m_view->GetTextEditor()->GetCaret(), caret) << "the caret stays";
    EXPECT_EQ(enabled(menu), "Undo Paste Delete");
    menu->close();
    EXPECT_EQ(Steps(), 0);

    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
    menu = openMenu(Client(160, 160));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(enabled(menu), "Undo Cut Copy Paste Delete");
    const int states = m_view->GetTextSession().GetTextStates().GetCount();
    for (QAction* action : menu->actions())
        if (action->text() == "Cut")
            action->trigger();
    menu->close();
    EXPECT_EQ(m_clipboard.m_text, "c");
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), "ab");
    EXPECT_EQ(m_view->GetTextSession().GetTextStates().GetCount(), states + 1);

    const QPoint handle = m_view->GetTextEditor()->ScreenBox()[2];
    EXPECT_EQ(openMenu(handle), nullptr) << "nothing opens on the resize handle";
    EXPECT_NE(m_view->GetTextEditor(), nullptr);
}

// Dragging the resize handle outlines the box by exclusive-or without
// repainting the stage; the release repaints once. The box narrows down to
// its widest glyph and the text wraps to the new width.
TEST_F(StageText, ResizingTheBoxOutlinesItAndRewrapsTheText)
{
    OpenNewBox();
    Type("abcdefgh");
    CTextEditor& editor = *m_view->GetTextEditor();
    ASSERT_EQ(editor.GetLineCount(), 1);
    const QPoint handle = editor.ScreenBox()[2];
    Mouse(QEvent::MouseButtonPress, handle, Qt::LeftButton);
    ASSERT_EQ(m_view->Gesture().m_dragState, DragTextBoxResize);
    WholePaintWatch paint(m_view.get());
    const QImage before = m_view->GetSurface().copy();

    const QPoint narrow = Client(150 + 60, 230);
    Mouse(QEvent::MouseMove, narrow, Qt::LeftButton);
    EXPECT_EQ(editor.m_boxRight, 60);
    EXPECT_GT(editor.GetLineCount(), 1) << "the text wraps to the narrower box";
    const int midY = (editor.ScreenBox()[1].y() + editor.ScreenBox()[2].y()) / 2;
    EXPECT_NE(m_view->GetSurface().pixel(narrow.x(), midY), before.pixel(narrow.x(), midY))
        << "the outline shows at the new right edge";

    // Far too narrow: the widest glyph with its margins and 6 units stays.
    Mouse(QEvent::MouseMove, Client(150 + 2, 240), Qt::LeftButton);
    EXPECT_GT(editor.m_boxRight, 6);
    EXPECT_LT(editor.m_boxRight, 40);
    EXPECT_EQ(m_view->GetSurface().pixel(narrow.x(), midY), before.pixel(narrow.x(), midY))
        << "the earlier outline is erased";
    // A repaint of the stage paints before it returns; the outline waits
    // for the event loop, which has not run.
    EXPECT_FALSE(paint.seen) << "no repaint while dragging";
    // The outline's own paints come first; then the release repaints.
    QApplication::processEvents();
    paint.seen = false;
    Mouse(QEvent::MouseButtonRelease, Client(150 + 2, 240), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paint.seen; }, 5000)) << "the release repaints the stage";
    EXPECT_EQ(m_view->Gesture().m_dragState, DragIdle);
    const int width = editor.m_boxRight;
    m_view->EndTextEditing();
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(TextOfElement(Elements().front())->m_right, width) << "the text keeps the resized box";
}

TEST_F(StageText, AnExistingTextIsEditedOnCopiesAndStoredWithItsStep)
{
    CElementInst* element = PlaceText("old");
    CTextField* text = TextOfElement(element);
    SelectTool(ToolTransform, 0, false, false);
    m_view->EditTextAt(InsideText(element).x(), InsideText(element).y());
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    EXPECT_TRUE(m_view->GetTextSession().IsEditingExistingText());
    QTest::keyClick(m_view.get(), Qt::Key_End);
    Type("er");
    EXPECT_EQ(GlyphText(text->GetGlyphs().GetHead()), "old") << "the movie's text is untouched while editing";
    // Undo back past the opening state is refused; the edit is whole again.
    for (int i = 0; i < 5; ++i)
        Ctrl(Qt::Key_Z);
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), "old");
    Ctrl(Qt::Key_Y);
    Ctrl(Qt::Key_Y);
    EXPECT_TRUE(m_view->EndTextEditing());
    EXPECT_EQ(GlyphText(text->GetGlyphs().GetHead()), "older");
    EXPECT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Steps(249), 1);
}

// The instance name given while typing, to a new text or one edited again,
// reaches the plain frames after its keyframe, which Insert Keyframe and the
// export read.
TEST_F(StageText, ANameGivenWhileTypingReachesThePlainFramesAfterTheKeyframe)
{
    CLayerModel* layer = GetCurrentLayer();
    layer->InsertFrames(2, 4);
    OpenNewBox();
    Type("ab");
    m_view->GetTextEditor()->m_instanceName = "field1";
    ASSERT_TRUE(m_view->EndTextEditing());
    ASSERT_EQ(layer->GetFrame(5)->GetElementCount(), 1);
    EXPECT_EQ(layer->GetFrame(5)->GetElements().GetHead()->m_instanceName, "field1");

    CElementInst* element = Elements().front();
    SelectTool(ToolTransform, 0, false, false);
    m_view->EditTextAt(InsideText(element).x(), InsideText(element).y());
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    m_view->GetTextEditor()->m_instanceName = "field2";
    ASSERT_TRUE(m_view->EndTextEditing());
    EXPECT_EQ(layer->GetFrame(5)->GetElements().GetHead()->m_instanceName, "field2");
    EXPECT_EQ(layer->GetFrame(1)->GetSpan(), 5) << "the frames stay plain";
}

// Typing into a text at a keyframe made in its keyframe's span changes the
// text there and on the plain frames after it; the first keyframe keeps its
// text.
TEST_F(StageText, TypingAtAKeyframeMadeFromAnotherLeavesTheOthersText)
{
    CLayerModel* layer = GetCurrentLayer();
    PlaceText("old");
    layer->InsertFrames(2, 9);
    layer->InsertKeyFrame(5, 0);
    GoToFrame(5);
    RedrawStage(true);
    CElementInst* element = layer->GetFrame(5)->GetElements().GetHead();
    SelectTool(ToolTransform, 0, false, false);
    m_view->EditTextAt(InsideText(element).x(), InsideText(element).y());
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    QTest::keyClick(m_view.get(), Qt::Key_End);
    Type("er");
    ASSERT_TRUE(m_view->EndTextEditing());
    const auto shown = [&](int frame) {
        return GlyphText(TextOfElement(layer->GetFrame(frame)->GetElements().GetHead())->GetGlyphs().GetHead());
    };
    EXPECT_EQ(shown(1), "old");
    EXPECT_EQ(shown(4), "old");
    EXPECT_EQ(shown(5), "older");
    EXPECT_EQ(shown(10), "older");
    EXPECT_EQ(Steps(249), 1);
}

// Typing into a text at a plain frame makes the frame a keyframe before the
// text is written: the keyframe before it keeps its text, the frames after it
// follow the edit, and the one step undone gives the span back. Opened and
// closed without a change, the frame stays plain.
TEST_F(StageText, TypingAtAPlainFrameMakesItsKeyframeFirst)
{
    CLayerModel* layer = GetCurrentLayer();
    PlaceText("old");
    layer->InsertFrames(2, 9);
    // The span is a step of its own, which the edit's step follows.
    AddHistory(UNDO_CAPTION_PASTE);
    GoToFrame(5);
    RedrawStage(true);
    const auto shown = [&](int frame) {
        return GlyphText(TextOfElement(layer->GetFrame(frame)->GetElements().GetHead())->GetGlyphs().GetHead());
    };
    const auto openAtFrame5 = [&] {
        CElementInst* element = layer->GetFrame(5)->GetElements().GetHead();
        SelectTool(ToolTransform, 0, false, false);
        m_view->EditTextAt(InsideText(element).x(), InsideText(element).y());
        ASSERT_NE(m_view->GetTextEditor(), nullptr);
    };

    openAtFrame5();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_view->EndTextEditing());
    EXPECT_FALSE(layer->GetFrame(5)->IsKeyFrame()) << "nothing typed, no keyframe";
    EXPECT_EQ(Steps(249), 0);

    openAtFrame5();
    ASSERT_FALSE(HasFatalFailure());
    QTest::keyClick(m_view.get(), Qt::Key_End);
    Type("er");
    ASSERT_TRUE(m_view->EndTextEditing());
    EXPECT_TRUE(layer->GetFrame(5)->IsKeyFrame());
    for (const int frame : {1, 4})
        EXPECT_EQ(shown(frame), "old") << "frame " << frame;
    for (const int frame : {5, 6, 10})
        EXPECT_EQ(shown(frame), "older") << "frame " << frame;
    EXPECT_EQ(Steps(249), 1);

    const int layerId = layer->m_id;
    ASSERT_TRUE(m_document->Undo(1));
    // Undo puts back the movie's records: the layer is found again.
    layer = GetCurrentTimeline()->FindLayer(layerId);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->GetFrame(5)->IsKeyFrame());
    EXPECT_EQ(shown(5), "old");
    EXPECT_EQ(TextOfElement(layer->GetFrame(5)->GetElements().GetHead()),
              TextOfElement(layer->GetFrame(1)->GetElements().GetHead()))
        << "shared again";
}

namespace {

// How the element to edit came to share its text with another element.
struct SharedBy
{
    const char* name;
    // Shares the placed text and answers the element to edit; the other is
    // the placed element.
    std::function<CElementInst*(CElementInst& placed)> share;
};

// A change made in an open edit.
struct EditChange
{
    const char* name;
    std::function<void()> apply;
};

} // namespace

class SharedStageText : public StageText
{
protected:
    std::vector<SharedBy> Ways()
    {
        return {
            {"a keyframe made in the span",
             [this](CElementInst&) {
                 CLayerModel* layer = GetCurrentLayer();
                 layer->InsertFrames(2, 9);
                 layer->InsertKeyFrame(5, 0);
                 GoToFrame(5);
                 RedrawStage(true);
                 return layer->GetFrame(5)->GetElements().GetHead();
             }},
            {"Copy and Paste",
             [this](CElementInst& placed) -> CElementInst* {
                 SelectElements(placed.m_layerId, 1, &placed.m_elementId, 1);
                 EXPECT_TRUE(CopySelectionToClipboard());
                 PasteClipboard(false);
                 ClearSelection();
                 const std::vector<CElementInst*> all = Elements();
                 const auto pasted = std::find_if(all.begin(), all.end(), [&](CElementInst* e) { return e != &placed; });
                 if (all.size() != 2 || pasted == all.end())
                     return nullptr;
                 // Below the first, where a click finds it alone.
                 (*pasted)->m_translateY = 300;
                 (*pasted)->InvalidateDisplayItem();
                 InvalidateCurrentTimeline();
                 RedrawStage(true);
                 return *pasted;
             }},
        };
    }
    // A static text "old" shared by the way's two elements; the element to
    // edit opened by a double click, the document unmodified and no steps
    // recorded. Null after a failure.
    CElementInst* OpenShared(const SharedBy& way, CElementInst** other)
    {
        *other = PlaceText("old");
        CElementInst* edited = way.share(**other);
        if (!edited || TextOfElement(edited) != TextOfElement(*other)) {
            ADD_FAILURE() << "the two elements do not share the text";
            return nullptr;
        }
        // The sharing is a step of its own, which the edit's step follows.
        AddHistory(UNDO_CAPTION_PASTE);
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
        m_document->SetModifiedFlag(false);
        m_journal.clear();
        m_libraryItems = GetCurrentMovie()->GetLibrarySymbols().GetCount();
        SelectTool(ToolTransform, 0, false, false);
        DoubleClick(InsideText(edited));
        if (!m_view->GetTextEditor() || !m_view->GetTextSession().IsEditingExistingText()) {
            ADD_FAILURE() << "the double click opened no edit";
            return nullptr;
        }
        return edited;
    }
    // A point inside the open text's box, on its first line.
    QPoint InsideBox() const
    {
        return m_view->GetTextEditor()->ScreenBox().boundingRect().topLeft() + QPoint(4, 8);
    }
    void CloseByClickingOutside()
    {
        Click(Client(500, 400));
        EXPECT_EQ(m_view->GetTextEditor(), nullptr);
    }

    // The library's items before the edit opened.
    int m_libraryItems = 0;
};

// A text that two elements share, opened in place and closed without a
// change, however the user looked into it or took back what was typed,
// stays the one text they share: no copy, no library item, no undo step,
// the document unmodified.
TEST_F(SharedStageText, LookingIntoASharedTextChangesNothing)
{
    const EditChange looks[] = {
        {"nothing done", [] {}},
        {"a click into the text", [this] { Click(InsideBox()); }},
        {"the caret moved by keys",
         [this] {
             for (const Qt::Key key : {Qt::Key_End, Qt::Key_Left, Qt::Key_Home, Qt::Key_Right})
                 QTest::keyClick(m_view.get(), key);
         }},
        {"characters selected with Shift and an arrow",
         [this] { QTest::keyClick(m_view.get(), Qt::Key_Right, Qt::ShiftModifier); }},
        {"characters selected by a drag",
         [this] {
             const QPoint from = InsideBox();
             Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
             for (int dx = 2; dx <= 30; dx += 2)
                 Mouse(QEvent::MouseMove, from + QPoint(dx, 0), Qt::LeftButton);
             Mouse(QEvent::MouseButtonRelease, from + QPoint(30, 0), Qt::LeftButton);
             ASSERT_TRUE(m_view->GetTextEditor()->HasSelection()) << "the drag selected nothing";
         }},
        {"characters copied", [this] {
             QTest::keyClick(m_view.get(), Qt::Key_Home);
             QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ShiftModifier);
             m_view->OnTextCopy();
         }},
        {"characters typed and taken back with Backspace",
         [this] {
             QTest::keyClick(m_view.get(), Qt::Key_End);
             Type("er");
             QTest::keyClick(m_view.get(), Qt::Key_Backspace);
             QTest::keyClick(m_view.get(), Qt::Key_Backspace);
         }},
        {"characters typed and undone with Ctrl+Z",
         [this] {
             QTest::keyClick(m_view.get(), Qt::Key_End);
             Type("er");
             Ctrl(Qt::Key_Z);
             Ctrl(Qt::Key_Z);
         }},
        {"characters typed, selected and deleted",
         [this] {
             QTest::keyClick(m_view.get(), Qt::Key_End);
             Type("er");
             QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
             QTest::keyClick(m_view.get(), Qt::Key_Delete);
         }},
    };
    for (const SharedBy& way : Ways())
        for (const EditChange& look : looks) {
            SCOPED_TRACE(std::string(look.name) + " after " + way.name);
            TearDown();
            SetUp();
            CElementInst* other = nullptr;
            CElementInst* edited = OpenShared(way, &other);
            ASSERT_NE(edited, nullptr);
            CTextField* shared = TextOfElement(other);
            const std::unique_ptr<CTextField> before = shared->Clone();
            look.apply();
            ASSERT_FALSE(HasFatalFailure());
            CloseByClickingOutside();
            EXPECT_EQ(TextOfElement(edited), shared);
            EXPECT_EQ(TextOfElement(other), shared);
            EXPECT_TRUE(shared->IsEqual(*before));
            EXPECT_EQ(GetCurrentMovie()->GetLibrarySymbols().GetCount(), m_libraryItems);
            EXPECT_EQ(Steps(), 0);
            EXPECT_FALSE(m_document->IsModified());
            CMessageBoxCapture boxes(IDCANCEL);
            EXPECT_TRUE(m_document->SaveModified());
            EXPECT_TRUE(boxes.Texts().empty()) << "closing asks nothing";
        }
}

// The first change made in an open edit of a shared text gives the edited
// element a text of its own, in the one step the edit records: the other
// element keeps the text as it was, and the step undone shares it again.
TEST_F(SharedStageText, AChangeInASharedTextGivesTheEditedElementItsOwnCopy)
{
    const EditChange changes[] = {
        {"typing", [this] { Type("er"); }},
        {"Backspace", [this] { QTest::keyClick(m_view.get(), Qt::Key_Backspace); }},
        {"Ctrl+V",
         [this] {
             m_clipboard.m_text = "new";
             Ctrl(Qt::Key_V);
         }},
        {"Delete from the text menu",
         [this] {
             QTest::keyClick(m_view.get(), Qt::Key_Home);
             m_view->OnTextDelete();
         }},
        {"a text panel value",
         [this] {
             QTest::keyClick(m_view.get(), Qt::Key_Home);
             QTest::keyClick(m_view.get(), Qt::Key_End, Qt::ShiftModifier);
             CTextPanelValues shown, wanted;
             shown.attributes.fontSize = 20;
             wanted.attributes.fontSize = 36;
             ApplyTextPanelToEditor(*m_view->GetTextEditor(), shown, wanted);
             m_view->PushTextState();
         }},
    };
    for (const SharedBy& way : Ways())
        for (const EditChange& change : changes) {
            SCOPED_TRACE(std::string(change.name) + " after " + way.name);
            TearDown();
            SetUp();
            CElementInst* other = nullptr;
            CElementInst* edited = OpenShared(way, &other);
            ASSERT_NE(edited, nullptr);
            const int editedId = edited->m_elementId, editedFrame = edited->m_frameNumber, layerId = edited->m_layerId;
            const CTextField* shared = TextOfElement(other);
            const std::unique_ptr<CTextField> before = shared->Clone();
            QTest::keyClick(m_view.get(), Qt::Key_End);
            change.apply();
            CloseByClickingOutside();
            EXPECT_EQ(TextOfElement(other), shared);
            EXPECT_TRUE(shared->IsEqual(*before)) << "the other element's text is as it was";
            ASSERT_NE(TextOfElement(edited), shared);
            EXPECT_FALSE(TextOfElement(edited)->IsEqual(*before)) << "the edited element shows the change";
            EXPECT_EQ(GetCurrentMovie()->GetLibrarySymbols().GetCount(), m_libraryItems + 1);
            EXPECT_EQ(Steps(), 1);
            EXPECT_EQ(Steps(249), 1);
            EXPECT_TRUE(m_document->IsModified());

            ASSERT_TRUE(m_document->Undo(1));
            const CLayerModel* layer = GetCurrentTimeline()->FindLayer(layerId);
            ASSERT_NE(layer, nullptr);
            const CElementInst* first = layer->GetFrame(1)->GetElements().GetHead();
            const CElementInst* again = layer->GetFrame(editedFrame)->GetElements().GetHead();
            while (again && again->m_elementId != editedId)
                again = again->GetNext();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(TextOfElement(again), TextOfElement(first));
            EXPECT_TRUE(TextOfElement(again)->IsEqual(*before));
            EXPECT_EQ(GetCurrentMovie()->GetLibrarySymbols().GetCount(), m_libraryItems);
        }
}

// A dynamic or HTML text takes its edit-field options and variable name from
// the panel when it is stored, new or edited again; a static text keeps the
// editor's own.
TEST_F(StageText, StoredDynamicAndHtmlTextsTakeTheirOptionsFromThePanel)
{
    const CTextOptions first{1, 1, 0, CTextField::SingleLine, 40, "score"};
    const CTextOptions second{0, 1, 1, CTextField::Password, 12, "lives"};
    for (int type : {int(CTextField::Static), int(CTextField::Dynamic), int(CTextField::Html)}) {
        SCOPED_TRACE(type);
        TearDown();
        SetUp();
        m_panel = FixedPanel();
        m_panel.m_settings = first;
        OpenNewBox();
        CTextEditor& editor = *m_view->GetTextEditor();
        editor.SetTextType(type);
        editor.m_variableName = "own";
        const CTextOptions own{editor.m_selectable, editor.m_showBorder, editor.m_editable, editor.m_style, 0, "own"};
        Type("ab");
        ASSERT_TRUE(m_view->EndTextEditing());
        ASSERT_EQ(Elements().size(), 1u);
        CElementInst* element = Elements().front();
        CTextField* text = TextOfElement(element);
        EXPECT_EQ(GetTextOptions(*text), type == CTextField::Static ? own : first) << "a new text";

        m_panel.m_settings = second;
        SelectTool(ToolTransform, 0, false, false);
        m_view->EditTextAt(InsideText(element).x(), InsideText(element).y());
        ASSERT_TRUE(m_view->GetTextSession().IsEditingExistingText());
        Type("c");
        ASSERT_TRUE(m_view->EndTextEditing());
        EXPECT_EQ(GetTextOptions(*text), type == CTextField::Static ? own : second) << "the text edited again";
    }
}

// Without a panel a dynamic text keeps the options the editor holds.
TEST_F(StageText, WithoutAPanelADynamicTextKeepsTheEditorsOptions)
{
    SetTextPanelBridge(nullptr);
    OpenNewBox();
    CTextEditor& editor = *m_view->GetTextEditor();
    editor.SetTextType(CTextField::Dynamic);
    editor.SetSelectable(1);
    editor.SetShowBorder(1);
    editor.SetStyle(CTextField::Password);
    editor.m_variableName = "own";
    ASSERT_TRUE(m_view->EndTextEditing());
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(GetTextOptions(*TextOfElement(Elements().front())),
              (CTextOptions{1, 1, 0, CTextField::Password, 0, "own"}));
}

// A click that selects a text element shows it in the panel: its name, its
// options, its link, its attributes (a size its characters do not share is
// mixed) and the name of its library item.
TEST_F(StageText, SelectingATextShowsItInThePanel)
{
    OpenNewBox();
    Type("ab");
    m_panel.m_fontSize = 30;
    Type("cd");
    ASSERT_TRUE(m_view->EndTextEditing());
    CElementInst* element = Elements().front();
    element->m_instanceName = "title";
    // The new text's library item, renamed.
    CElementInst* item = FindLibrarySymbolFor(*element);
    ASSERT_NE(item, nullptr);
    item->m_itemName = "Greeting";
    ClearSelection();
    m_view->Redraw();

    SelectTool(ToolTransform, 0, false, false);
    Click(InsideText(element));
    ASSERT_EQ(GetSelectedText(), element);
    EXPECT_EQ(m_panel.m_name, "title");
    EXPECT_EQ(m_panel.m_options, GetTextOptions(*TextOfElement(element)));
    EXPECT_EQ(m_panel.m_url, "");
    EXPECT_EQ(m_panel.m_attributes.fontSize, kMixedTextValue);
    EXPECT_EQ(m_panel.m_attributes.fontName, kFont) << "the font every character has";
    EXPECT_EQ(m_panel.m_caption, "Greeting");
    EXPECT_EQ(m_panes.propertiesHost.m_mode, PropertiesText);
}

// An empty dynamic text shows its stored settings; an emptied static text
// has nothing to show, but the panes still follow the selection.
TEST_F(StageText, AnEmptyTextShowsItsSettingsOnlyWhenDynamic)
{
    struct Case
    {
        const char* name;
        bool dynamic;
    };
    for (const Case c : {Case{"empty dynamic", true}, Case{"emptied static", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_panel = FixedPanel();
        m_panel.m_settings = CTextOptions{1, 0, 1, CTextField::Multiline, 8, "score"};
        if (c.dynamic) {
            OpenNewBox();
            m_view->GetTextEditor()->SetTextType(CTextField::Dynamic);
        } else {
            CElementInst* element = PlaceText("ab");
            SelectTool(ToolTransform, 0, false, false);
            m_view->EditTextAt(InsideText(element).x(), InsideText(element).y());
            QTest::keyClick(m_view.get(), Qt::Key_End);
            QTest::keyClick(m_view.get(), Qt::Key_Backspace);
            QTest::keyClick(m_view.get(), Qt::Key_Backspace);
        }
        ASSERT_TRUE(m_view->EndTextEditing());
        ASSERT_EQ(Elements().size(), 1u);
        ASSERT_EQ(TextOfElement(Elements().front())->GetGlyphs().GetHead(), nullptr);
        ASSERT_EQ(GetSelectedText(), Elements().front()) << "the stored text is selected";
        m_panes.propertiesHost.m_mode = PropertiesMovie;
        // The new box showed its empty name; what follows is the selection's.
        m_panel.m_name = "(not shown)";

        m_view->OnLButtonUp(Client(500, 400).x(), Client(500, 400).y());
        if (c.dynamic) {
            EXPECT_EQ(m_panel.m_options, m_panel.m_settings);
            EXPECT_EQ(m_panel.m_attributes.fontSize, TextOfElement(Elements().front())->m_fontSize);
            EXPECT_EQ(m_panel.m_name, "");
        } else {
            EXPECT_EQ(m_panel.m_name, "(not shown)");
            EXPECT_EQ(m_panel.m_caption, "(not shown)");
        }
        EXPECT_EQ(m_panes.propertiesHost.m_mode, PropertiesText);
    }
}

TEST_F(StageText, CutAndPasteTakeStates)
{
    OpenNewBox();
    Type("abc");
    QTest::keyClick(m_view.get(), Qt::Key_Left, Qt::ShiftModifier);
    m_view->OnTextCut();
    EXPECT_EQ(m_clipboard.m_text, "c");
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), "ab");
    // A cut leaves the caret at the start of the text.
    QTest::keyClick(m_view.get(), Qt::Key_End);
    m_view->OnTextPaste();
    m_view->OnTextPaste();
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), "abcc");
    m_view->OnTextUndo();
    EXPECT_EQ(GlyphText(m_view->GetTextEditor()->GetGlyphs()), "abc");
}

TEST_F(StageText, TheCaretBlinksOnItsTimer)
{
    OpenNewBox();
    const QTimer& timer = m_view->GetTextSession().GetCaretTimer();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 330);
    QSignalSpy ticks(&timer, &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(5000));
    EXPECT_TRUE(m_view->GetTextEditor()->IsCaretShown());
    ASSERT_TRUE(ticks.wait(5000));
    EXPECT_FALSE(m_view->GetTextEditor()->IsCaretShown());
    Type("a");
    EXPECT_EQ(timer.interval(), 400);
    m_view->EndTextEditing();
    EXPECT_FALSE(timer.isActive());
}

// The view's rich-edit commands act on its hidden control, made by the
// first command that needs it; the control swallows Tab, keeps its minimum
// size and grows down as lines are typed.
TEST_F(StageText, TheRichEditCommandsActOnTheHiddenControl)
{
    const auto run = [&](UINT id) { EXPECT_TRUE(m_view->OnCmdMsg(id, nullptr)) << id; };
    EXPECT_EQ(m_view->findChild<CStageTextEdit*>(), nullptr);
    QApplication::clipboard()->setText("first");
    run(ID_RICHEDIT_PASTE);
    CStageTextEdit* edit = m_view->findChild<CStageTextEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), "first");
    EXPECT_EQ(m_view->GetTextSession().GetRichEdit(), edit);
    EXPECT_FALSE(edit->isVisible());
    edit->setPlainText("hello");
    run(ID_RICHEDIT_SELECT_ALL);
    run(ID_RICHEDIT_COPY);
    EXPECT_EQ(QApplication::clipboard()->text(), "hello");
    run(ID_RICHEDIT_CLEAR);
    EXPECT_EQ(edit->toPlainText(), "");
    run(ID_RICHEDIT_UNDO);
    EXPECT_EQ(edit->toPlainText(), "hello");
    run(ID_RICHEDIT_SELECT_ALL);
    run(ID_RICHEDIT_CUT);
    EXPECT_EQ(edit->toPlainText(), "");
    run(ID_RICHEDIT_PASTE);
    run(ID_RICHEDIT_PASTE);
    EXPECT_EQ(edit->toPlainText(), "hellohello");

    edit->setGeometry(10, 10, 5, 5);
    EXPECT_EQ(edit->size(), QSize(CStageTextEdit::MinWidth, CStageTextEdit::MinHeight));
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->toPlainText(), "") << "Tab is swallowed";
    for (int line = 0; line < 8; ++line) {
        QTest::keyClicks(edit, "line");
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(edit->y(), 10) << "the top edge stays";
    EXPECT_GE(edit->viewport()->height(), edit->NeededHeight()) << "the control grew with its text";
}

// Characters typed in a font that the movie embedded take its glyphs and
// advances, in the editor and in the stored text; those it lacks come from
// the installed font of that name.
TEST_F(StageText, TypedCharactersTakeTheMoviesEmbeddedGlyphsWhereItHasThem)
{
    CEmbeddedFontDesc font;
    font.m_name = kFont;
    font.m_ascent = 900;
    font.m_descent = 200;
    CEmbeddedFontDesc::CGlyph& wide = font.m_glyphs.emplace_back();
    wide.m_code = u'o';
    wide.m_advance = 3000;
    for (const auto& [x, y] : {std::pair{0, -700}, {2500, -700}, {2500, 0}, {0, 0}}) {
        CPathPointDesc point;
        point.m_x = x;
        point.m_y = y;
        point.m_kind = wide.m_outline.empty() ? kPointMoveTo : kPointLineTo;
        wide.m_outline.push_back(point);
    }
    GetCurrentMovie()->GetEmbeddedFonts().Add(font);

    OpenNewBox();
    Type("od");
    const CTextGlyph* edited = m_view->GetTextEditor()->GetGlyphs();
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->m_advance, edited->m_size * 3000 / 1024 + 1);
    ASSERT_TRUE(m_view->EndTextEditing());

    const CTextGlyph* o = TextOfElement(Elements().front())->GetGlyphs().GetHead();
    ASSERT_NE(o, nullptr);
    const CTextGlyph* d = o->GetNext();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(o->m_advance, o->m_size * 3000 / 1024 + 1);
    EXPECT_EQ(o->GetQuadraticCount(), 4);
    EXPECT_DOUBLE_EQ(d->m_x, o->m_x + o->m_advance);
    CGlyphFontLoader installedOnly;
    CTextGlyph installed(kFont, d->m_size);
    installed.m_character[0] = 'd';
    installed.m_italic = d->m_italic;
    installed.m_weight = d->m_weight;
    ASSERT_EQ(installed.LoadOutlineWith(installedOnly), 1);
    EXPECT_EQ(d->m_advance, installed.m_advance);
    EXPECT_EQ(d->GetQuadraticCount(), installed.GetQuadraticCount());
}

} // namespace

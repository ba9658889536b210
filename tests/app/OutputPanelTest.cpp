#include "AppFixture.h"

#include "app/OutputPanel.h"
#include "resources/AppCommands.h"
#include "swf/ui/PreviewDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QTextBlock>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool IsEnabled(COutputPanel& panel, UINT id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(panel.OnCmdMsg(id, &ui));
    return ui.m_enabled;
}

TEST(OutputPanel, LinesArriveInOrderAndTheOldestGoBeyondTheCap)
{
    COutputPanel panel;
    COutputEditCtr& edit = *panel.GetEdit();
    panel.AppendText("first");
    panel.AppendText("");
    panel.AppendText("third");
    EXPECT_EQ(edit.GetText(), "first\n\nthird");

    // More lines than the cap, some shown and some still gathered: only the
    // newest stay, in order.
    for (int i = 0; i < COutputEditCtr::MaxLines; ++i)
        panel.AppendText(CString::FromQString(QString::number(i)));
    edit.FlushPending();
    for (int i = COutputEditCtr::MaxLines; i < COutputEditCtr::MaxLines + 10; ++i)
        panel.AppendText(CString::FromQString(QString::number(i)));
    const QStringList lines = edit.GetText().split('\n');
    ASSERT_EQ(lines.size(), COutputEditCtr::MaxLines);
    EXPECT_EQ(lines.front(), "10");
    EXPECT_EQ(lines.back(), QString::number(COutputEditCtr::MaxLines + 9));
}

TEST(OutputPanel, ClearAndTheMenuStates)
{
    COutputPanel panel;
    // An empty pane: nothing to select, copy or clear.
    EXPECT_FALSE(IsEnabled(panel, ID_OUTPUT_SELECT_ALL));
    EXPECT_FALSE(IsEnabled(panel, ID_OUTPUT_CLEAR));
    EXPECT_FALSE(IsEnabled(panel, ID_OUTPUT_COPY));
    panel.Clear();
    EXPECT_EQ(panel.GetEdit()->GetText(), "");

    panel.AppendText("trace line");
    EXPECT_TRUE(IsEnabled(panel, ID_OUTPUT_CLEAR)); // also before it is shown
    EXPECT_FALSE(IsEnabled(panel, ID_OUTPUT_COPY));
    panel.OnCmdMsg(ID_OUTPUT_SELECT_ALL, nullptr);
    EXPECT_TRUE(IsEnabled(panel, ID_OUTPUT_COPY));
    panel.OnCmdMsg(ID_OUTPUT_COPY, nullptr);
    EXPECT_EQ(QApplication::clipboard()->text(), "trace line");

    panel.Clear();
    EXPECT_EQ(panel.GetEdit()->GetText(), "");
    EXPECT_FALSE(IsEnabled(panel, ID_OUTPUT_CLEAR));
    panel.AppendText("after clear");
    EXPECT_EQ(panel.GetEdit()->GetText(), "after clear");
}

TEST(OutputPanel, KeysDoNotChangeTheText)
{
    COutputPanel panel;
    panel.show();
    panel.AppendText("fixed");
    panel.GetEdit()->FlushPending();
    panel.GetEdit()->setFocus();
    QTest::keyClicks(panel.GetEdit(), "typed");
    QTest::keyClick(panel.GetEdit(), Qt::Key_Backspace);
    QTest::keyClick(panel.GetEdit(), Qt::Key_Return);
    EXPECT_EQ(panel.GetEdit()->GetText(), "fixed");
}

TEST(OutputPanel, ANewLineScrollsIntoViewUnlessTheUserHasASelection)
{
    COutputPanel panel;
    panel.resize(300, 120);
    panel.show();
    COutputEditCtr& edit = *panel.GetEdit();
    for (int i = 0; i < 200; ++i)
        panel.AppendText(CString::FromQString(QStringLiteral("line %1").arg(i)));
    edit.FlushPending();
    QScrollBar* bar = edit.verticalScrollBar();
    const QRect lastLine = edit.cursorRect(QTextCursor(edit.document()->lastBlock()));
    EXPECT_TRUE(edit.viewport()->rect().contains(lastLine.center()));
    EXPECT_GT(bar->value(), 0);

    // Select a line near the top: later lines keep both the view and the
    // selection.
    bar->setValue(0);
    QTextCursor cursor(edit.document()->findBlockByNumber(2));
    cursor.select(QTextCursor::LineUnderCursor);
    edit.setTextCursor(cursor);
    for (int i = 0; i < 50; ++i)
        panel.AppendText("more");
    edit.FlushPending();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(edit.textCursor().selectedText(), "line 2");
}

} // namespace

namespace {

using OutputPane = AppFixture;

TEST_F(OutputPane, PreviewLinesShowTheClosedPaneAndArriveWhileItIsDisabled)
{
    QDockWidget* pane = m_frame->GetPane(IDP_OUTPUT);
    pane->close();
    ASSERT_FALSE(m_frame->ArePanesEnabled()); // no movie frame
    CPreviewDlg preview;
    preview.OnFSCommand("trace", "first line");
    preview.OnFSCommand("custom", "args");
    EXPECT_TRUE(m_frame->IsPaneOpen(IDP_OUTPUT));
    EXPECT_FALSE(m_frame->GetOutputPanel()->isEnabled());
    EXPECT_EQ(m_frame->GetOutputPanel()->GetEdit()->GetText(), "first line\nfscommand: custom, args");
    // A test run empties the pane before it exports.
    RunTestMovie(PathOf("~t.swf"), [](const CString&) { return false; });
    EXPECT_EQ(m_frame->GetOutputPanel()->GetEdit()->GetText(), "");
}

} // namespace

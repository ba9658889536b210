// A script document's frame split by the user into several views of one
// text: the split boxes, the shared text, commands on the active view and
// closing a split by dragging its bar to the edge.

#include "platform/ui/Frames.h"
#include "script/ASEdit.h"
#include "script/ASView.h"
#include "script/ScriptDoc.h"
#include "script/ScriptFrame.h"
#include "script/ScriptSplitter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>

namespace {

class ScriptSplit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_document.OnNewDocument());
        m_document.SetText("trace(1);\r\ntrace(2);\r\n");
        m_first = new CASView;
        m_frame.Attach(&m_document, m_first, nullptr);
        m_frame.resize(700, 500);
        m_frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_frame));
        m_splitter = m_frame.GetSplitter();
        ASSERT_NE(m_splitter, nullptr);
        ASSERT_NE(m_first->GetEditor()->GetControlWidget(), nullptr) << m_first->GetEditor()->LoadError().toStdString();
    }

    // Presses on a split box and lets go over the views at the point.
    void DragSplitBox(QWidget* box, QPoint inViews)
    {
        const QPoint release = box->mapFromGlobal(m_splitter->GetRows()->mapToGlobal(inViews));
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, release);
    }
    static void DragBar(QSplitter* splitter, int from, int to)
    {
        const QPointer<QSplitterHandle> bar = splitter->handle(1);
        const auto send = [&](QEvent::Type type, int at, Qt::MouseButtons buttons) {
            if (!bar)
                return;
            const QPoint point = splitter->orientation() == Qt::Vertical ? QPoint(30, at) : QPoint(at, 30);
            const QPoint global = splitter->mapToGlobal(point);
            QMouseEvent event(type, QPointF(bar->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        // The split closes once the move has been handled.
        QCoreApplication::processEvents();
    }
    static void Type(CASView* view, const QString& text)
    {
        QWidget* control = view->GetEditor()->GetControlWidget();
        control->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); }, 5000));
        QTest::keyClicks(control, text);
    }

    CScriptDoc m_document;
    CScriptFrame m_frame;
    CASView* m_first = nullptr;
    CScriptSplitter* m_splitter = nullptr;
};

TEST_F(ScriptSplit, SplitBoxesMakeUpToFourViewsOfOneText)
{
    const QSize area = m_splitter->GetRows()->size();
    DragSplitBox(m_splitter->GetRowSplitBox(), QPoint(area.width() / 2, area.height() / 2));
    ASSERT_EQ(m_splitter->GetRowCount(), 2);
    DragSplitBox(m_splitter->GetColumnSplitBox(), QPoint(area.width() / 3, area.height() / 4));
    ASSERT_EQ(m_splitter->GetColumnCount(), 2);
    EXPECT_EQ(m_splitter->GetView(0, 0), m_first) << "the frame's view stays where it was";
    EXPECT_NEAR(m_splitter->GetView(0, 0)->width(), area.width() / 3, 10);
    EXPECT_EQ(m_splitter->GetView(1, 1)->width(), m_splitter->GetView(0, 1)->width())
        << "a column split splits every row";
    // No fifth view, and no pane under 25 pixels.
    DragSplitBox(m_splitter->GetRowSplitBox(), QPoint(area.width() / 2, area.height() / 4));
    DragSplitBox(m_splitter->GetColumnSplitBox(), QPoint(area.width() - 5, area.height() / 4));
    EXPECT_EQ(m_splitter->GetViews().size(), 4u);

    // What is typed in one view is the text of every view and the document's.
    CASView* lastView = m_splitter->GetView(1, 1);
    lastView->GetEditor()->SetCursorPosition(2, 0);
    Type(lastView, QStringLiteral("stop();"));
    const CString expected = "trace(1);\r\ntrace(2);\r\nstop();";
    for (CASView* view : m_splitter->GetViews())
        EXPECT_EQ(view->GetEditor()->GetText(), expected);
    EXPECT_EQ(m_document.GetText(), expected);
    EXPECT_TRUE(m_document.IsModified());
    EXPECT_EQ(m_document.GetViews().size(), 4u);

    // Commands go to the view with the focus; the others keep their caret.
    EXPECT_EQ(m_frame.GetScriptView(), lastView);
    ASSERT_TRUE(m_frame.OnCmdMsg(CASEdit::SelectAll, nullptr));
    EXPECT_EQ(lastView->GetEditor()->SelectedText(), expected.ToQString());
    EXPECT_FALSE(m_first->GetEditor()->HasSelectedText());
}

TEST_F(ScriptSplit, ABarDraggedToTheEdgeClosesItsSplit)
{
    const QSize area = m_splitter->GetRows()->size();
    ASSERT_TRUE(m_splitter->SplitRow(area.height() / 2));
    ASSERT_TRUE(m_splitter->SplitColumn(area.width() / 2));
    ASSERT_EQ(m_splitter->GetViews().size(), 4u);

    // The column bar to the right edge: the first view keeps its place.
    QSplitter* topRow = static_cast<QSplitter*>(m_splitter->GetRows()->widget(0));
    DragBar(topRow, topRow->sizes()[0], topRow->width() - 2);
    EXPECT_EQ(m_splitter->GetColumnCount(), 1);
    EXPECT_EQ(m_splitter->GetViews().size(), 2u);
    EXPECT_EQ(m_splitter->GetView(0, 0), m_first);
    EXPECT_EQ(m_first->width(), topRow->width());

    // A row bar moved a little keeps the split; to the bottom it closes it.
    DragBar(m_splitter->GetRows(), area.height() / 2, area.height() / 2 + 40);
    EXPECT_EQ(m_splitter->GetRowCount(), 2);
    DragBar(m_splitter->GetRows(), area.height() / 2 + 40, area.height() - 2);
    EXPECT_EQ(m_splitter->GetRowCount(), 1);
    EXPECT_EQ(m_splitter->GetViews(), std::vector<CASView*>{m_first});
    EXPECT_EQ(m_document.GetViews(), std::vector<CASView*>{m_first});
}

TEST_F(ScriptSplit, TheViewsTheUserKeepsStayWhenABarCollapsesTheTopOrTheLeft)
{
    const QSize area = m_splitter->GetRows()->size();
    ASSERT_TRUE(m_splitter->SplitRow(area.height() / 2));
    ASSERT_TRUE(m_splitter->SplitColumn(area.width() / 2));
    // The view worked in: bottom right, its caret on the second line.
    CASView* kept = m_splitter->GetView(1, 1);
    kept->GetEditor()->SetCursorPosition(1, 3);
    m_first->GetEditor()->SetCursorPosition(0, 0);

    // The row bar to the top: the top row goes, the frame's view with it.
    const QPointer<CASView> first = m_first;
    DragBar(m_splitter->GetRows(), area.height() / 2, 2);
    ASSERT_EQ(m_splitter->GetRowCount(), 1);
    EXPECT_EQ(m_splitter->GetView(0, 1), kept);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(m_frame.GetActiveView(), m_splitter->GetView(0, 0)) << "the frame's view is one that stays";

    // The column bar to the left: the left column goes.
    QSplitter* row = static_cast<QSplitter*>(m_splitter->GetRows()->widget(0));
    DragBar(row, row->sizes()[0], 2);
    EXPECT_EQ(m_splitter->GetViews(), std::vector<CASView*>{kept});
    EXPECT_EQ(m_frame.GetActiveView(), kept);
    EXPECT_EQ(m_document.GetViews(), std::vector<CASView*>{kept});
    int line = 0, index = 0;
    kept->GetEditor()->GetCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 3);
    // The frame's commands reach it.
    ASSERT_TRUE(m_frame.OnCmdMsg(CASEdit::SelectAll, nullptr));
    EXPECT_TRUE(kept->GetEditor()->HasSelectedText());
}

} // namespace

/*
 * Checks a two-pane splitter that can hide one column and bring it back at its old width and
 * place. The fixture shows two focusable panes side by side, and mouse events go straight to the
 * bar between them, with positions given in the splitter's coordinates. Only one pane can be
 * hidden at a time, and the last visible one cannot be hidden.
 */
#include "panels/SplitterWndEx.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_splitter.resize(800, 300);
        for (int i = 0; i < 2; ++i)
        {
            m_panes[i] = new QWidget;
            m_panes[i]->setFocusPolicy(Qt::StrongFocus);
            // The splitter becomes the pane's parent and deletes it; m_panes only borrows the
            // pointers.
            m_splitter.addWidget(m_panes[i]);
        }
        // 200 + 594 = 794, which leaves 6 of the 800 pixels for the bar.
        m_splitter.setSizes({200, 594});
        m_splitter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_splitter));
    }

    void SendToBar(QEvent::Type type, int splitterX, Qt::MouseButtons buttons)
    {
        QSplitterHandle* bar = m_splitter.handle(1);
        const QPoint global = m_splitter.mapToGlobal(QPoint(splitterX, 100));
        // The position is converted for each event because the bar moves during a drag, which
        // shifts its local coordinates.
        QMouseEvent event(type, QPointF(bar->mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }

    CSplitterWndEx m_splitter{Qt::Horizontal};
    QWidget* m_panes[2] = {};
};

TEST_F(SplitterTest, HiddenColumnComesBackWithItsWidth)
{
    const QList<int> before = m_splitter.sizes();
    m_splitter.SetActivePane(m_panes[0]);
    ASSERT_TRUE(m_splitter.HideColumn(0));
    EXPECT_EQ(m_splitter.GetHiddenColumn(), 0);
    EXPECT_FALSE(m_panes[0]->isVisible());
    // Hiding the active pane hands the active role to the pane that stays, which also takes over
    // the bar's pixels.
    EXPECT_EQ(m_splitter.GetActivePane(), m_panes[1]);
    EXPECT_EQ(m_panes[1]->width(), m_splitter.width());

    m_splitter.ShowColumn(TRUE);
    EXPECT_EQ(m_splitter.GetHiddenColumn(), -1);
    EXPECT_TRUE(m_panes[0]->isVisible());
    EXPECT_EQ(m_splitter.widget(0), m_panes[0]);
    EXPECT_EQ(m_splitter.sizes(), before);
}

TEST_F(SplitterTest, RefusesToHideASecondOrTheOnlyColumn)
{
    ASSERT_TRUE(m_splitter.HideColumn(1));
    EXPECT_FALSE(m_splitter.HideColumn(0)); // the other is hidden already
    EXPECT_TRUE(m_panes[0]->isVisible());
    EXPECT_EQ(m_splitter.GetHiddenColumn(), 1);
    m_splitter.ShowColumn(TRUE);
    EXPECT_TRUE(m_panes[1]->isVisible());

    CSplitterWndEx single(Qt::Vertical);
    auto* only = new QWidget;
    single.addWidget(only);
    single.show();
    EXPECT_FALSE(single.HideRow(0));
    // Row 3 does not exist; the call is refused like that for the only row.
    EXPECT_FALSE(single.HideRow(3));
    EXPECT_TRUE(only->isVisible());
}

TEST_F(SplitterTest, BarFollowsMouseOnlyWithinRange)
{
    QSplitterHandle* bar = m_splitter.handle(1);
    SendToBar(QEvent::MouseMove, 100, Qt::NoButton);
    EXPECT_NE(bar->cursor().shape(), Qt::SplitHCursor);
    SendToBar(QEvent::MouseMove, 200, Qt::NoButton);
    EXPECT_EQ(bar->cursor().shape(), Qt::SplitHCursor);

    SendToBar(QEvent::MouseButtonPress, 202, Qt::LeftButton);
    SendToBar(QEvent::MouseMove, 400, Qt::LeftButton);
    const int widthAtFour = m_splitter.sizes()[0];
    EXPECT_GT(widthAtFour, 350);
    // A position out of range is ignored, not clamped to the nearest limit: the width stays what
    // it was at 400.
    SendToBar(QEvent::MouseMove, 700, Qt::LeftButton);
    EXPECT_EQ(m_splitter.sizes()[0], widthAtFour);
    SendToBar(QEvent::MouseButtonRelease, 700, Qt::NoButton);
}

} // namespace

// The stage's tooltip: what the hovered element is an instance of, shown
// after the mouse rests on it, below the pointer or above it as the design
// options say, and hidden when the mouse leaves it, a press starts work or
// the tips are switched off.

#include "stage/DrawView.h"

#include "model/document/OptionAccessors.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QToolTip>

namespace {

// Room for the pointer between it and a tip shown below it.
constexpr int PointerHeight = 20;
constexpr int TipGap = 2;

} // namespace

void CDrawView::EnableTips(bool enable)
{
    m_tipsEnabled = enable;
    if (!enable)
        HideTip();
}

void CDrawView::TrackTip(int x, int y)
{
    // The design option is read at every move, so that switching it in the
    // options applies at once.
    m_tipsEnabled = GetOptionShowDesignWindowTips();
    const QString text = m_toolTipText.ToQString().trimmed();
    if (!m_tipsEnabled || m_gesture.m_dragging || m_textEditor || text.isEmpty()) {
        HideTip();
        return;
    }
    m_tipPoint = QPoint(x, y);
    // A tip stays while the mouse moves over what it names.
    if (m_tipWindow && m_tipWindow->isVisible() && m_tipWindow->text() == text)
        return;
    HideTip();
    m_tipText = text;
    m_tipTimer.start(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
}

void CDrawView::ShowTip()
{
    if (!m_tipWindow) {
        m_tipWindow = new QLabel(this, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
        m_tipWindow->setForegroundRole(QPalette::ToolTipText);
        m_tipWindow->setBackgroundRole(QPalette::ToolTipBase);
        m_tipWindow->setPalette(QToolTip::palette());
        m_tipWindow->setFont(QToolTip::font());
        m_tipWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_tipWindow->setMargin(2);
    }
    m_tipWindow->setText(m_tipText);
    m_tipWindow->adjustSize();
    const QPoint pointer = mapToGlobal(m_tipPoint);
    const int top = m_tipsAtTop ? pointer.y() - TipGap - m_tipWindow->height() : pointer.y() + PointerHeight;
    m_tipWindow->move(pointer.x(), top);
    m_tipWindow->show();
}

void CDrawView::HideTip()
{
    m_tipTimer.stop();
    if (m_tipWindow)
        m_tipWindow->hide();
}

void CDrawView::leaveEvent(QEvent* event)
{
    HideTip();
    CView::leaveEvent(event);
}

void CDrawView::hideEvent(QHideEvent* event)
{
    HideTip();
    CView::hideEvent(event);
}

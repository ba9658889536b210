// The stage's tooltip (StageTips.h), and the view's events that hide it.

#include "stage/StageTips.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/document/OptionAccessors.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "platform/StringTable.h"
#include "stage/DrawView.h"
#include "stage/StageStrings.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QToolTip>

namespace {

// Room for the pointer between it and a tip shown below it.
constexpr int PointerHeight = 20;
constexpr int TipGap = 2;

} // namespace

CStageTips::CStageTips(CDrawView& view) : m_view(view)
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Show(); });
}

void CStageTips::Enable(bool enable)
{
    m_enabled = enable;
    if (!enable)
        Hide();
}

void CStageTips::Track(int x, int y)
{
    // The design option is read at every move, so that switching it in the
    // options applies at once.
    m_enabled = GetOptionShowDesignWindowTips();
    const QString text = m_toolTipText.ToQString().trimmed();
    if (!m_enabled || m_view.Gesture().m_dragging || m_view.GetTextEditor() || text.isEmpty()) {
        Hide();
        return;
    }
    m_point = QPoint(x, y);
    // A tip stays while the mouse moves over what it names.
    if (m_window && m_window->isVisible() && m_window->text() == text)
        return;
    Hide();
    m_text = text;
    m_timer.start(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
}

void CStageTips::Show()
{
    if (!m_window) {
        m_window = new QLabel(&m_view, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
        m_window->setForegroundRole(QPalette::ToolTipText);
        m_window->setBackgroundRole(QPalette::ToolTipBase);
        m_window->setPalette(QToolTip::palette());
        m_window->setFont(QToolTip::font());
        m_window->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_window->setMargin(2);
    }
    m_window->setText(m_text);
    m_window->adjustSize();
    const QPoint pointer = m_view.mapToGlobal(m_point);
    const int top = m_atTop ? pointer.y() - TipGap - m_window->height() : pointer.y() + PointerHeight;
    m_window->move(pointer.x(), top);
    m_window->show();
}

void CStageTips::Hide()
{
    m_timer.stop();
    if (m_window)
        m_window->hide();
}

void CStageTips::SetTextFor(const CDisplayItem& item)
{
    const CElementInst* element = FindElementOnFrame(item.m_layerId, item.m_frame, item.m_elementId);
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    if (!ref)
        return;
    const CElementInst* symbol = FindLibrarySymbolFor(*element);
    const CString name = symbol ? symbol->m_itemName : CString();
    UINT kindWord = 0;
    switch (ref->m_kind) {
    case CElementRef::Group: kindWord = IDS_TIP_GROUP; break;
    case CElementRef::Button: kindWord = IDS_TIP_BUTTON; break;
    case CElementRef::MovieClip: kindWord = IDS_TIP_MOVIE_CLIP; break;
    case CElementRef::Sound: kindWord = IDS_TIP_SOUND; break;
    case CElementRef::Bitmap: kindWord = IDS_TIP_IMAGE; break;
    case CElementRef::Text: kindWord = IDS_TIP_TEXT; break;
    case CElementRef::Graphic:
        m_toolTipText = FormatResString(IDS_TIP_INSTANCE_OF, name.GetString());
        return;
    default:
        return;
    }
    m_toolTipText = FormatResString(IDS_TIP_KIND_INSTANCE_OF, LoadResString(kindWord).GetString(), name.GetString());
}

void CDrawView::leaveEvent(QEvent* event)
{
    m_tips.Hide();
    CView::leaveEvent(event);
}

void CDrawView::hideEvent(QHideEvent* event)
{
    m_tips.Hide();
    CView::hideEvent(event);
}

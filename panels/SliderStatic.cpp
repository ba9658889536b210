/*
 * Runs a button that opens a slider while the left mouse button is held. A press lays out the
 * painter and shows the pop-up, moves feed screen positions to the painter and write the value
 * into the bound edit, and the release closes both and notifies the edit. The m_dragging flag ties
 * these steps together: moves and releases without an opened slider change no value. The pop-up
 * draws straight from the button's painter, so a repaint shows its latest state.
 */
#include "panels/SliderStatic.h"

#include "panels/NumberEdit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

// The slider is its own small window, so that closing it gives back exactly
// what was under it.
class CSliderStatic::Popup : public QWidget
{
public:
    explicit Popup(const CSkinScrollPainter& painter)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_painter(painter)
    {
        // Keeps the active window active when the pop-up appears.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_painter.Paint(painter);
    }

private:
    // A reference, not a copy: the painter must outlive the pop-up, which the button's destructor
    // ensures by deleting the pop-up first.
    const CSkinScrollPainter& m_painter;
};

namespace {

// The button's picture: a small double arrow, grey when disabled and blue
// while the mouse is over it.
QPixmap SliderButtonPixmap(UINT id)
{
    QPixmap pixmap(9, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor color = id == CSliderStatic::kBitmapDisabled ? QColor(0xAC, 0xA8, 0x99)
                       : id == CSliderStatic::kBitmapHot     ? QColor(0x31, 0x6A, 0xC5)
                                                             : QColor(0x40, 0x40, 0x40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(QPolygon({QPoint(4, 1), QPoint(8, 6), QPoint(0, 6)}));
    painter.drawPolygon(QPolygon({QPoint(0, 9), QPoint(8, 9), QPoint(4, 14)}));
    return pixmap;
}

} // namespace

CSliderStatic::CSliderStatic(QWidget* parent) : QLabel(parent)
{
    // Without tracking, Qt reports moves only while a button is down, and the hot picture could
    // not follow a plain hover.
    setMouseTracking(true);
    ShowBitmap(kBitmapNormal);
}

CSliderStatic::~CSliderStatic()
{
    // The pop-up has no parent widget, so Qt would not delete it.
    delete m_popup;
}

void CSliderStatic::Setup(int minimum, int maximum, int value, CNumberEdit* edit, BOOL integer)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = value;
    m_edit = edit;
    m_integer = integer;
}

void CSliderStatic::RefreshBitmap()
{
    if (isVisible())
        ShowBitmap(isEnabled() ? kBitmapNormal : kBitmapDisabled);
}

QWidget* CSliderStatic::GetPopup() const
{
    // A finished drag hides the pop-up but keeps it for reuse, hence the visibility test.
    return m_popup && m_popup->isVisible() ? m_popup : nullptr;
}

void CSliderStatic::ShowBitmap(UINT id)
{
    m_bitmapId = id;
    setPixmap(SliderButtonPixmap(id));
}

void CSliderStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_dragging)
        return QLabel::mousePressEvent(event);
    if (!m_trackRectSet)
    {
        // The default track is 20 wide and 110 high, which makes a vertical slider.
        m_trackRect = {10, 10, 30, 120};
        m_trackRectSet = true;
    }
    // Screen position at the button's right edge, level with the mouse.
    const QPoint anchor = mapToGlobal(QPoint(width(), event->position().toPoint().y()));
    // An empty range opens nothing, and m_dragging stays false, so the release goes to the base
    // class.
    if (!m_painter.Open(m_trackRect, m_minimum, m_maximum, m_value, anchor.x(), anchor.y(), true))
        return;
    m_dragging = true;
    if (!m_popup)
        m_popup = new Popup(m_painter);
    m_popup->setGeometry(m_painter.GetFrameRect().ToQRect());
    m_popup->show();
    m_popup->update();
}

void CSliderStatic::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_hot)
    {
        m_hot = true;
        ShowBitmap(kBitmapHot);
    }
    if (!m_dragging)
        return;
    // The painter works in screen pixels. While the button is held, Qt keeps sending moves here
    // even when the mouse is over the pop-up.
    const QPoint global = event->globalPosition().toPoint();
    m_value = m_painter.Track(global.x(), global.y());
    m_popup->update();
    if (!m_edit)
        return;
    // Slider steps are whole values in integer mode and quarters otherwise: position 10 writes 10
    // or 2.5.
    if (m_integer)
        m_edit->SetInt(m_value, FALSE, FALSE);
    else
        m_edit->SetDouble(m_value * 0.25, FALSE, FALSE);
}

void CSliderStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return QLabel::mouseReleaseEvent(event);
    m_dragging = false;
    m_painter.Close();
    m_popup->hide();
    // The notification comes once per drag, after the pop-up is gone, and not for the moves.
    if (m_edit)
        m_edit->NotifyValueChanged();
}

void CSliderStatic::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (!m_hot && isEnabled())
    {
        m_hot = true;
        ShowBitmap(kBitmapHot);
    }
}

void CSliderStatic::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    // Lets the next enter or move show the hot picture again.
    m_hot = false;
    ShowBitmap(isEnabled() ? kBitmapNormal : kBitmapDisabled);
}

void CSliderStatic::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        ShowBitmap(isEnabled() ? kBitmapNormal : kBitmapDisabled);
}

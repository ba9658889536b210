/*
 * Paints the shape pop-up and handles its input without child widgets. A left click or a letter
 * key ends in SelectShape, which moves the check mark and tells the tools pane. Mouse moves only
 * change m_hoveredRow and ask for a new background, which paintEvent builds in m_offscreen before
 * it draws marks, pictures and captions over it. Rows count from 0 in the geometry and the arrays,
 * but from 1 as shape kinds and hovered row, where 0 means none.
 */
#include "stage/panes/ToolsPopMenuPane.h"

#include "platform/StringTable.h"
#include "stage/StageStrings.h"
#include "stage/panes/GraphicsToolDlg.h"
#include "stage/panes/ToolIcons.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kWidth = 159;
constexpr int kHeight = 91;
constexpr int kRowPitch = 22;
constexpr int kCheckX = 10;
constexpr int kIconX = 27;
constexpr int kCaptionX = 57;

// Captions and pictures are both indexed by kind - 1, so a new order here must also be made in
// kIcons and in the keys of keyPressEvent.
constexpr UINT kCaptions[CToolsPopMenuPane::kRowCount] = {IDS_FLYOUT_RECTANGLE, IDS_FLYOUT_ROUND_RECTANGLE,
                                                          IDS_FLYOUT_POLYGON, IDS_FLYOUT_STAR};
constexpr int kIcons[CToolsPopMenuPane::kRowCount] = {ToolIcons::Rectangle, ToolIcons::RoundRectangle,
                                                      ToolIcons::Polygon, ToolIcons::Star};

void DrawCheckMark(QPainter& painter, QPoint origin)
{
    painter.setPen(QPen(Qt::black, 2));
    painter.drawPolyline(QPolygon({origin + QPoint(0, 5), origin + QPoint(3, 8), origin + QPoint(9, 1)}));
}

} // namespace

CToolsPopMenuPane::CToolsPopMenuPane(CGraphicsToolDlg* tools)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), m_tools(tools)
{
    setFixedSize(kWidth, kHeight);
    // Without tracking, moves would arrive only while a button is down and no row would light up
    // on hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect CToolsPopMenuPane::RowRect(int row) const
{
    // Both corners belong to the rectangle: row 0 covers y 2 to 22 and row 1 y 24 to 44, so y = 23
    // is in neither.
    return QRect(QPoint(2, kRowPitch * row + 2), QPoint(width() - 4, kRowPitch * row + kRowPitch));
}

int CToolsPopMenuPane::RowAt(QPoint point) const
{
    for (int row = 0; row < kRowCount; ++row)
        if (RowRect(row).contains(point))
            return row + 1;
    return 0;
}

void CToolsPopMenuPane::SetPosition(int x, int y)
{
    if (x == -1 || y == -1)
        x = y = 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the size is made just large enough that neither limit below applies.
    const QSize screenSize = screen ? screen->geometry().size() : QSize(x + width(), y + height() + kBottomMargin);
    if (x + width() > screenSize.width())
        x = screenSize.width() - width();
    // On a screen 1080 high the lowest top edge is 1080 - 91 - 32 = 957.
    if (y + height() > screenSize.height() - kBottomMargin)
        y = screenSize.height() - height() - kBottomMargin;
    move(x, y);
    update();
}

void CToolsPopMenuPane::SelectShape(int kind)
{
    for (int row = 0; row < kRowCount; ++row)
        m_checkShown[row] = row + 1 == kind;
    // The marks are drawn over m_offscreen, not into it, so m_repaintNeeded can stay as it is.
    update();
    if (kind >= 1 && kind <= kRowCount)
        m_tools->SelectShapeKind(kind);
}

void CToolsPopMenuPane::paintEvent(QPaintEvent*)
{
    // Also true at the first paint, when the image is still null.
    if (m_offscreen.size() != size()) {
        m_offscreen = QImage(size(), QImage::Format_RGB32);
        m_repaintNeeded = true;
    }
    if (m_repaintNeeded) {
        m_offscreen.fill(Qt::white);
        if (m_hoveredRow > 0) {
            QPainter field(&m_offscreen);
            field.fillRect(RowRect(m_hoveredRow - 1), QColor::fromRgb(kHighlight));
        }
        m_repaintNeeded = false;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_offscreen);
    for (int row = 0; row < kRowCount; ++row) {
        const QRect rect = RowRect(row);
        // Centres the picture in the row; a row is 21 high and a picture 20, so the integer
        // division gives 0.
        const int top = rect.top() + (rect.height() - ToolIcons::kSize) / 2;
        if (m_checkShown[row])
            DrawCheckMark(painter, QPoint(kCheckX - 2, top + 5));
        painter.drawPixmap(kIconX, top, ToolIcons::Icon(kIcons[row]));
        painter.setPen(Qt::black);
        painter.drawText(QRect(kCaptionX, rect.top(), rect.right() - kCaptionX, rect.height()),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic,
                         LoadResString(kCaptions[row]).ToQString());
    }
}

void CToolsPopMenuPane::mouseMoveEvent(QMouseEvent* event)
{
    const int row = RowAt(event->position().toPoint());
    if (row == 0) {
        // Between the rows the highlight stays where it was painted.
        m_hoveredRow = 0;
        return;
    }
    // As a gap has set m_hoveredRow to 0, coming back to the same row counts as a change and
    // paints once more.
    if (row != m_hoveredRow) {
        m_hoveredRow = row;
        m_repaintNeeded = true;
        repaint();
    }
}

void CToolsPopMenuPane::mousePressEvent(QMouseEvent* event)
{
    // A press outside the pop-up closes it (the default for a pop-up).
    if (!rect().contains(event->position().toPoint()))
        return QWidget::mousePressEvent(event);
    // Other buttons inside the pop-up are swallowed, and a left press in a gap picks nothing.
    if (event->button() != Qt::LeftButton)
        return;
    if (const int row = RowAt(event->position().toPoint()))
        SelectShape(row);
}

void CToolsPopMenuPane::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_R:
            return SelectShape(1);
        case Qt::Key_D:
            return SelectShape(2);
        case Qt::Key_L:
            return SelectShape(3);
        case Qt::Key_S:
            return SelectShape(4);
        default:
            break;
        }
    }
    // Keys not used here, and letters with a modifier such as Shift, go to the base class, which
    // closes a pop-up on Escape.
    QWidget::keyPressEvent(event);
}

// The layer list's picture: the header with the show-all and lock-all
// icons, a row per shown layer (kind icon, name, pencil, show and lock
// cells) and the band under the rows that holds the buttons.

#include "timeline/LayerView.h"

#include "editing/CommandLayer.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "timeline/TimelinePaint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

namespace {

using namespace TimelineColors;

const QColor RowOutline(212, 208, 200);
const QColor EyeColor(32, 32, 32);
const QColor LockColor(96, 96, 96);

// A dot for a shown layer, a cross for a hidden one.
void DrawEyeCell(QPainter& painter, const QRect& cell, bool on)
{
    const QPoint c = cell.center();
    painter.setPen(EyeColor);
    if (on) {
        painter.setBrush(EyeColor);
        painter.drawEllipse(c, 1, 1);
    } else {
        painter.drawLine(c + QPoint(-3, -3), c + QPoint(3, 3));
        painter.drawLine(c + QPoint(-3, 3), c + QPoint(3, -3));
    }
}

// A dot for an editable layer, a padlock for a locked one.
void DrawLockCell(QPainter& painter, const QRect& cell, bool editable)
{
    const QPoint c = cell.center();
    painter.setPen(LockColor);
    painter.setBrush(LockColor);
    if (editable) {
        painter.drawEllipse(c, 1, 1);
        return;
    }
    painter.drawRect(QRect(c.x() - 3, c.y() - 1, 6, 5));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree from three o'clock, counter-clockwise, so 0
    // to 180 * 16 is the upper half: the shackle over the body drawn above.
    painter.drawArc(QRect(c.x() - 2, c.y() - 5, 4, 7), 0, 180 * 16);
}

// The kind of a layer as a small page, ruled for a guide, shaded for a
// mask, indented for a follower; a folder as a tab with its triangle.
void DrawKindIcon(QPainter& painter, const CLayerModel& layer, int left, int top, int rowHeight)
{
    painter.setBrush(Qt::NoBrush);
    const bool follower = layer.m_type == CLayerModel::Guided || layer.m_type == CLayerModel::Masked;
    // A follower's page starts further right than other pages: with 18 pixel rows at 18 / 2 + 13 =
    // 22 from left instead of 4.
    const int x = left + (follower ? rowHeight / 2 + 13 : 4);
    const QRect page(x, top + 3, 11, 12);
    if (layer.IsFolder()) {
        const int x0 = left;
        const int y0 = top + 1;
        painter.setPen(Triangle);
        painter.setBrush(Triangle);
        const QPolygon triangle = layer.m_collapsed
                                      ? QPolygon({QPoint(x0 + 5, y0 + 3), QPoint(x0 + 5, y0 + 13), QPoint(x0 + 10, y0 + 8)})
                                      : QPolygon({QPoint(x0 + 2, y0 + 6), QPoint(x0 + 12, y0 + 6), QPoint(x0 + 7, y0 + 11)});
        painter.drawPolygon(triangle);
        painter.setBrush(QColor(255, 222, 140));
        painter.setPen(QColor(160, 120, 40));
        painter.drawRect(QRect(x0 + 15, top + 5, 13, 9));
        return;
    }
    painter.setPen(Qt::black);
    painter.setBrush(layer.m_type == CLayerModel::Mask || layer.m_type == CLayerModel::Masked ? QColor(120, 160, 220)
                                                                                             : QColor(Qt::white));
    painter.drawRect(page);
    // The page is 12 high, so its bottom is top + 11 and the rules fall at 3, 6 and 9 below its
    // top.
    if (layer.m_type == CLayerModel::Guide || layer.m_type == CLayerModel::Guided)
        for (int y = page.top() + 3; y < page.bottom(); y += 3)
            painter.drawLine(page.left() + 2, y, page.right() - 2, y);
}

// Everything is placed from the row's edges in units of the row height h. With h 18, depth 0, left
// 0 and right 200, the lock cell spans x 183 to 199, the eye cell 166 to 182, the name starts at
// 36 and its text area ends at 128. The current flag counts only on a selected row.
void DrawRow(QPainter& painter, const CTimelineLayout& layout, const CTimelineRow& row, const CLayerModel& layer,
             bool selected, bool current)
{
    const int h = layout.m_rowHeight;
    const int d = layer.m_depth;
    painter.setPen(RowOutline);
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(QPoint(row.left, row.top), QPoint(row.right, row.bottom + 1)));
    DrawLockCell(painter, QRect(QPoint(row.right - h + 1, row.bottom - h + 2), QPoint(row.right - 1, row.bottom)),
                 layer.IsEditable());
    DrawEyeCell(painter, QRect(QPoint(row.right - 2 * h + 2, row.bottom - h + 2), QPoint(row.right - h, row.bottom)),
                layer.IsVisible());
    DrawKindIcon(painter, layer, row.left + d * h, row.top, h);
    const int nameLeft = row.left + (d + 2) * h;
    // Deep nesting can leave no room for a name; the row then ends with its icon and cells. In the
    // example above, depth 5 starts the name at 126 and still draws it, depth 6 at 144 does not.
    if (nameLeft >= row.right - 4 * h)
        return;
    if (selected) {
        painter.fillRect(QRect(QPoint(nameLeft, row.top), QPoint(row.right - 3 * h, row.bottom - 1)), Selection);
        if (current) {
            // The pencil: the current layer, crossed when it cannot be drawn on.
            const QRect pencil(QPoint(row.right - 3 * h + 3, row.bottom - h + 4), QPoint(row.right - 2 * h - 2, row.bottom - 2));
            painter.setPen(QPen(Qt::white, 2));
            painter.drawLine(pencil.bottomLeft(), pencil.topRight());
            if (!layer.IsVisible() || !layer.IsEditable()) {
                painter.setPen(QPen(PlayheadLine, 1));
                painter.drawLine(pencil.topLeft(), pencil.bottomRight());
            }
        }
    }
    // The comment marks are added to this copy for show only; the layer's own name stays as it is.
    QString name = layer.m_name.ToQString();
    if (layer.IsNoteLayer())
        name = QStringLiteral("/*") + name + QStringLiteral("*/");
    const QRect text(QPoint(nameLeft + 4, row.top + 2), QPoint(row.right - 4 * h, row.bottom - 1));
    painter.setPen(selected ? Qt::white : Qt::black);
    // Elided to the width of the text area, so a long name does not run into the cells at the
    // right.
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, text.width()));
}

// Takes the CLayerModel test as a member pointer, so one walk of the list serves any yes-or-no
// property. An empty list passes, here and in NoLayer.
bool AllLayers(const CTimelineModel& timeline, bool (CLayerModel::*test)() const)
{
    for (const CLayerModel* p = timeline.GetLayers().GetHead(); p; p = p->GetNext())
        if (!(p->*test)())
            return false;
    return true;
}

bool NoLayer(const CTimelineModel& timeline, bool (CLayerModel::*test)() const)
{
    for (const CLayerModel* p = timeline.GetLayers().GetHead(); p; p = p->GetNext())
        if ((p->*test)())
            return false;
    return true;
}

// A header icon: the column's all-on mark, or a grey mark for a mixed list.
void DrawHeaderIcon(QPainter& painter, const QRect& cell, bool uniform, bool lock)
{
    const QColor color = uniform ? QColor(Qt::black) : Triangle;
    painter.setPen(color);
    painter.setBrush(color);
    const QPoint c = cell.center();
    if (lock) {
        painter.drawRect(QRect(c.x() - 3, c.y() - 1, 6, 5));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRect(c.x() - 2, c.y() - 5, 4, 7), 0, 180 * 16);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(c, 5, 3);
        painter.setBrush(color);
        painter.drawEllipse(c, 1, 1);
    }
}

} // namespace

void CLayerView::RebuildPicture()
{
    m_pictureDirty = false;
    // Every change that shows in the list rebuilds the picture, and with
    // it what the buttons offer.
    UpdateButtons();
    m_picture = QImage(size(), QImage::Format_RGB32);
    // Filled before the early return, so without a timeline the whole picture still has a defined
    // colour; a new QImage starts with uninitialised pixels.
    m_picture.fill(BelowRows);
    CTimelineModel* timeline = GetCurrentTimeline();
    CTimelineLayout* layout = PrepareLayout();
    if (!timeline || !layout)
        return;
    QPainter painter(&m_picture);
    painter.setFont(TimelinePaint::TimelineFont());
    const int r = width() - 1;
    const int h = layout->m_rowHeight;
    painter.fillRect(QRect(QPoint(0, 0), QPoint(r, HeaderHeight - 2)), BandGrey);
    painter.setPen(FrameLine);
    painter.drawLine(0, HeaderHeight - 1, r, HeaderHeight - 1);
    // The lock mark goes black when no layer is editable, the eye mark below when all are visible,
    // so the two tests are opposite in sense. Both use the same offsets from the right edge as the
    // cells in DrawRow.
    DrawHeaderIcon(painter, QRect(QPoint(r - h + 1, HeaderHeight - h), QPoint(r - 1, HeaderHeight - 2)),
                   NoLayer(*timeline, &CLayerModel::IsEditable), true);
    DrawHeaderIcon(painter, QRect(QPoint(r - 2 * h + 2, HeaderHeight - h), QPoint(r - h, HeaderHeight - 2)),
                   AllLayers(*timeline, &CLayerModel::IsVisible), false);
    const int listBottom = height() - ButtonStrip - 1;
    // The clip keeps a row that is partly scrolled out from painting over the header or the button
    // band.
    painter.setClipRect(QRect(QPoint(0, HeaderHeight), QPoint(r, listBottom - 1)));
    for (int row : layout->GetShownRows()) {
        // Row numbers start at 1, the row list at 0.
        const CTimelineRow& entry = *layout->GetRows()[row - 1];
        if (entry.bottom < HeaderHeight)
            continue;
        // Leaving the loop here relies on the shown rows running from top to bottom.
        if (entry.top > listBottom)
            break;
        if (const CLayerModel* layer = timeline->FindLayer(entry.layerId))
            DrawRow(painter, *layout, entry, *layer, layout->IsRowSelected(row), row == layout->m_currentRow);
    }
    // The band lies outside the clip, so clipping ends before it is drawn.
    painter.setClipping(false);
    painter.setPen(FrameLine);
    painter.setBrush(Background);
    painter.drawRect(QRect(QPoint(0, listBottom), QPoint(r, height() - 1)));
}

void CLayerView::paintEvent(QPaintEvent* event)
{
    // The list is drawn anew only when it changed or was resized; other paint events, such as a
    // moving drop line, just copy the exposed part.
    if (m_pictureDirty || m_picture.size() != size())
        RebuildPicture();
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture, event->rect());
    if (m_dropLineY > 0) {
        // The drop line: the pixels under it inverted, two pixels high.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // Exclusive-or with white turns each channel v into 255 - v, and as the picture was copied
        // afresh just before, repeated paints do not cancel out. A line at 40 covers y 39 and 40.
        painter.fillRect(QRect(0, m_dropLineY - 1, width(), 2), Qt::white);
    }
}

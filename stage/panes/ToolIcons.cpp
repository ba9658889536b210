/*
 * Paints each tool picture from vector strokes into a new transparent pixmap. Icon makes the
 * pixmap and an antialiased painter and passes them to Draw, whose switch picks the strokes for
 * the index. Regular, Arrow and DrawMagnifier supply outlines that more than one picture uses.
 * Coordinates are pixels of the 20 x 20 square with y growing downwards. Nothing is cached, so a
 * caller that paints often pays for the drawing every time.
 */
#include "stage/panes/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

const QColor kInk(0x20, 0x20, 0x20);
const QColor kAccent(0x31, 0x6A, 0xC5);

// A regular polygon or, with an inner radius, a star, about (10, 10).
QPolygonF Regular(int corners, double outer, double inner)
{
    QPolygonF points;
    // A star needs an inner point between every two outer ones: 5 corners give 10 points, with odd
    // i on the inner radius.
    const int count = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < count; ++i) {
        const double radius = inner > 0 && i % 2 ? inner : outer;
        // Starting at -90 degrees puts the first corner on top, as y grows downwards: Regular(6,
        // 7, 0) begins at (10, 3) and has its fourth point at (10, 17).
        const double angle = -M_PI / 2 + 2 * M_PI * i / count;
        points << QPointF(10 + radius * std::cos(angle), 10 + radius * std::sin(angle));
    }
    return points;
}

// The tip is at (x, y) and the outline reaches 10 right and 14 down, so Arrow(5, 3) fills (5, 3)
// to (15, 17).
QPolygonF Arrow(double x, double y)
{
    return QPolygonF({QPointF(x, y), QPointF(x, y + 13), QPointF(x + 3.5, y + 9.5), QPointF(x + 6, y + 14),
                      QPointF(x + 8, y + 13), QPointF(x + 5.5, y + 8.5), QPointF(x + 10, y + 8.5)});
}

void DrawMagnifier(QPainter& p, bool plus)
{
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.drawLine(QPointF(12, 12), QPointF(17, 17));
    p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    if (plus)
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10.5));
}

// Pen and brush are set first, so a case changes only what differs. A case may leave them changed,
// because Icon uses a new painter for each picture.
void Draw(QPainter& p, int index)
{
    using namespace ToolIcons;
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case Transform:
        p.setBrush(kInk);
        p.drawPolygon(Arrow(5, 3));
        break;
    case Reshape:
        p.setBrush(Qt::white);
        p.drawPolygon(Arrow(5, 3));
        break;
    case Line:
        p.drawLine(QPointF(3, 17), QPointF(17, 3));
        break;
    case Pencil:
        p.drawPolygon(QPolygonF({QPointF(3, 17), QPointF(4, 13), QPointF(14, 3), QPointF(17, 6), QPointF(7, 16)}));
        p.drawLine(QPointF(4, 13), QPointF(7, 16));
        break;
    case Oval:
        p.drawEllipse(QRectF(3, 5, 14, 10));
        break;
    case ShapeButton:
    case Rectangle:
        p.drawRect(QRectF(3.5, 5.5, 13, 9));
        break;
    case RoundRectangle:
        p.drawRoundedRect(QRectF(3.5, 5.5, 13, 9), 3, 3);
        break;
    case Polygon:
        p.drawPolygon(Regular(6, 7, 0));
        break;
    case Star:
        p.drawPolygon(Regular(5, 8, 3.5));
        break;
    case Pen: {
        QPainterPath nib;
        nib.moveTo(10, 2);
        nib.lineTo(15, 11);
        nib.lineTo(10, 18);
        nib.lineTo(5, 11);
        nib.closeSubpath();
        p.drawPath(nib);
        p.drawLine(QPointF(10, 9), QPointF(10, 18));
        break;
    }
    case Text: {
        QFont font = p.font();
        // A size in pixels, not points, keeps the letter fitted to the square at any screen
        // resolution.
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case InkBottle:
        p.drawRect(QRectF(5.5, 9.5, 9, 8));
        p.drawRect(QRectF(8, 5.5, 4, 4));
        // Set only now, so that the two rectangles above stay hollow and just the last one is
        // filled.
        p.setBrush(kAccent);
        p.drawRect(QRectF(9, 2.5, 2, 3));
        break;
    case PaintBucket:
        p.drawPolygon(QPolygonF({QPointF(4, 8), QPointF(10, 3), QPointF(16, 9), QPointF(10, 15)}));
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(14, 12, 4, 5));
        break;
    case FillTransform:
        p.drawRect(QRectF(4.5, 4.5, 11, 11));
        p.setBrush(kAccent);
        // Each handle is 3 wide and centred on its corner, hence the 1.5: the first covers 3 to 6
        // both ways.
        for (QPointF corner : {QPointF(4.5, 4.5), QPointF(15.5, 4.5), QPointF(15.5, 15.5), QPointF(4.5, 15.5)})
            p.drawRect(QRectF(corner.x() - 1.5, corner.y() - 1.5, 3, 3));
        break;
    case Eyedropper:
        p.drawLine(QPointF(3, 17), QPointF(12, 8));
        p.setBrush(kInk);
        p.drawEllipse(QRectF(11, 3, 6, 6));
        break;
    case ZoomIn:
    case ZoomOut:
        DrawMagnifier(p, index == ZoomIn);
        break;
    case Hand:
        p.drawRoundedRect(QRectF(5, 8, 10, 9), 3, 3);
        for (int finger = 0; finger < 4; ++finger)
            p.drawLine(QPointF(6 + finger * 2.7, 8), QPointF(6 + finger * 2.7, 3.5));
        break;
    case Lock:
        p.drawRect(QRectF(5.5, 9.5, 9, 7));
        // Qt counts arc angles in sixteenths of a degree. This upper half ends at y = 9, just
        // above the body's top edge at 9.5.
        p.drawArc(QRectF(7, 4, 6, 10), 0, 180 * 16);
        break;
    case CornerOption:
        p.drawLine(QPointF(4, 17), QPointF(4, 10));
        // The quarter from the top (10, 4) round to the left (4, 10), where the two straight lines
        // meet it.
        p.drawArc(QRectF(4, 4, 12, 12), 90 * 16, 90 * 16);
        p.drawLine(QPointF(10, 4), QPointF(17, 4));
        break;
    case SidesOption:
        p.drawPolygon(Regular(5, 7, 0));
        break;
    case DrawAsShape:
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(4, 4, 12, 12));
        break;
    case DrawAsGraphic:
        p.setBrush(kAccent);
        p.drawEllipse(QRectF(4, 4, 12, 12));
        // Without this the dotted frame would be filled too and hide the disc.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.drawRect(QRectF(2.5, 2.5, 15, 15));
        break;
    default:
        break;
    }
}

} // namespace

QPixmap ToolIcons::Icon(int index)
{
    QPixmap pixmap(kSize, kSize);
    // A new pixmap has undefined contents, so it must be cleared even for an index that draws
    // nothing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, index);
    return pixmap;
}

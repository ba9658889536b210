/*
 * Paints the program's small pictures with QPainter and caches each pixmap by picture and size.
 * GetPicture looks in the cache and, on a miss, prepares a transparent pixmap, scales the painter
 * to the 16 x 16 grid and lets Draw compose the picture from the shape helpers. The helpers leave
 * their pen and brush set on the painter, and several cases draw on with them, so the order of
 * calls inside a case matters. The cache has no lock; like QPixmap itself, it belongs to the GUI
 * thread.
 */
#include "panels/KindPictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <map>
#include <utility>

namespace {

const QColor kInk(0x40, 0x40, 0x40);
const QColor kBlue(0x1f, 0x5f, 0xbf);
const QColor kGreen(0x2f, 0x8f, 0x3f);
const QColor kYellow(0xf0, 0xc8, 0x50);

// Outlines sit on half coordinates because a pen of width 1 is centred on its path: at x 1.5 it
// covers 1 to 2, one whole pixel at size 16. The open folder adds a lighter, slanted front over
// the same back.
void DrawFolder(QPainter& p, bool open)
{
    p.setPen(QPen(QColor(0x9a, 0x76, 0x1c), 1));
    p.setBrush(kYellow);
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.5, 3.5);
    back.lineTo(7.5, 5.5);
    back.lineTo(14.5, 5.5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    if (open) {
        p.setBrush(QColor(0xfa, 0xe0, 0x8c));
        p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
    }
}

// The three symbol kinds share a rounded tile with their own mark.
void DrawTile(QPainter& p, const QColor& color)
{
    p.setPen(QPen(color.darker(140), 1));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    // Left set for the caller's mark: a white pen and no fill. MovieClip and Graphic draw their
    // outlines with exactly this state.
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
}

void DrawShapes(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    p.setBrush(fill.lighter(130));
    p.drawRect(QRectF(6.5, 6.5, 8, 8));
}

// A white box with an ink frame.
void DrawBox(QPainter& p, const QRectF& box)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
}

// The box height doubles as the font's pixel size, in grid units; the painter's scale enlarges the
// letter with everything else. A box 7 high gives a 7 pixel font, twice that at size 32.
void DrawLetter(QPainter& p, const QString& letter, const QRectF& box, bool bold, bool italic, const QColor& color)
{
    QFont font = p.font();
    font.setPixelSize(int(box.height()));
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, letter);
}

// Draws four lines of text as strokes at y 3, 6.3, 9.6 and 12.9, line i running from starts[i] to
// ends[i]. The flat cap ends each stroke exactly at its x, which keeps the aligned edge even. Pass
// four values in each list: a shorter braced list would be filled up with zeros.
void DrawLines(QPainter& p, const qreal (&starts)[4], const qreal (&ends)[4])
{
    p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(starts[i], 3 + 3.3 * i), QPointF(ends[i], 3 + 3.3 * i));
}

void DrawSpeaker(QPainter& p, const QColor& color)
{
    p.setPen(QPen(color.darker(130), 1));
    p.setBrush(color);
    p.drawPolygon(QPolygonF({{2, 6}, {5, 6}, {9, 2.5}, {9, 13.5}, {5, 10}, {2, 10}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 1.2));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: starting
    // at -60 and spanning 120 degrees gives a wave that bulges to the right.
    p.drawArc(QRectF(7, 4.5, 5, 7), -60 * 16, 120 * 16);
    p.drawArc(QRectF(7, 2, 8, 12), -60 * 16, 120 * 16);
}

// There is no default case: a new enumerator without a case here would draw nothing, and
// GetPicture would cache the blank pixmap.
void Draw(QPainter& p, CPicture picture)
{
    switch (picture) {
    case CPicture::FolderClosed: DrawFolder(p, false); break;
    case CPicture::FolderOpen: DrawFolder(p, true); break;
    case CPicture::Button:
        DrawTile(p, QColor(0xd0, 0x60, 0x30));
        // DrawTile has switched the fill off, so the dot needs its own brush.
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(5, 5, 6, 6));
        break;
    case CPicture::MovieClip:
        DrawTile(p, kBlue);
        p.drawRect(QRectF(4.5, 5, 7, 6));
        p.drawLine(QPointF(4.5, 3), QPointF(4.5, 13));
        p.drawLine(QPointF(11.5, 3), QPointF(11.5, 13));
        break;
    case CPicture::Graphic:
        DrawTile(p, kGreen);
        p.drawEllipse(QRectF(4, 4, 5, 5));
        p.drawLine(QPointF(7, 12), QPointF(12, 7));
        break;
    case CPicture::Group:
        // A group is the Shape picture inside a dashed frame; DrawShapes then sets its own solid
        // pen.
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        DrawShapes(p, QColor(0x9f, 0xbf, 0xdf));
        break;
    case CPicture::Sound: DrawSpeaker(p, kBlue); break;
    case CPicture::Image:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0xcf, 0xe7, 0xff));
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({{2, 13}, {7, 7}, {10, 10}, {12, 8}, {14, 13}}));
        p.setBrush(kYellow);
        p.drawEllipse(QRectF(10, 4, 3, 3));
        break;
    case CPicture::Text: DrawLetter(p, QStringLiteral("A"), QRectF(0, 0, 16, 16), true, false, kInk); break;
    case CPicture::Video:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawRect(QRectF(1.5, 4.5, 9, 7));
        p.drawPolygon(QPolygonF({{11, 8}, {15, 5}, {15, 11}}));
        break;
    case CPicture::Shape: DrawShapes(p, QColor(0x9f, 0xbf, 0xdf)); break;
    case CPicture::Mixed:
        DrawShapes(p, QColor(0x9f, 0xbf, 0xdf));
        // Drawn last so that the question mark lies on top of the square.
        DrawLetter(p, QStringLiteral("?"), QRectF(6, 6, 9, 9), true, false, kInk);
        break;
    case CPicture::Frame:
        DrawBox(p, QRectF(1.5, 2.5, 13, 11));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(5, 9, 3, 3));
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.drawLine(QPointF(5.5, 2.5), QPointF(5.5, 13.5));
        p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 13.5));
        break;
    case CPicture::Movie:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(0x30, 0x30, 0x30));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        // Without a pen the small squares keep their size of 1.5; an outline would make them run
        // together with the frame.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(2.5, 2.5 + 3 * i, 1.5, 1.5));
            p.drawRect(QRectF(12, 2.5 + 3 * i, 1.5, 1.5));
        }
        p.setBrush(QColor(0xcf, 0xe7, 0xff));
        p.drawRect(QRectF(5, 3, 6, 10));
        break;
    case CPicture::Selectable:
    case CPicture::SelectableLocked:
        p.setPen(Qt::NoPen);
        // Both states share one layout and differ only in colour: blue with dark letters, or grey
        // with pale ones.
        p.setBrush(picture == CPicture::Selectable ? QColor(0xa0, 0xc8, 0xf0) : QColor(0xc8, 0xc8, 0xc8));
        p.drawRect(QRectF(1, 3, 14, 10));
        DrawLetter(p, QStringLiteral("Ab"), QRectF(1, 3, 14, 10), true, false,
                   picture == CPicture::Selectable ? kInk : QColor(0x90, 0x90, 0x90));
        break;
    case CPicture::ShowBorder:
        DrawBox(p, QRectF(1.5, 3.5, 13, 9));
        DrawLetter(p, QStringLiteral("ab"), QRectF(3, 5, 10, 7), false, false, kInk);
        break;
    case CPicture::Editable:
        DrawBox(p, QRectF(1.5, 3.5, 13, 9));
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(5, 5.5), QPointF(5, 10.5));
        p.drawLine(QPointF(3.5, 5.5), QPointF(6.5, 5.5));
        p.drawLine(QPointF(3.5, 10.5), QPointF(6.5, 10.5));
        break;
    case CPicture::Bold: DrawLetter(p, QStringLiteral("B"), QRectF(1, 1, 14, 14), true, false, kInk); break;
    case CPicture::Italic: DrawLetter(p, QStringLiteral("I"), QRectF(1, 1, 14, 14), false, true, kInk); break;
    // The three aligns use the same line widths, 12, 7, 10 and 6, and only shift them, so a width
    // changed in one should change in the others.
    case CPicture::AlignLeft: DrawLines(p, {2, 2, 2, 2}, {14, 9, 12, 8}); break;
    case CPicture::AlignCenter: DrawLines(p, {2, 4.5, 3, 5}, {14, 11.5, 13, 11}); break;
    case CPicture::AlignRight: DrawLines(p, {2, 7, 4, 8}, {14, 14, 14, 14}); break;
    case CPicture::ImportSound:
        DrawSpeaker(p, kBlue);
        p.setPen(QPen(kGreen, 2));
        // A plus sign centred on (12.5, 12), over the lower end of the sound waves.
        p.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
        p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
        break;
    }
}

} // namespace

QPixmap GetPicture(CPicture picture, int size)
{
    // Kept to the end of the process: no pixmap outlives the application.
    static auto* drawn = new std::map<std::pair<CPicture, int>, QPixmap>;
    // A missing key gets a null pixmap here, which marks it as not drawn yet. The reference stays
    // valid because std::map does not move its entries.
    QPixmap& pixmap = (*drawn)[{picture, size}];
    if (pixmap.isNull()) {
        // Size is in logical pixels, the pixmap in device pixels: size 16 at ratio 1.5 makes 24 x
        // 24. Without an application object the ratio is 1.
        const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
        pixmap = QPixmap(int(size * ratio), int(size * ratio));
        // Must be set before the painter opens, so that it works in logical coordinates; the scale
        // below then maps only the 16 unit grid to size.
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(size / 16.0, size / 16.0);
        Draw(painter, picture);
    }
    // The painter has ended with its block, so the pixmap is complete. The copy shares its data,
    // and painting on it later detaches it from the cached one.
    return pixmap;
}

// Two sizes are supplied because QIcon shrinks pixmaps but does not enlarge them.
QIcon GetPictureIcon(CPicture picture)
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(GetPicture(picture, size));
    return icon;
}

// The cast ties the library's indices to the enum order, so new pictures must go after Video: 3
// gives MovieClip, while 10 falls back to the closed folder although Shape has that value.
CPicture LibraryRowPicture(int imageIndex)
{
    return imageIndex >= 0 && imageIndex <= int(CPicture::Video) ? CPicture(imageIndex) : CPicture::FolderClosed;
}

/*
 * Shows a pop-up palette from which a colour is picked by swatch, hex text, system dialog or from
 * the screen. A user fetches the shared palette, sets its target and colour, places it and shows
 * it. Hovering and typing change m_previewColor, which Enter picks; m_currentColor is the colour
 * set or the swatch clicked, and the system dialog starts from it. Picked colours go through
 * Deliver, which sends them out with the target, and the palette hides before that. The choice of
 * no colour has a signal of its own.
 */
#include "panels/ColorPalatteDLG.h"

#include "panels/ColorSwatches.h"
#include "panels/PanelDrawing.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace {

constexpr int kPaletteWidth = 300;
constexpr int kPaletteHeight = 197;
constexpr COLORREF kPaletteFace = 0xEDEDED;
constexpr COLORREF kPaletteShadow = 0x99A8AC;
constexpr COLORREF kPaletteWhite = 0xFFFFFF;
constexpr COLORREF kPaletteBlack = 0x000000;
const QRect kPreviewBox(4, 4, 38, 16);
// One pixel larger than the preview box on each side, so the colour does not cover the frame.
const QRect kPreviewFrame(3, 3, 40, 18);

// A cancelled dialog gives an invalid colour; the result is then false and the caller's variable
// stays untouched.
bool RunSystemColorDialog(QWidget* parent, COLORREF initial, COLORREF& chosen)
{
    const QColor color = QColorDialog::getColor(ColorRefToQColor(initial), parent);
    if (!color.isValid())
        return false;
    chosen = QColorToColorRef(color);
    return true;
}

// Holds the runner in a static made on first use and returns it by reference, so that
// SetColorDialogRunner can replace it in place.
CColorPalatteDLG::ColorDialogRunner& ColorDialog()
{
    static CColorPalatteDLG::ColorDialogRunner runner = RunSystemColorDialog;
    return runner;
}

// Two nested frames, with light and dark swapped for the pressed look. The inside is not filled,
// so the palette's face has to be painted first.
void DrawButtonFace(QPainter& painter, const QRect& rect, bool raised)
{
    if (raised)
    {
        Draw3dRect(painter, rect, kPaletteWhite, kPaletteBlack);
        Draw3dRect(painter, rect.adjusted(1, 1, -1, -1), kPaletteFace, kPaletteShadow);
    }
    else
    {
        Draw3dRect(painter, rect, kPaletteBlack, kPaletteWhite);
        Draw3dRect(painter, rect.adjusted(1, 1, -1, -1), kPaletteShadow, kPaletteFace);
    }
}

// The system colour dialog's icon: four colour quarters around a grey cross.
void DrawColorDialogIcon(QPainter& painter, QPoint origin)
{
    painter.fillRect(QRect(origin, QSize(6, 6)), Qt::red);
    painter.fillRect(QRect(origin + QPoint(6, 0), QSize(6, 6)), Qt::green);
    painter.fillRect(QRect(origin + QPoint(0, 6), QSize(6, 6)), Qt::blue);
    painter.fillRect(QRect(origin + QPoint(6, 6), QSize(6, 6)), Qt::yellow);
    // The grey bars go last, over the seams where the 6 x 6 quarters meet.
    painter.fillRect(QRect(origin + QPoint(5, 0), QSize(2, 12)), Qt::gray);
    painter.fillRect(QRect(origin + QPoint(0, 5), QSize(12, 2)), Qt::gray);
}

// The no-colour icon: a white square with a black border and a red diagonal.
void DrawNoColorIcon(QPainter& painter, QPoint origin)
{
    painter.fillRect(QRect(origin, QSize(10, 10)), Qt::white);
    painter.setPen(Hairline(Qt::black));
    // An outline covers one pixel more than its rectangle's size, so 9 x 9 borders exactly the 10
    // x 10 white square.
    painter.drawRect(QRect(origin, QSize(9, 9)));
    painter.setPen(Hairline(Qt::red));
    painter.drawLine(origin + QPoint(9, 0), origin + QPoint(0, 9));
}

} // namespace

// The pop-up has no Qt parent; the owner is merely remembered, for the system dialog and for the
// picks meant for it.
CColorPalatteDLG::CColorPalatteDLG(QWidget* owner)
    : QWidget(nullptr, Qt::Popup), m_owner(owner), m_hexEdit(new CHexColorEdit(this))
{
    setFixedSize(kPaletteWidth, kPaletteHeight);
    // Without tracking, moves would arrive only while a button is held, and hovering would preview
    // nothing.
    setMouseTracking(true);
    m_hexEdit->SetRadix(16);
    m_hexEdit->setMaxLength(7);
    m_hexEdit->setGeometry(46, 3, 64, 18);
    // textEdited reports typing but not setText, so the text Preview writes does not come back
    // here as an edit.
    connect(m_hexEdit, &QLineEdit::textEdited, this, &CColorPalatteDLG::OnHexEdited);
}

CColorPalatteDLG* CColorPalatteDLG::GetShared()
{
    // The guarded pointer turns null when the palette is destroyed, and the next call then makes a
    // new one.
    static QPointer<CColorPalatteDLG> shared;
    if (!shared)
        shared = new CColorPalatteDLG(nullptr);
    return shared;
}

// Returns the runner used until now, so a caller can put it back later. An empty runner brings
// back the system dialog.
CColorPalatteDLG::ColorDialogRunner CColorPalatteDLG::SetColorDialogRunner(ColorDialogRunner runner)
{
    ColorDialogRunner previous = ColorDialog();
    ColorDialog() = runner ? std::move(runner) : ColorDialogRunner(RunSystemColorDialog);
    return previous;
}

void CColorPalatteDLG::ShowNoColorBox(bool show)
{
    m_noColorBoxShown = show;
    update();
}

COLORREF CColorPalatteDLG::SetColor(COLORREF color)
{
    const COLORREF previous = m_currentColor;
    m_currentColor = color;
    // Enter picks what the preview box shows until the user previews
    // another; the hex edit shows it too, not what was typed last time.
    Preview(color);
    return previous;
}

void CColorPalatteDLG::PlaceAt(int x, int y)
{
    QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the area is as large as the palette itself.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, kPaletteWidth, kPaletteHeight);
    move(ClampPalettePlacement(QPoint(x, y), size(), area));
    update();
}

QRect CColorPalatteDLG::ColorDialogButtonRect() const
{
    // Built from two corner points, both inside the rectangle: at a width of 300 it spans x 279 to
    // 297, 19 pixels. The no-colour button spans 258 to 276, two pixels to its left.
    return QRect(QPoint(width() - 21, 3), QPoint(width() - 3, 21));
}

QRect CColorPalatteDLG::NoColorButtonRect() const
{
    return QRect(QPoint(width() - 42, 3), QPoint(width() - 24, 21));
}

void CColorPalatteDLG::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorRefToQColor(kPaletteFace));
    Draw3dRect(painter, rect(), kPaletteWhite, kPaletteBlack);
    Draw3dRect(painter, rect().adjusted(1, 1, -1, -1), kPaletteFace, kPaletteShadow);

    Draw3dRect(painter, kPreviewFrame, kPaletteShadow, kPaletteWhite);
    painter.fillRect(kPreviewBox, ColorRefToQColor(m_previewColor));

    DrawButtonFace(painter, ColorDialogButtonRect(), m_dialogButtonRaised);
    DrawColorDialogIcon(painter, ColorDialogButtonRect().topLeft() + QPoint(3, 3));
    if (m_noColorBoxShown)
    {
        DrawButtonFace(painter, NoColorButtonRect(), m_noColorButtonRaised);
        DrawNoColorIcon(painter, NoColorButtonRect().topLeft() + QPoint(4, 4));
    }

    const QColor black = ColorRefToQColor(kPaletteBlack);
    // The grid lines are filled as rectangles one device pixel thick, so they stay thin on scaled
    // displays.
    const qreal px = DevicePixel(painter);
    for (const ColorSwatch& swatch : GetColorSwatches())
    {
        const QRect& r = swatch.rect;
        painter.fillRect(r, ColorRefToQColor(swatch.color));
        painter.fillRect(QRectF(r.left(), r.top(), r.width(), px), black);
        // QRect's right is the last pixel inside the swatch, so the line starts one further on.
        // The added px in its height closes the corner with the bottom line.
        painter.fillRect(QRectF(r.right() + 1, r.top(), px, r.height() + px), black);
        painter.fillRect(QRectF(r.left(), r.bottom() + 1, r.width() + px, px), black);
    }
    // A negative index means no swatch is selected. The white outline comes after the loop so that
    // no neighbouring swatch paints over it.
    if (m_selectedSwatch >= 0)
    {
        painter.setPen(Hairline(Qt::white));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(GetColorSwatches()[static_cast<size_t>(m_selectedSwatch)].rect);
    }
}

// Leaves m_currentColor alone: a preview becomes a pick only through Enter.
void CColorPalatteDLG::Preview(COLORREF color)
{
    m_previewColor = color;
    m_hexEdit->setText(FormatHexColorText(color));
    update();
}

// The index is not checked here and must name an existing swatch.
void CColorPalatteDLG::SelectSwatch(int index)
{
    m_selectedSwatch = index;
    m_currentColor = GetColorSwatches()[static_cast<size_t>(index)].color;
    m_previewColor = m_currentColor;
    update();
}

// For a target not listed here the colour is dropped without a signal.
void CColorPalatteDLG::Deliver(COLORREF color)
{
    switch (m_target)
    {
    case kTargetColorMixer:
    case kTargetTransform:
    case kTargetMovieProperties:
    case kTargetTextProperties:
        emit colorPicked(m_target, color);
        break;
    case kTargetLibrary:
    case kTargetOwner:
        // These picks go to the owner, and to nobody once it is gone.
        if (m_owner)
            emit colorPicked(m_target, color);
        break;
    default:
        break;
    }
}

void CColorPalatteDLG::PickFromColorDialog()
{
    // A pop-up holds the mouse and keyboard, so it has to go before the modal dialog opens. After
    // a cancel it stays hidden and nothing is sent.
    hide();
    COLORREF chosen = 0;
    if (ColorDialog()(m_owner, m_currentColor, chosen))
        Deliver(chosen);
}

void CColorPalatteDLG::PickNoColor()
{
    hide();
    // Just the colour mixer is told; with another target the palette simply closes.
    if (m_target == kTargetColorMixer)
        emit noColorPicked();
}

bool CColorPalatteDLG::ReadScreenPixel(QPoint global, COLORREF& color) const
{
    // Where the platform refuses to hand out screen pixels (Wayland), the
    // grab is empty and the preview keeps its colour.
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        return false;
    // The grab counts from the screen's own corner: for a screen that starts at x = 1920, global x
    // 2000 becomes 80.
    const QPoint local = global - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull() || pixel.width() < 1 || pixel.height() < 1)
        return false;
    color = QColorToColorRef(pixel.pixelColor(0, 0));
    return true;
}

void CColorPalatteDLG::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const bool overDialogButton = ColorDialogButtonRect().contains(point);
    const bool overNoColorButton = m_noColorBoxShown && NoColorButtonRect().contains(point);
    // Each flag should be the opposite of its button being hovered, so a flag equal to the hover
    // state is out of date. On entering a button, raised and hovered are both true; the flag turns
    // false and the button is drawn pressed. Moves that change nothing cause no repaint.
    if (m_dialogButtonRaised == overDialogButton || m_noColorButtonRaised == overNoColorButton)
    {
        m_dialogButtonRaised = !overDialogButton;
        m_noColorButtonRaised = !overNoColorButton;
        update();
    }
    if (overDialogButton || overNoColorButton)
        return;
    if (rect().contains(point))
    {
        for (const ColorSwatch& swatch : GetColorSwatches())
        {
            // A swatch at left 10 with width 9 previews from x = 11 to 18.
            const QRect& r = swatch.rect;
            // Strictly inside: the grid lines preview nothing.
            if (point.x() > r.left() && point.x() < r.left() + r.width() && point.y() > r.top()
                && point.y() < r.top() + r.height())
            {
                Preview(swatch.color);
                return;
            }
        }
        // Inside the palette but on no swatch, the last preview stays.
        return;
    }
    // A pop-up also receives moves outside its own area, which is how the colour under the pointer
    // is taken from the screen.
    COLORREF color = 0;
    if (ReadScreenPixel(event->globalPosition().toPoint(), color))
        Preview(color);
}

void CColorPalatteDLG::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint point = event->position().toPoint();
    const auto& swatches = GetColorSwatches();
    for (int i = 0; i < kSwatchCount; ++i)
    {
        // Unlike hovering, a press counts on the swatch's edge pixels too.
        if (swatches[static_cast<size_t>(i)].rect.contains(point))
        {
            // Sets m_currentColor, which is then delivered, so it must come first.
            SelectSwatch(i);
            hide();
            Deliver(m_currentColor);
            return;
        }
    }
    if (ColorDialogButtonRect().contains(point))
        PickFromColorDialog();
    else if (m_noColorBoxShown && NoColorButtonRect().contains(point))
        PickNoColor();
    else if (!rect().contains(point))
        QWidget::mousePressEvent(event); // outside: the pop-up closes
}

void CColorPalatteDLG::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        hide();
        // Delivers the preview, whether it came from SetColor, hovering, typing or the screen.
        Deliver(m_previewColor);
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CColorPalatteDLG::OnHexEdited(const QString& text)
{
    // Sets the preview directly rather than through Preview, which would rewrite the text while
    // the user is still typing.
    m_previewColor = ParseHexColorText(text);
    update();
}

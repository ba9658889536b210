/*
 * Paints the current movie's bitmaps as a scrolled grid and turns clicks and tooltip requests into
 * list positions. The selected position and a dirty flag live in the mixer: clicks, SelectBitmap
 * and OnBitmapRemoved write the selection, and paintEvent draws it. Thumbnails are cached by list
 * position, so a changed list makes the cache stale until SetDirty runs, either directly or
 * through the mixer's flag at the next paint. Painting and hit testing take their rows and cells
 * from the same helpers, which keeps them in step.
 */
#include "panels/BitmapFillGrid.h"

#include "editing/EditingViews.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/MovieModel.h"
#include "panels/AreaTips.h"
#include "panels/BitmapGridCells.h"
#include "panels/ColorMixerStrings.h"
#include "platform/StringTable.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const CBitmapItem* BitmapAt(int position)
{
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return nullptr;
    return movie->FindBitmap(movie->GetBitmapIdAt(position));
}

int BitmapCount()
{
    const CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->GetBitmapCount() : 0;
}

} // namespace

CBitmapFillGrid::CBitmapFillGrid(CColorMixerBase& mixer, QWidget* parent) : QWidget(parent), m_mixer(mixer)
{
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CBitmapFillGrid::GetColumns() const
{
    return GridColumns(width());
}

void CBitmapFillGrid::SetTopRow(int row)
{
    m_topRow = std::max(row, 1);
    update();
}

void CBitmapFillGrid::SetDirty()
{
    m_thumbnails.clear();
    m_mixer.m_bitmapGridDirty = false;
    update();
}

// Without a movie the position becomes -1, which selects nothing. Unlike a click, this does not
// emit bitmapPicked.
void CBitmapFillGrid::SelectBitmap(int bitmapId)
{
    const CMovieModel* movie = GetCurrentMovie();
    const int position = movie ? movie->GetBitmapIndex(std::abs(bitmapId)) : -1;
    if (position == m_mixer.m_bitmapSelection)
        return;
    m_mixer.m_bitmapSelection = position;
    update();
}

// A removal shifts the positions behind it, so the thumbnails cached under the old positions have
// to go as well.
void CBitmapFillGrid::OnBitmapRemoved(int position)
{
    m_mixer.m_bitmapSelection = SelectionAfterRemoval(m_mixer.m_bitmapSelection, position);
    SetDirty();
}

// A bitmap that is missing or has no image is cached as a null thumbnail, which paintEvent skips.
// The returned reference survives later insertions into the map, but not SetDirty.
const QImage& CBitmapFillGrid::Thumbnail(int position)
{
    auto found = m_thumbnails.find(position);
    if (found != m_thumbnails.end())
        return found->second;
    QImage thumbnail;
    const qreal ratio = devicePixelRatioF();
    if (const CBitmapItem* bitmap = BitmapAt(position); bitmap && !bitmap->GetImage().isNull()) {
        // Scaled in device pixels: at a ratio of 2 the image is 64 x 44 and, once marked with that
        // ratio, still covers 32 x 22 in the painter's units.
        thumbnail = bitmap->GetImage().scaled(QSize(kGridThumbWidth, kGridThumbHeight) * ratio,
                                              Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        thumbnail.setDevicePixelRatio(ratio);
    }
    return m_thumbnails.emplace(position, std::move(thumbnail)).first->second;
}

void CBitmapFillGrid::paintEvent(QPaintEvent*)
{
    // Must come before the first Thumbnail call. SetDirty also lowers the flag, so the repaint it
    // requests does not start another round.
    if (m_mixer.m_bitmapGridDirty)
        SetDirty();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int count = BitmapCount();
    const int columns = GetColumns();
    const CGridRowSpan rows = VisibleGridRows(m_topRow, height());
    // From here on, drawing uses whole-grid coordinates, as the cell helpers return them.
    painter.translate(0, -rows.first * kGridCellHeight);
    const int first = rows.first * columns;
    // With 4 columns, top row 2 and height 50, the rows are 1 to 3, so positions 4 to 15 are
    // drawn, or fewer if the list ends sooner.
    const int end = std::min(count, (rows.last + 1) * columns);
    for (int position = first; position < end; ++position) {
        const QImage& thumbnail = Thumbnail(position);
        if (!thumbnail.isNull())
            painter.drawImage(GridThumbRect(position, columns).topLeft(), thumbnail);
    }
    // Frames: black lines right and below each cell (and left and above on
    // the grid's edges); the selection red, drawn last so that it shows.
    painter.setPen(Qt::black);
    for (int position = first; position < end; ++position) {
        const QRect cell = GridCellRect(position, columns);
        // Cell 0 has its right line at x = 36, which is cell 1's left edge plus 1, so neighbours
        // share a line and only the first column and row need their own left and top lines.
        const int right = cell.left() + kGridCellWidth + 1, bottom = cell.top() + kGridCellHeight + 1;
        painter.drawLine(right, cell.top() + 1, right, bottom);
        painter.drawLine(right, bottom, cell.left() + 1, bottom);
        if (position % columns == 0)
            painter.drawLine(1, cell.top() + 1, 1, bottom);
        if (position < columns)
            painter.drawLine(cell.left() + 1, 1, right, 1);
    }
    const int selected = m_mixer.m_bitmapSelection;
    // Also skips a selection of -1.
    if (selected >= first && selected < end) {
        const QRect cell = GridCellRect(selected, columns);
        painter.setPen(QColor(Qt::red));
        painter.drawRect(cell.left() + 1, cell.top() + 1, kGridCellWidth, kGridCellHeight);
    }
}

void CBitmapFillGrid::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    const int position = GridPositionAt(event->position().toPoint(), m_topRow, GetColumns(), height(), BitmapCount());
    if (position < 0 || position == m_mixer.m_bitmapSelection)
        return;
    // Stored before the signal, so that a directly connected slot already finds the new position
    // in the mixer.
    m_mixer.m_bitmapSelection = position;
    emit bitmapPicked();
    update();
}

QString CBitmapFillGrid::TipAt(QPoint point) const
{
    const int position = GridPositionAt(point, m_topRow, GetColumns(), height(), BitmapCount());
    const CBitmapItem* bitmap = position >= 0 ? BitmapAt(position) : nullptr;
    if (!bitmap)
        return {};
    const QImage& image = bitmap->GetImage();
    return FormatResString(IDS_BITMAP_TIP, bitmap->m_name.GetString(), image.width(), image.height(), image.depth(),
                           bitmap->GetDataSize() / 1024.0)
        .ToQString()
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool CBitmapFillGrid::event(QEvent* event)
{
    // A tooltip event ends here even when no bitmap is under the pointer; other events go on to
    // QWidget.
    return ShowAreaTip(this, event, [this](QPoint point) { return TipAt(point); }) || QWidget::event(event);
}

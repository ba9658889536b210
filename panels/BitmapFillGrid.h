#pragma once

// CBitmapFillGrid: the colour mixer's grid of the current movie's bitmaps as
// 32 x 22 thumbnails in cells of 35 x 25 pixels, scrolled by rows. A click
// picks the bitmap of a bitmap fill; the tooltip names a bitmap with its
// size, depth and data size. The selection is the mixer's (its position in
// the movie's bitmap list); only the visible rows are drawn.

#include <QImage>
#include <QWidget>

#include <map>

class CColorMixerBase;

class CBitmapFillGrid : public QWidget
{
    Q_OBJECT

public:
    explicit CBitmapFillGrid(CColorMixerBase& mixer, QWidget* parent = nullptr);

    int GetColumns() const;
    // The first visible row, from 1 (the scroll position).
    int GetTopRow() const { return m_topRow; }
    void SetTopRow(int row);
    // The thumbnails are made again before the next paint.
    void SetDirty();
    // Selects the bitmap of this id (its sign ignored); repaints when that
    // changed.
    void SelectBitmap(int bitmapId);
    // The bitmap at this position left the movie's list.
    void OnBitmapRemoved(int position);

signals:
    // The user picked another bitmap.
    void bitmapPicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const QImage& Thumbnail(int position);
    QString TipAt(QPoint point) const;

    CColorMixerBase& m_mixer;
    int m_topRow = 1;
    // Thumbnails by position, made as their rows come into view.
    std::map<int, QImage> m_thumbnails;
};

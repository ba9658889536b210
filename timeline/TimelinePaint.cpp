/*
 * Draws the parts of the frame grid with a painter the caller supplies: cells, tween spans,
 * markers, labels, sound waves, ruler, playhead and status band. DrawFrameGrid picks the rows in
 * view and hands those with a layer to a CGridPainter, which walks the layer's linked frames from
 * the first visible one in several passes, later passes drawing over earlier ones. Positions
 * follow from the layout's frame area, cell width and first visible frame. The ruler's band has to
 * be drawn before its numbers, and the playhead draws the numbers again over its own fill.
 */
#include "timeline/TimelinePaint.h"

#include "editing/CommandLayer.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "mordalen/sound/SoundObject.h"
#include "platform/ui/WindowHelpers.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

using namespace TimelineColors;

// The label of a layer's last keyframe has no next keyframe to stop at, so it gets this fixed
// width.
constexpr int kLabelRoomAtEnd = 500;
const char* const kButtonStates[] = {"Up", "Over", "Down", "Hit"};
const int kButtonStateOffsets[] = {15, 10, 10, 12};

// Fills the rectangle from (left, top) up to, not including, (right, bottom).
void Fill(QPainter& painter, int left, int top, int right, int bottom, const QColor& color)
{
    if (right > left && bottom > top)
        painter.fillRect(QRect(left, top, right - left, bottom - top), color);
}

void Line(QPainter& painter, const QColor& color, int x1, int y1, int x2, int y2)
{
    painter.setPen(color);
    painter.drawLine(x1, y1, x2, y2);
}

// The samples a second of a sound's rate code; any other code counts one.
int SamplesPerSecond(int rateCode)
{
    static const int rates[] = {5500, 11000, 22000, 44000};
    return rateCode >= 0 && rateCode < 4 ? rates[rateCode] : 1;
}

// The frames a keyframe's sound lasts at the movie's rate, at least one.
int SoundFrames(const CMovieModel& movie, const CFrameModel& keyframe)
{
    const CFrameSound& frameSound = keyframe.GetSound();
    // A keyframe without a sound, an unknown id and a sound without an instance all end as 0
    // frames, which Sounds skips.
    const CSoundItem* sound = frameSound.IsEmpty() ? nullptr : movie.FindSound(frameSound.m_soundId);
    const CSoundObject* object = sound ? sound->GetInstance() : nullptr;
    if (!object)
        return 0;
    // Part seconds are dropped: 38000 samples at code 1 count as 3 s, or 36 frames at a rate of
    // 12. A sound under a second gives 0 and is raised to one frame. The fallback rate of 1 keeps
    // the divisor from being zero.
    const int seconds = object->m_sampleCount / SamplesPerSecond(object->m_rateCode);
    return std::max(1, static_cast<int>(movie.m_frameRate * seconds));
}

// The frames from a keyframe up to the next keyframe, the keyframe counted;
// -1 when no keyframe follows.
int FramesToNextKey(const CFrameModel& keyframe)
{
    // For keyframes at 5 and 9 the walk returns 4, for the frames 5 to 8.
    int count = 1;
    for (const CFrameModel* f = keyframe.GetNext(); f; f = f->GetNext(), ++count)
        if (f->IsKeyFrame())
            return count;
    // Without a later keyframe the count to the layer's end comes back negated: keyframe 5 in a
    // layer of 10 frames gives -6. LabelWidth looks at the sign alone, while Sounds turns the
    // number back.
    return -count;
}

// Pixel rows of a grid row, both inside it, so a fill of the full height ends at bottom + 1.
struct RowPlace
{
    int top;
    int bottom;
};

// Keeps references to the painter, the movie and the layout's area, so it must not outlive them;
// DrawFrameGrid makes one for a single paint.
class CGridPainter
{
public:
    // m_right is the last column inside the area, which is why fills pass m_right + 1. The cell
    // width is at least 1 so that walks stepping by it always advance.
    CGridPainter(QPainter& painter, const CTimelineLayout& layout, const CMovieModel& movie)
        : m_p(painter), m_movie(movie), m_area(layout.GetFrameArea()),
          m_cw(std::max(1, layout.m_cellWidth)), m_f0(layout.m_firstVisibleFrame),
          m_cells(layout.GetVisibleCells()), m_right(m_area.left + m_area.width - 1)
    {
    }

    void Folder(const RowPlace& row)
    {
        Fill(m_p, m_area.left, row.top, m_right + 1, row.bottom + 1, EveryFifth);
        Line(m_p, GridLine, m_area.left, row.top - 1, m_right, row.top - 1);
        Line(m_p, GridLine, m_area.left, row.bottom, m_right, row.bottom);
    }

    void Layer(const CLayerModel& layer, const RowPlace& row)
    {
        const int n = layer.GetFrameCount();
        // The layer ends left of the view, so the row holds nothing but empty cells.
        if (n < m_f0) {
            TimelinePaint::DrawEmptyCells(m_p, m_f0, m_area.left, row.top, m_right, row.bottom, m_cw);
            return;
        }
        // With 50 cells from frame 1 and a layer of 30 frames, empty cells start at frame 31. With
        // cells of 12 that is x 360, and the black end line is at 359.
        if (n < m_f0 + m_cells - 1) {
            TimelinePaint::DrawEmptyCells(m_p, n + 1, X(n + 1), row.top, m_right, row.bottom, m_cw);
            Line(m_p, Qt::black, X(n + 1) - 1, row.top, X(n + 1) - 1, row.bottom + 1);
        }
        const int edge = std::min(X(n) + m_cw - 1, m_right);
        Fill(m_p, m_area.left, row.top, edge + 1, row.bottom + 1, Qt::white);
        // The topmost row borders on the ruler, whose own base line takes the place of this one.
        if (row.top != m_area.top + CTimelineLayout::RulerBand)
            Line(m_p, Qt::black, m_area.left, row.top - 1, edge + 1, row.top - 1);
        Line(m_p, Qt::black, m_area.left, row.bottom, edge + 1, row.bottom);
        // One walk to the first visible frame, keeping the frame before it.
        const CFrameModel* before = m_f0 > 1 ? layer.GetFrame(m_f0 - 1) : nullptr;
        // Cells needs the frame before the view to tell whether a tween starts right after its
        // keyframe. At first frame 1 there is none.
        const CFrameModel* first = before ? before->GetNext() : layer.GetFrame(m_f0);
        // Has to come first, as its fills would cover the lines, markers and waves of the later
        // passes.
        Cells(first, before, row);
        TweenEnds(first, row);
        Markers(first, row);
        Sounds(layer, first, row);
    }

private:
    // Also holds for frames left of the view: with first frame 10 and cells of 12, frame 5 is at
    // -60 from the area's left.
    int X(int frame) const { return m_area.left + m_cw * (frame - m_f0); }

    // Cell fills, and each tween span as one fill with its arrow or its
    // dotted line.
    void Cells(const CFrameModel* f, const CFrameModel* before, const RowPlace& row)
    {
        int x = m_area.left;
        int cell = 0;
        while (f && cell < m_cells) {
            if (f->m_tweenState == 0 || f->IsKeyFrame()) {
                // Empty frames without a tween stay white. Among the rest, the tween colour needs
                // both a tween and content.
                const bool holds = !f->IsEmpty();
                if (holds || f->m_tweenState != 0)
                    Fill(m_p, x, row.top, x + m_cw, row.bottom, f->m_tweenState != 0 && holds ? TweenContent : Content);
                before = f;
                f = f->GetNext();
                x += m_cw;
                ++cell;
                continue;
            }
            // Right after its keyframe the span's solid line starts in the middle of the first
            // cell. Otherwise, as when the left edge cuts the span, it starts a cell further left
            // and so comes in from the edge.
            const bool afterKey = before && before->IsKeyFrame();
            const int state = f->m_tweenState;
            const int start = x;
            const CFrameModel* last = f;
            // Takes in frames until the tween ends, a keyframe follows or the cells in view run
            // out. A tween over frames 2 to 9 in a view from 1 with cells of 12 covers 12 to 107.
            for (;;) {
                x += m_cw;
                ++cell;
                const CFrameModel* next = last->GetNext();
                if (!next || next->m_tweenState == 0 || next->IsKeyFrame() || cell >= m_cells)
                    break;
                last = next;
            }
            const int right = x - 1;
            Fill(m_p, start, row.top, right + 1, row.bottom, !last->IsEmpty() ? TweenContent : Content);
            const int y = row.top + (CTimelineLayout::RowHeight / 4) * 3;
            const int centre = start + m_cw / 2;
            if (state == 2) {
                // Stops 3 short of the span's end, where the points below build the arrow head.
                Line(m_p, Qt::black, afterKey ? centre : centre - m_cw, y, right - 3, y);
                for (const QPoint& d : {QPoint(-3, 0), QPoint(-4, 1), QPoint(-4, -1), QPoint(-5, 1), QPoint(-5, -1),
                                        QPoint(-5, 2), QPoint(-5, -2)})
                    m_p.drawPoint(right + d.x(), y + d.y());
                if (afterKey)
                    for (const QPoint& d : {QPoint(-1, 1), QPoint(-1, -1), QPoint(-2, 2), QPoint(-2, -2)})
                        m_p.drawPoint(start + d.x(), y + d.y());
            } else {
                m_p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                m_p.drawLine(centre - 2, y, right - 1, y);
            }
            Line(m_p, Qt::black, right, row.top, right, row.bottom);
            // Goes on behind the span, with its last frame as the one before.
            before = last;
            f = last->GetNext();
        }
        // x is now one past the last cell walked, so this closes the content at its right side.
        Line(m_p, Qt::black, x - 1, row.top, x - 1, row.bottom);
    }

    void TweenEnds(const CFrameModel* f, const RowPlace& row)
    {
        for (int x = m_area.left, cell = 0; f && cell < m_cells; f = f->GetNext(), x += m_cw, ++cell) {
            const CFrameModel* next = f->GetNext();
            // Marks where a tween runs out into a frame without one, or where state 1 reaches the
            // layer's end. If frame 9 is the last of a tween and 10 has none, the line is at the
            // right of 9.
            if ((f->m_tweenState == 1 && !next) || (f->m_tweenState != 0 && next && next->m_tweenState == 0))
                Line(m_p, Qt::black, x + m_cw - 1, row.top - 1, x + m_cw - 1, row.bottom);
        }
    }

    void Markers(const CFrameModel* f, const RowPlace& row)
    {
        // Puts the marker in the lower part of the row, under the script letter: a row from 23 to
        // 41 gives 36.
        const int ym = (row.top + 2 * row.bottom) / 3 + 1;
        for (int x = m_area.left; f && x < m_right; f = f->GetNext(), x += m_cw) {
            const int xc = x + m_cw / 2;
            const CFrameModel* next = f->GetNext();
            if (!f->IsKeyFrame()) {
                // A plain frame gets the hollow box only when it is the last before a keyframe or
                // the layer's end.
                if (f->m_tweenState == 0 && (!next || next->IsKeyFrame())) {
                    m_p.setPen(Qt::black);
                    m_p.setBrush(Qt::NoBrush);
                    m_p.drawRect(xc - 3, ym - 6, 5, 10);
                }
                continue;
            }
            // Line leaves the pen black, and the marker's outline and both texts below rely on
            // that.
            Line(m_p, Qt::black, x - 1, row.top, x - 1, row.bottom);
            m_p.setBrush(f->IsEmpty() ? Qt::white : Qt::black);
            m_p.drawRoundedRect(QRect(xc - 3, ym - 3, 5, 5), 1, 1);
            m_p.setBrush(Qt::NoBrush);
            // The walk starts at the first visible frame, so a label vanishes once its keyframe
            // leaves the view. EdgeReach measures labels for that reason.
            if (m_movie.m_showFrameLabels && !f->GetLabel().IsEmpty())
                m_p.drawText(QRect(x + m_cw, row.top, TimelinePaint::LabelWidth(*f, m_cw), row.bottom - row.top),
                             Qt::AlignLeft | Qt::AlignTop, f->GetLabel().ToQString());
            if (!f->GetScript().IsEmpty())
                m_p.drawText(QRect(x, row.top, m_cw, row.bottom - row.top), Qt::AlignHCenter | Qt::AlignTop,
                             QStringLiteral("a"));
        }
    }

    // Waves from the keyframe that owns the first visible frame, which may
    // start left of the area.
    void Sounds(const CLayerModel& layer, const CFrameModel* first, const RowPlace& row)
    {
        const CFrameModel* f = first ? FindLayerKeyFrame(&layer, first) : nullptr;
        if (!f)
            return;
        m_p.setPen(Wave);
        // x may start left of the area, which keeps the wave pattern fixed to its keyframe while
        // the grid scrolls.
        for (int x = X(f->m_number); f && x < m_right; f = f->GetNext(), x += m_cw) {
            if (!f->IsKeyFrame())
                continue;
            int frames = SoundFrames(m_movie, *f);
            if (frames == 0)
                continue;
            const int following = FramesToNextKey(*f);
            // A sound longer than its keyframe's span is cut at the next keyframe or at the
            // layer's end.
            frames = std::min(frames, following > 0 ? following : -following);
            // Draws one cross 4 wide in each 8 columns: 3 frames of 12 cover 36 columns and take
            // five crosses, the last from x + 32 to x + 36.
            for (int xs = x + 4; xs - x - 4 < frames * m_cw; xs += 8) {
                m_p.drawLine(xs - 4, row.top + 6, xs, row.top + 10);
                m_p.drawLine(xs - 4, row.top + 10, xs, row.top + 6);
            }
        }
    }

private:
    QPainter& m_p;
    const CMovieModel& m_movie;
    // Declared before m_right, whose initial value reads it.
    const CAreaRect& m_area;
    const int m_cw;
    const int m_f0;
    const int m_cells;
    const int m_right;
};

} // namespace

namespace TimelinePaint {

int LabelWidth(const CFrameModel& keyframe, int cellWidth)
{
    const int following = FramesToNextKey(keyframe);
    // The label starts in the cell after its keyframe, hence the minus one: keyframes at 5 and 9
    // with cells of 12 leave 36, the cells 6 to 8.
    return following > 0 ? cellWidth * (following - 1) : kLabelRoomAtEnd;
}

QFont TimelineFont()
{
    QFont font(GetDefaultGuiFontName().ToQString());
    font.setPointSizeF(8.5);
    return font;
}

StatusTexts MakeStatusTexts(int currentFrame, double frameRate)
{
    StatusTexts texts;
    texts.frame = QString::number(currentFrame);
    // A rate of 0 has no time to show.
    const double seconds = frameRate > 0 ? currentFrame / frameRate : 0.0;
    texts.time = QString::number(seconds, 'f', 1) + QStringLiteral(" s");
    // Four significant digits keep 29.97 whole and show 12 without decimals. Frame 25 at a rate of
    // 12 reads 2.1 s.
    texts.rate = QString::number(frameRate, 'g', 4) + QStringLiteral("fps");
    return texts;
}

void DrawEmptyCells(QPainter& painter, int first, int left, int top, int right, int bottom, int cellWidth)
{
    Fill(painter, left, top, right + 1, bottom, Qt::white);
    painter.setPen(GridLine);
    for (int x = left, frame = first; x <= right; x += cellWidth, ++frame) {
        // The shade goes by frame number, not by place in the view: starting at frame 8, the third
        // cell is shaded. The fill stops a column short of the next cell, where that cell's line
        // goes.
        if (frame % 5 == 0)
            Fill(painter, x, top, std::min(x + cellWidth - 1, right + 1), bottom, EveryFifth);
        painter.setPen(GridLine);
        painter.drawLine(x - 1, top, x - 1, bottom);
    }
    painter.drawLine(left, bottom, right, bottom);
}

void DrawFrameGrid(QPainter& painter, const CTimelineLayout& layout, const CTimelineModel& timeline,
                   const CMovieModel& movie)
{
    const CAreaRect& a = layout.GetFrameArea();
    const int right = a.left + a.width - 1;
    const int rh = layout.m_rowHeight;
    const std::vector<int>& shown = layout.GetShownRows();
    const auto firstShown = std::lower_bound(shown.begin(), shown.end(), layout.m_firstVisibleRow);
    const int rowsFromTop = static_cast<int>(shown.end() - firstShown);
    // Three rows of 19 under a ruler of 23 end at 80, and the ground below them is filled from
    // there. More rows than fit leave nothing to fill.
    const int below = std::min(a.top + CTimelineLayout::RulerBand + rh * rowsFromTop, a.top + a.height + 2);
    Fill(painter, a.left, below, right + 1, a.top + a.height + 2, BelowRows);
    Line(painter, FrameLine, a.left, a.top + a.height, right, a.top + a.height);

    CGridPainter grid(painter, layout, movie);
    // Limited by the rows that are left, so the loop cannot run past the end of the list.
    const int lines = std::min(rowsFromTop, layout.GetVisibleRowLines());
    for (auto it = firstShown; it != firstShown + lines; ++it) {
        const CLayerModel* layer = timeline.FindLayer(layout.GetRowLayerId(*it));
        int top = 0, bottom = 0;
        if (!layer || !layout.GetRowSpan(*it, &top, &bottom))
            continue;
        if (layer->IsFolder()) {
            grid.Folder(RowPlace{top, bottom});
            continue;
        }
        grid.Layer(*layer, RowPlace{top, bottom});
    }
}

void DrawRuler(QPainter& painter, const CTimelineLayout& layout)
{
    const CAreaRect& a = layout.GetFrameArea();
    const int right = a.left + a.width - 1;
    Fill(painter, a.left, a.top, right + 1, a.top + CTimelineLayout::RulerBand, BandGrey);
    painter.setPen(FrameLine);
    painter.drawLine(a.left, a.top + 22, right, a.top + 22);
    const int cw = std::max(1, layout.m_cellWidth);
    // The ticks stand on the last column of each cell, 11, 23 and so on for cells of 12, in line
    // with the grid lines below.
    for (int x = a.left + cw - 1; x < right; x += cw)
        painter.drawLine(x, a.top + 18, x, a.top + 21);
}

void DrawRulerNumbers(QPainter& painter, const CTimelineLayout& layout, const CTimelineModel& timeline)
{
    const CAreaRect& a = layout.GetFrameArea();
    const int right = a.left + a.width - 1;
    const int cw = std::max(1, layout.m_cellWidth);
    const int f0 = layout.m_firstVisibleFrame;
    painter.setFont(TimelineFont());
    painter.setPen(Qt::black);
    // drawText takes the baseline at this point, so the font's ascent is added to the gap of 5
    // above the text.
    const int baseline = a.top + 5 + QFontMetrics(painter.font()).ascent();
    const bool button = timeline.IsButton();
    if (button) {
        // The names stand over frames 1 to 4 and scroll with them: in a view from 1 with cells of
        // 12, Down is at 2 * 12 + 10 = 34.
        for (int state = 0; state < 4; ++state)
            painter.drawText((state + 1 - f0) * cw + kButtonStateOffsets[state], baseline,
                             QString::fromLatin1(kButtonStates[state]));
    } else if (f0 == 1) {
        // Frame 1 is no multiple of five, so the loop below would leave it out.
        painter.drawText(a.left / 5, baseline, QStringLiteral("1"));
    }
    // Stops 16 short of the right side, so that a number does not start where it would be cut off.
    for (int f = f0, x = a.left; x + cw - 1 < right - 16; ++f, x += cw)
        if (f % 5 == 0)
            painter.drawText(button ? x + 19 : x, baseline, QString::number(f));
}

void DrawPlayhead(QPainter& painter, const CTimelineLayout& layout, const CTimelineModel& timeline)
{
    const int current = timeline.GetCurrentFrame();
    if (current <= 0)
        return;
    const CAreaRect& a = layout.GetFrameArea();
    const int cw = std::max(1, layout.m_cellWidth);
    // There is no test for a frame outside the view; DrawOverlays sets the clip that keeps it out
    // of the strips.
    const int x = cw * (current - layout.m_firstVisibleFrame) + a.left - 1;
    Fill(painter, x, a.top + 3, x + cw, a.top + 21, PlayheadFill);
    painter.setPen(PlayheadLine);
    painter.setBrush(Qt::NoBrush);
    // The one pixel pen reaches a pixel past width and height, so cw - 1 and 17 put the border on
    // the outermost pixels of the fill.
    painter.drawRect(x, a.top + 3, cw - 1, 17);
    painter.drawLine(x + cw / 2, a.top + CTimelineLayout::RulerBand, x + cw / 2, a.top + a.height);
    // The fill has covered the number under it, so the numbers are drawn again on top.
    DrawRulerNumbers(painter, layout, timeline);
}

void DrawStatusBand(QPainter& painter, const QRect& client, int currentFrame, double frameRate)
{
    // QRect::bottom is the last row inside the rectangle, and Fill wants the one after it.
    const int bottom = client.bottom() + 1;
    const int top = bottom - StatusHeight;
    Fill(painter, client.left() + StatusLeft, top, client.left() + StatusRight, bottom, Background);
    painter.setPen(StatusLine);
    painter.drawLine(client.left() + StatusLeft, top, client.left() + StatusRight, top);
    const StatusTexts texts = MakeStatusTexts(currentFrame, frameRate);
    // Left and right of the frame, time and rate boxes, counted from the client's left side, in
    // the order of the strings below.
    const int boxes[3][2] = {{90, 130}, {135, 190}, {195, 265}};
    const QString* strings[3] = {&texts.frame, &texts.time, &texts.rate};
    painter.setFont(TimelineFont());
    for (int i = 0; i < 3; ++i) {
        const QRect box(client.left() + boxes[i][0], top + 1, boxes[i][1] - boxes[i][0], StatusHeight - 2);
        painter.fillRect(box, StatusBox);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, *strings[i]);
        painter.setPen(StatusLine);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

} // namespace TimelinePaint

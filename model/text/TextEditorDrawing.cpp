// Drawing an edited text on the view's client image: the box with its
// resize handle, the glyphs, and the caret and selection highlight, which
// are drawn by exclusive-or so that drawing them again removes them.

#include "model/document/CurrentMovie.h"
#include "model/text/TextEditor.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Radius in client pixels, so the drawn handle keeps its size at any zoom. HitTestBox measures its
// own reach in text-local units instead.
constexpr int kHandleRadius = 3;

// A 64-bit FNV-1a hash over the bytes of the values added.
struct CLineKey
{
    uint64_t value = 1469598103934665603ull;

    // Hashes the raw bytes of each value in the order given. A pointer counts by its address, not
    // by what it points to, so text must first be turned into a number, as DrawLine does with the
    // font name.
    template <class... T>
    void Add(const T&... values)
    {
        (AddBytes(&values, sizeof(values)), ...);
    }
    void AddBytes(const void* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            value = (value ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    }
};
constexpr int kCaretWidth = 2;

// A COLORREF keeps red in its lowest byte, so 0x0000FF becomes (255, 0, 0) and not blue.
QColor ToQColor(COLORREF color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace

QPainterPath CTextEditor::GlyphScreenPath(const CTextGlyph& glyph) const
{
    const size_t n = glyph.m_cubicPoints.size();
    const bool half = glyph.m_charPosition != CTextGlyph::Normal;
    std::vector<double> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        const CPointD& p = glyph.m_cubicPoints[i];
        // Superscript and subscript outlines are halved about the glyph's own origin before they
        // are placed: with m_x 40 and offset 2, a point at 10 lands at 47 instead of 52.
        xs[i] = glyph.m_x + glyph.m_offsetX + (half ? p.x / 2 : p.x);
        ys[i] = glyph.m_y + glyph.m_offsetY + (half ? p.y / 2 : p.y);
    }
    LocalToScreen(xs.data(), ys.data(), int(n));
    std::vector<CPointD> points(n);
    for (size_t i = 0; i < n; ++i)
        points[i] = CPointD(xs[i], ys[i]);
    return glyph.BuildOutlinePath(points);
}

// Paints one line through a picture kept per line index. The outlines are mapped and filled again
// when the key differs from the stored one; otherwise the kept image is simply copied to the
// surface.
void CTextEditor::DrawLine(QPainter& dc, size_t index, const CTextLine& line)
{
    // Everything the line's picture depends on: the placement, the clip and
    // each glyph's outline, place and colour.
    CLineKey key;
    // The scroll offsets are left out because LocalToScreen does not use them. Any new value that
    // changes how a line looks has to join the key, or the old picture stays on show.
    key.Add(m_scaleX, m_scaleY, m_transformed, m_m0, m_m1, m_m2, m_m3, m_translateX, m_translateY, m_originX,
            m_originY, m_zoom, m_margin, m_clipLeft, m_clipTop, m_clipRight, m_clipBottom);
    const CTextGlyph* g = line.first;
    for (int i = 0; i < line.glyphCount && g; ++i, g = g->GetNext())
        if (!g->IsParagraphBreak() && !g->IsSpace())
            key.Add(g, g->m_x, g->m_y, g->m_offsetX, g->m_offsetY, g->m_size, g->GetDrawnColor(), g->m_charPosition,
                    g->m_weight, g->m_italic, g->m_character[0], g->m_character[1], g->GetCubicCount(),
                    qHash(QByteArray(g->GetFontName())));
    if (index >= m_lineImages.size())
        m_lineImages.resize(index + 1);
    // Taken after the resize, which may move the slots in memory.
    LineImage& cached = m_lineImages[index];
    if (!cached.valid || cached.key != key.value) {
        std::vector<std::pair<QPainterPath, QColor>> paths;
        QRectF bounds;
        g = line.first;
        for (int i = 0; i < line.glyphCount && g; ++i, g = g->GetNext()) {
            if (g->IsParagraphBreak() || g->IsSpace() || g->GetCubicCount() == 0)
                continue;
            paths.emplace_back(GlyphScreenPath(*g), ToQColor(g->GetDrawnColor()));
            bounds |= paths.back().first.boundingRect();
        }
        // The bounds are rounded outwards and widened by a pixel to leave room for antialiased
        // edges. The clip's right and bottom are exclusive while this QRect constructor takes
        // inclusive corners, hence the -1: a clip from 0 to 200 ends at pixel 199.
        const QRect area = bounds.toAlignedRect().adjusted(-1, -1, 1, 1)
            & QRect(QPoint(m_clipLeft, m_clipTop), QPoint(m_clipRight - 1, m_clipBottom - 1));
        // A line with nothing visible keeps this null image together with a valid key, so the next
        // drawing neither rebuilds nor paints it.
        cached.image = QImage();
        if (!paths.empty() && !area.isEmpty()) {
            cached.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
            cached.image.fill(Qt::transparent);
            QPainter picture(&cached.image);
            picture.setRenderHint(QPainter::Antialiasing, true);
            // The paths are in client pixels; this moves the area's top-left to the image's
            // origin, and cached.at puts it back when the image is drawn.
            picture.translate(-area.topLeft());
            for (const auto& [path, color] : paths)
                picture.fillPath(path, color);
        }
        cached.at = area.topLeft();
        cached.key = key.value;
        cached.valid = true;
    }
    if (!cached.image.isNull())
        dc.drawImage(cached.at, cached.image);
}

// The order of the corners matters: Draw puts the resize handle on box[2], the bottom-right one.
QPolygon CTextEditor::ScreenBox() const
{
    double x[4] = {double(m_boxLeft), double(m_boxRight), double(m_boxRight), double(m_boxLeft)};
    double y[4] = {double(m_boxTop), double(m_boxTop), double(m_boxBottom), double(m_boxBottom)};
    LocalToScreen(x, y, 4);
    QPolygon box;
    for (int i = 0; i < 4; ++i)
        box << QPoint(int(std::trunc(x[i])), int(std::trunc(y[i])));
    return box;
}

// Needs an up-to-date layout, since it walks m_lineStarts. The caret's place is recomputed at the
// end, but its line is not drawn; that takes a DrawCaret call afterwards.
void CTextEditor::Draw()
{
    // Comes first because LocalToScreen maps the box, glyphs and highlight with these members.
    GetCurrentViewport(&m_scrollX, &m_scrollY, &m_originX, &m_originY, &m_zoom, &m_margin);
    if (m_surface && !m_surface->isNull()) {
        QPainter dc(m_surface);
        dc.setClipRect(m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop);
        const QPolygon box = ScreenBox();
        dc.setPen(QPen(Qt::black, 1));
        dc.setBrush(ToQColor(m_highlightColor));
        dc.drawPolygon(box);
        dc.setBrush(Qt::NoBrush);
        dc.drawEllipse(box[2], kHandleRadius, kHandleRadius);
        for (size_t i = 0; i < m_lineStarts.size(); ++i)
            if (m_lineStarts[i].line->kind == CTextLine::Text)
                DrawLine(dc, i, *m_lineStarts[i].line);
        // Drops the pictures of lines that went away when the text became shorter.
        m_lineImages.resize(m_lineStarts.size());
    }
    // The box covered the caret and any earlier highlight.
    m_caretShown = false;
    m_highlightShown = false;
    // With the flag already cleared this call skips its own erase step, which would otherwise xor
    // the old highlight onto a picture that no longer shows it.
    DrawSelectionHighlight(false);
    UpdateCaretPos();
}

void CTextEditor::DrawSelectionHighlight(bool erase)
{
    if (erase && !m_highlightShown)
        return;
    // A highlight drawn again first takes the one on show away.
    if (!erase && m_highlightShown)
        DrawSelectionHighlight(true);
    if (!erase) {
        // Emptied before the early returns, so an empty selection leaves no old shapes behind.
        m_highlightRects.clear();
        m_highlightPolygon.clear();
        int from = ToOffset(m_selStart);
        int to = ToOffset(m_selEnd);
        if (from == to)
            return;
        if (from > to)
            std::swap(from, to);
        // Per line: the selected run's left and right edge and the line's
        // top and bottom, in text-local units.
        struct Run
        {
            double left, right;
            int top, bottom;
        };
        std::vector<Run> runs;
        for (int i = 0; i < int(m_lineStarts.size()); ++i) {
            const LineStart& start = m_lineStarts[size_t(i)];
            if (start.line->kind != CTextLine::Text)
                continue;
            // Clips the selection to this line, as glyph indices with last inclusive. For a line
            // of 5 glyphs at offset 10, a selection from 12 to 20 gives 2 to 4; one from 0 to 10
            // gives 0 to -1 and the line is skipped.
            const int first = std::max(from, start.offset) - start.offset;
            const int last = std::min(to, start.offset + start.line->glyphCount) - start.offset - 1;
            if (first > last)
                continue;
            const CTextGlyph* g = start.line->first;
            for (int k = 0; k < first; ++k)
                g = g->GetNext();
            Run run{m_boxLeft + g->m_x, 0, LineTop(i), 0};
            for (int k = first; k < last; ++k)
                g = g->GetNext();
            run.right = m_boxLeft + g->m_x + GlyphLayoutAdvance(*g);
            // The same truncated pitch that LineTop adds up, so the bottom of one run meets the
            // top of the next line.
            run.bottom = run.top + int(std::trunc(start.line->lineSpacing + start.line->height));
            runs.push_back(run);
        }
        if (runs.empty())
            return;
        auto toScreen = [this](double x, double y) {
            LocalToScreen(&x, &y, 1);
            return QPoint(int(std::trunc(x)), int(std::trunc(y)));
        };
        if (std::abs(m_selStart.line - m_selEnd.line) < 2) {
            for (const Run& run : runs)
                m_highlightRects.push_back(
                    QRect(toScreen(run.left, run.top), toScreen(run.right, run.bottom)).normalized());
        } else {
            // Down the left edges of the runs, back up the right edges.
            for (const Run& run : runs)
                m_highlightPolygon << toScreen(run.left, run.top) << toScreen(run.left, run.bottom);
            // Going backwards here lets the polygon close around the runs without crossing itself.
            for (auto run = runs.rbegin(); run != runs.rend(); ++run)
                m_highlightPolygon << toScreen(run->right, run->bottom) << toScreen(run->right, run->top);
        }
    }
    if (m_surface && !m_surface->isNull()) {
        QPainter dc(m_surface);
        dc.setClipRect(m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop);
        // Exclusive-or cancels out only when the same pixels get the same colour twice. The
        // highlight colour must therefore not change between drawing and erasing, and antialiasing
        // has to stay off.
        dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        dc.setPen(Qt::NoPen);
        dc.setBrush(ToQColor(m_highlightColor));
        for (const QRect& rect : m_highlightRects)
            dc.drawRect(rect);
        if (!m_highlightPolygon.isEmpty())
            dc.drawPolygon(m_highlightPolygon);
    }
    m_highlightShown = !erase;
}

void CTextEditor::EraseHighlight()
{
    DrawSelectionHighlight(true);
}

// Without erase this is a toggle: called while the caret is on show, it draws the same line again
// and so removes it. With erase it can only remove.
void CTextEditor::DrawCaret(bool erase)
{
    if (erase && !m_caretShown)
        return;
    // An erase draws the line where it was shown, wherever the caret is now.
    if (!m_caretShown)
        UpdateCaretScreenPos();
    if (m_surface && !m_surface->isNull()) {
        QPainter dc(m_surface);
        dc.setClipRect(m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop);
        dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        dc.setPen(QPen(ToQColor(m_highlightColor), kCaretWidth, Qt::SolidLine, Qt::FlatCap));
        dc.drawLine(m_caretScreen[0], m_caretScreen[1]);
    }
    m_caretShown = !m_caretShown;
}

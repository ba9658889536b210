// Drawing an edited text on the view's client image: the box with its
// resize handle, the glyphs, and the caret and selection highlight, which
// are drawn by exclusive-or so that drawing them again removes them.

#include "model/document/CurrentMovie.h"
#include "model/text/TextEditor.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kHandleRadius = 3;
constexpr int kCaretWidth = 2;

QColor ToQColor(COLORREF color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace

void CTextEditor::DrawGlyph(QPainter& dc, const CTextGlyph& glyph) const
{
    const size_t n = glyph.m_cubicPoints.size();
    if (n == 0)
        return;
    const bool half = glyph.m_charPosition != CTextGlyph::Normal;
    std::vector<double> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
        const CPointD& p = glyph.m_cubicPoints[i];
        xs[i] = glyph.m_x + glyph.m_offsetX + (half ? p.x / 2 : p.x);
        ys[i] = glyph.m_y + glyph.m_offsetY + (half ? p.y / 2 : p.y);
    }
    LocalToScreen(xs.data(), ys.data(), int(n));
    std::vector<CPointD> points(n);
    for (size_t i = 0; i < n; ++i)
        points[i] = CPointD(xs[i], ys[i]);
    dc.fillPath(glyph.BuildOutlinePath(points), ToQColor(glyph.GetDrawnColor()));
}

void CTextEditor::Draw()
{
    GetCurrentViewport(&m_scrollX, &m_scrollY, &m_originX, &m_originY, &m_zoom, &m_margin);
    if (m_surface && !m_surface->isNull()) {
        QPainter dc(m_surface);
        dc.setClipRect(m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop);
        double x[4] = {double(m_boxLeft), double(m_boxRight), double(m_boxRight), double(m_boxLeft)};
        double y[4] = {double(m_boxTop), double(m_boxTop), double(m_boxBottom), double(m_boxBottom)};
        LocalToScreen(x, y, 4);
        QPolygon box;
        for (int i = 0; i < 4; ++i)
            box << QPoint(int(std::trunc(x[i])), int(std::trunc(y[i])));
        dc.setPen(QPen(Qt::black, 1));
        dc.setBrush(ToQColor(m_highlightColor));
        dc.drawPolygon(box);
        dc.setBrush(Qt::NoBrush);
        dc.drawEllipse(box[2], kHandleRadius, kHandleRadius);
        // Glyphs share one painter state: smooth edges, no outline stroke.
        dc.setRenderHint(QPainter::Antialiasing, true);
        for (const LineStart& start : m_lineStarts) {
            if (start.line->kind != CTextLine::Text)
                continue;
            const CTextGlyph* g = start.line->first;
            for (int i = 0; i < start.line->glyphCount && g; ++i, g = g->GetNext())
                if (!g->IsParagraphBreak() && !g->IsSpace())
                    DrawGlyph(dc, *g);
        }
    }
    // The box covered the caret and any earlier highlight.
    m_caretShown = false;
    m_highlightShown = false;
    DrawSelectionHighlight(false);
    UpdateCaretPos();
}

void CTextEditor::DrawSelectionHighlight(bool erase)
{
    if (erase && !m_highlightShown)
        return;
    if (!erase) {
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
            for (auto run = runs.rbegin(); run != runs.rend(); ++run)
                m_highlightPolygon << toScreen(run->right, run->bottom) << toScreen(run->right, run->top);
        }
    }
    if (m_surface && !m_surface->isNull()) {
        QPainter dc(m_surface);
        dc.setClipRect(m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop);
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

#include "panels/ColorField.h"

#include "panels/PanelStrings.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr QRgb kMarkerColor = 0xFFDCDCDC;
// Each arm runs from 2 to 6 pixels away from the marker's point.
constexpr int kArmStart = 2;
constexpr int kArmEnd = 7;

} // namespace

CColorField::CColorField(QWidget* parent) : QWidget(parent)
{
    resize(m_pictureSize);
}

void CColorField::ResizeBuffer(const COLORREF* picture)
{
    m_pictureSize = size();
    m_picture = picture;
    m_surface = QImage(m_pictureSize, QImage::Format_RGB32);
    if (m_surface.isNull() && !m_pictureSize.isEmpty())
    {
        MessageBoxRequest request;
        request.text = LoadResString(IDS_NOT_ENOUGH_MEMORY);
        request.caption = LoadResString(IDS_ERROR_CAPTION);
        request.type = MB_OK | MB_ICONSTOP;
        request.hasOwner = true;
        ShowMessageBox(request);
        return;
    }
    Compose();
}

void CColorField::PlotMarkerPixel(int x, int y, bool exclusiveOr)
{
    if (x < 0 || y < 0 || x >= m_pictureSize.width() || y >= m_pictureSize.height() || x >= m_surface.width()
        || y >= m_surface.height())
        return;
    QRgb* line = reinterpret_cast<QRgb*>(m_surface.scanLine(y));
    line[x] = exclusiveOr ? (line[x] ^ (kMarkerColor & 0x00FFFFFF)) : kMarkerColor;
}

void CColorField::DrawMarker(int x, int y, bool exclusiveOr)
{
    const int w = m_pictureSize.width();
    const int h = m_pictureSize.height();
    // The arms' second lines sit beside them, on the other side when that
    // side is off the picture.
    const int besideRow = y - 1 >= 0 ? y - 1 : y + 1;
    const int besideColumn = x - 1 >= 0 ? x - 1 : x + 1;
    for (int step = kArmStart; step < kArmEnd; ++step)
    {
        for (int side : {-1, 1})
        {
            // The horizontal arm along row y, then the vertical one along
            // column x: "along" runs with the arm, "across" beside it.
            for (const bool horizontal : {true, false})
            {
                const int along = horizontal ? x : y;
                const int alongSize = horizontal ? w : h;
                const int beside = horizontal ? besideRow : besideColumn;
                const int besideSize = horizontal ? h : w;
                const int arm = along + side * step;
                const bool startsInside = side < 0 ? along - kArmStart >= 0 : along + kArmStart < alongSize;
                if (!startsInside || arm < 0 || arm >= alongSize)
                    continue;
                PlotMarkerPixel(horizontal ? arm : x, horizontal ? y : arm, exclusiveOr);
                if (beside < besideSize)
                    PlotMarkerPixel(horizontal ? arm : beside, horizontal ? beside : arm, exclusiveOr);
            }
        }
    }
}

void CColorField::Compose()
{
    if (m_surface.size() != size())
        m_surface = QImage(size(), QImage::Format_RGB32);
    if (m_surface.isNull())
        return;
    m_surface.fill(Qt::white);
    if (m_picture)
    {
        const int w = std::min(m_pictureSize.width(), m_surface.width());
        const int h = std::min(m_pictureSize.height(), m_surface.height());
        for (int column = 0; column < w; ++column)
            for (int row = 0; row < h; ++row)
            {
                const COLORREF c = m_picture[column * m_pictureSize.height() + row];
                m_surface.setPixel(column, row, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
    }
    DrawMarker(m_marker.x(), m_marker.y(), false);
}

const QImage& CColorField::GetSurface()
{
    if (m_surface.isNull() || (!m_dragging && m_surface.size() != size()))
        Compose();
    return m_surface;
}

void CColorField::paintEvent(QPaintEvent*)
{
    // Outside a drag the surface is drawn afresh from the picture, so that an
    // owner's change of picture or marker shows with the next repaint.
    if (!m_dragging)
        Compose();
    QPainter(this).drawImage(0, 0, m_surface);
}

void CColorField::BeginMarkerDrag(int x, int y)
{
    GetSurface();
    m_dragging = true;
    m_dragPrevious = m_dragCurrent = QPoint(x, y);
    DrawMarker(x, y, true);
    update();
}

void CColorField::MoveMarker(int x, int y)
{
    m_dragPrevious = m_dragCurrent;
    m_dragCurrent = QPoint(x, y);
}

void CColorField::DrawDragMarker()
{
    if (!m_dragging)
        return;
    DrawMarker(m_dragPrevious.x(), m_dragPrevious.y(), true);
    DrawMarker(m_dragCurrent.x(), m_dragCurrent.y(), true);
    update();
}

void CColorField::EndMarkerDrag(int x, int y)
{
    if (m_dragging)
        DrawMarker(m_dragCurrent.x(), m_dragCurrent.y(), true);
    m_dragging = false;
    m_marker = QPoint(x, y);
    Compose();
    repaint();
}

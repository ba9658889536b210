// The colour mixer's mouse: the hue strip, the saturation-value square, the
// gradient bar with its stop markers, the wells and the palette they open.

#include "panels/ColorMixer.h"

#include "model/movie/FillStyle.h"
#include "panels/AreaTips.h"
#include "panels/ColorField.h"
#include "panels/ColorMixerLayout.h"
#include "panels/ColorMixerStrings.h"
#include "panels/ColorPalatteDLG.h"
#include "panels/FillPreviewCtrl.h"
#include "panels/HuePictures.h"
#include "panels/NumberEdit.h"
#include "platform/StringTable.h"

#include <QMouseEvent>

namespace {

using namespace MixerLayout;

// QRect's right and bottom are its last pixels, so the result lies on a pixel of the square even
// when a drag has left it.
QPoint ClampToSquare(QPoint point)
{
    return {std::clamp(point.x(), kSquare.left(), kSquare.right()),
            std::clamp(point.y(), kSquare.top(), kSquare.bottom())};
}

// Rows count from the top of the strip: y = 100 is row 0, and so is any point above it; points
// below the strip give the last row.
int HueRowAt(int y)
{
    return std::clamp(y - kHueTop, 0, kHueCount - 1);
}

} // namespace

// Reads the alpha stored for the edited well. The value on show is m_alpha, which SwitchWell
// writes back to its well before it changes over.
int CShape::ActiveAlpha() const
{
    return m_editsLine ? m_lineAlpha : m_fillAlpha;
}

// Changes the edited well and the preview but sends no style out; callers that want the change
// applied call ApplyStyle afterwards.
void CShape::SetActiveColor(COLORREF color)
{
    (m_editsLine ? m_lineColor : m_fillColor) = color;
    m_bigPreview->SetColor(color);
}

// Reads m_fillColor, so SetActiveColor has to come first. The stops are passed on even if none
// took the colour.
void CShape::SelectedStopTakesColor()
{
    // Only the fill's gradient takes colours picked for it.
    if (CMixerStop* stop = m_stops.GetSelectedStop(); stop && !m_editsLine)
        stop->color = m_fillColor;
    PassStops();
}

// The way from a colour to the hue row and marker, the reverse of TakeColorAtMarker. It reads
// m_red, m_green and m_blue rather than the well's colour, so these must hold the wanted colour;
// the callers in this file show the colour first.
void CShape::LocateColorInField()
{
    const COLORREF wanted = RGB(static_cast<uint8_t>(m_red), static_cast<uint8_t>(m_green),
                                static_cast<uint8_t>(m_blue));
    const CHueLocation found = m_hues->LocateColor(wanted);
    m_hueRow = found.hue;
    m_field->SetPicture(m_hues->GetPicture(m_hueRow));
    m_field->SetMarker(found.column, found.row);
    // The location found counts from the picture's corner, m_marker from the pane's.
    m_marker = kSquare.topLeft() + QPoint(found.column, found.row);
    // The colour typed, not the nearest pixel.
    SetActiveColor(wanted);
    ShowColorValues(wanted);
    SelectedStopTakesColor();
    m_field->update();
    update();
}

// The marker stays where it is and the colour under it changes. m_hueRow has to be set first, as
// TakeColorAtMarker reads the pixel from that row's picture.
void CShape::SetHueRow(int row)
{
    m_hueRow = row;
    m_field->SetPicture(m_hues->GetPicture(row));
    TakeColorAtMarker();
    m_field->update();
}

// Makes the pixel under the marker the edited well's colour and the selected stop's. The marker is
// clamped and turned into picture coordinates: (8, 100) in the pane is pixel (0, 0).
void CShape::TakeColorAtMarker()
{
    m_marker = ClampToSquare(m_marker);
    const COLORREF color = m_hues->GetPixel(m_hueRow, m_marker.x() - kSquare.left(), m_marker.y() - kSquare.top());
    SetActiveColor(color);
    ShowColorValues(color);
    SelectedStopTakesColor();
    update();
}

void CShape::SwitchWell(bool toLine)
{
    if (toLine == m_editsLine)
        return;
    (m_editsLine ? m_lineAlpha : m_fillAlpha) = m_alpha;
    // The alpha on show was stored just above, while m_editsLine still named the old well; after
    // the flip it would overwrite the new well's alpha. The calls below need the new value, since
    // ActiveAlpha goes by it.
    m_editsLine = toLine;
    m_bigPreview->SetMode(toLine ? kPreviewSolid : m_fillType);
    UpdateControlStates();
    ShowColorValues(GetCurrentColor());
    SetAlphaValue(ActiveAlpha());
    LocateColorInField();
}

// ---- presses -----------------------------------------------------------------

void CShape::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // The first part that takes the press ends the search, and a hidden part is not asked. The
    // wells come last.
    if ((m_showHue && PressHueStrip(point)) || (m_showSquare && PressSquare(point)) ||
        (m_showBar && PressBar(point)))
        return;
    PressWells(point);
}

bool CShape::PressHueStrip(QPoint point)
{
    const bool onStrip = HitsInclusive(QRect(kHueLeft, kHueTop, kHueWidth, kHueCount), point);
    const int column = point.x() - kHuePointerLeft;
    // The pointer is hit as a triangle that widens to the right: at column 3 it reaches three rows
    // up and down. It takes presses up to column 6, two columns beyond what is drawn.
    const bool onPointer = column >= 0 && column <= 6 && std::abs(point.y() - (kHueTop + m_hueRow)) <= column;
    if (!onStrip && !onPointer)
        return false;
    m_drag = Drag::Hue;
    // A press on the strip jumps to that row at once; one on the pointer keeps the hue and merely
    // starts the drag.
    if (onStrip)
        SetHueRow(HueRowAt(point.y()));
    return true;
}

bool CShape::PressSquare(QPoint point)
{
    if (!kSquare.contains(point))
        return false;
    m_drag = Drag::Square;
    // The marker must be in place before the colour is read from under it. The style goes out with
    // the drag's moves and its release.
    m_marker = point;
    TakeColorAtMarker();
    m_field->BeginMarkerDrag(point.x() - kSquare.left(), point.y() - kSquare.top());
    return true;
}

bool CShape::PressBar(QPoint point)
{
    if (IsOnBar(point)) {
        // The new stop takes the colour the bar shows there.
        const CColorRamp& ramp = m_bar->GetLinearRamp();
        // The bar has one ramp entry per pixel, so ten pixels from its left edge is entry 10. The
        // inner max keeps the upper bound from falling below the lower one when the ramp is empty;
        // the fill colour is used then.
        const int entry = std::clamp(point.x() - kBarLeft, 0, std::max(ramp.Count() - 1, 0));
        const COLORREF color = ramp.Count() > 0 ? ramp.colors[entry] : m_fillColor;
        if (m_stops.Add(BarRatioAt(point.x()), color, m_alpha)) {
            // The edits show the new stop, which is the selected one now.
            ShowColorValues(color);
            PassStops();
            update();
            // Adding a stop starts no drag, so the release will not send the style and it has to
            // go out here.
            ApplyStyle();
        }
        return true;
    }
    const int hit = m_stops.HitMarker(point);
    if (hit < 0)
        return false;
    m_stops.Select(hit);
    // A copy, because LocateColorInField below writes to the selected stop through
    // SelectedStopTakesColor.
    const CMixerStop stop = m_stops.GetStops()[hit];
    SetAlphaValue(stop.alpha);
    ShowColorValues(stop.color);
    LocateColorInField();
    m_drag = Drag::Stop;
    // The drag holds the stop by its id, so it does not depend on the stop's place in the list.
    m_dragStopId = stop.id;
    return true;
}

bool CShape::PressWells(QPoint point)
{
    const bool stroke = HitsInclusive(kStrokeWell, point);
    if (!stroke && !HitsInclusive(kFillWell, point))
        return false;
    // The switch comes before the palette opens, because OpenPalette takes its position from the
    // edited well.
    SwitchWell(stroke);
    const bool onSwatch = HitsInclusive(SwatchOf(stroke ? kStrokeWell : kFillWell), point);
    if (onSwatch || m_fillType == CFillStyle::Bitmap)
        OpenPalette();
    ShowColorValues(GetCurrentColor());
    SetAlphaValue(ActiveAlpha());
    LocateColorInField();
    return true;
}

// ---- drags -------------------------------------------------------------------

void CShape::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (m_drag == Drag::None)
        return;
    const QPoint point = event->position().toPoint();
    // True for each style sent during the drag and cleared before the one sent on release, so that
    // ApplyStyle can tell them apart.
    m_dragging = true;
    switch (m_drag) {
    case Drag::Stop:
        m_stops.MoveStop(m_dragStopId, BarRatioAt(point.x()));
        PassStops();
        update();
        break;
    case Drag::Hue:
        SetHueRow(HueRowAt(point.y()));
        break;
    case Drag::Square:
        // Clamped here already because the field is given the position before TakeColorAtMarker
        // does its own clamping.
        m_marker = ClampToSquare(point);
        m_field->MoveMarker(m_marker.x() - kSquare.left(), m_marker.y() - kSquare.top());
        m_field->DrawDragMarker();
        TakeColorAtMarker();
        break;
    case Drag::None:
        break;
    }
    ApplyStyle();
}

void CShape::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        if (m_showBar)
            RemoveStopAt(point);
        return;
    }
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    if (m_drag == Drag::Square)
        m_field->EndMarkerDrag(m_marker.x() - kSquare.left(), m_marker.y() - kSquare.top());
    // The drag's kind is cleared after the field has closed its marker drag, since the test above
    // still needs it.
    m_drag = Drag::None;
    m_dragging = false;
    // The drag's one step.
    ApplyStyle();
    SyncSliders();
}

// When no marker is hit or the removal is refused, nothing is redrawn or sent.
void CShape::RemoveStopAt(QPoint point)
{
    const int hit = m_stops.HitMarker(point);
    if (hit < 0 || !m_stops.Remove(hit))
        return;
    PassStops();
    update();
    ApplyStyle();
}

// ---- tips ----------------------------------------------------------------------

QString CShape::TipAt(QPoint point) const
{
    UINT tip = 0;
    if (HitsInclusive(kStrokeWell, point))
        tip = IDS_TIP_LINE_COLOR;
    else if (HitsInclusive(kFillWell, point))
        tip = IDS_TIP_FILL_COLOR;
    else if (m_showHue && HitsInclusive(QRect(kHueLeft, kHueTop, kHueWidth, kHueCount), point))
        tip = IDS_TIP_HUE;
    else if (m_showSquare && kSquare.contains(point))
        tip = IDS_TIP_SATURATION_VALUE;
    else if (m_showBar && IsOnBar(point))
        tip = IDS_TIP_GRADIENT_BAR;
    // Outside every area the id stays 0 and the text is empty.
    return tip ? LoadResString(tip).ToQString() : QString();
}

bool CShape::event(QEvent* event)
{
    return ShowAreaTip(this, event, [this](QPoint point) { return TipAt(point); }) || QWidget::event(event);
}

// ---- the palette -------------------------------------------------------------

void CShape::OpenPalette()
{
    CColorPalatteDLG* palette = CColorPalatteDLG::GetShared();
    // The palette is shared and this runs at each opening; without the unique connection a pick
    // would arrive once for every time it was opened.
    connect(palette, &CColorPalatteDLG::colorPicked, this, &CShape::OnPaletteColor, Qt::UniqueConnection);
    connect(palette, &CColorPalatteDLG::noColorPicked, this, &CShape::OnNoColor, Qt::UniqueConnection);
    palette->SetTarget(CColorPalatteDLG::kTargetColorMixer);
    palette->ShowNoColorBox(true);
    palette->SetColor(GetCurrentColor());
    // The corner lies just below the edited well, before PlaceAt fits the palette to the screen.
    const QPoint corner = mapToGlobal(m_editsLine ? QPoint(40, 34) : QPoint(40, 61));
    palette->PlaceAt(corner.x(), corner.y());
    palette->show();
}

// Other users of the shared palette raise the same signal, so the target is checked first. A
// colour for a stroke that is off turns it on at width 1, and one for an empty fill makes it
// solid; otherwise the width and the fill type stay as they are.
void CShape::OnPaletteColor(int target, COLORREF color)
{
    if (target != CColorPalatteDLG::kTargetColorMixer)
        return;
    if (m_editsLine) {
        m_lineColor = color;
        if (!m_lineOn) {
            m_width = 1.0f;
            m_widthEdit->SetDouble(1.0, FALSE, FALSE);
            m_lineOn = true;
        }
    } else {
        m_fillColor = color;
        if (m_fillType == CFillStyle::None) {
            SetFillType(CFillStyle::Solid);
            UpdateFillType();
        }
    }
    UpdateControlStates();
    // The colour reaches the selected stop before the style goes out.
    ShowColorValues(GetCurrentColor());
    LocateColorInField();
    ApplyStyle();
}

// This signal carries no target, so the palette itself is asked. The stroke's colour is not
// cleared here, just its switch and its width.
void CShape::OnNoColor()
{
    if (CColorPalatteDLG::GetShared()->GetTarget() != CColorPalatteDLG::kTargetColorMixer)
        return;
    if (m_editsLine) {
        m_lineOn = false;
        m_width = 0.0f;
        m_widthEdit->SetDouble(0.0, FALSE, FALSE);
    } else {
        SetFillType(CFillStyle::None);
        UpdateFillType();
    }
    UpdateControlStates();
    ShowColorValues(GetCurrentColor());
    LocateColorInField();
    ApplyStyle();
}

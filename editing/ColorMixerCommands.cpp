/*
 * Keeps the colour mixer pane in step with the workspace's drawing styles, the movie's styles and
 * the selected element. UpdateColorMixer is the shared path for showing a line and a fill
 * together; the other functions gather those values from their own source or adjust one part of
 * the pane. The pane is optional, so its pointer is tested before use, and functions that also set
 * workspace styles do so even without it. Style colours are split into colour and alpha before
 * they are shown, and gradient stops into two parallel arrays.
 */
#include "editing/ColorMixerCommands.h"

#include "editing/CommandLayer.h"
#include "editing/SelectionCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/geometry/DisplayItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/LineStyle.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"

#include <algorithm>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

CColorMixerBase* Mixer()
{
    return GetEditingPanes().colorMixer;
}

// A style colour holds the alpha percent in its top byte.
COLORREF ColorPart(int styleColor)
{
    return static_cast<COLORREF>(styleColor) & 0xFFFFFF;
}

int AlphaPart(int styleColor)
{
    // The unsigned cast makes the shift bring in zeros instead of a sign. A style colour of
    // 0x64FF8000 gives 0x64, an alpha of 100 percent, while ColorPart gives 0xFF8000.
    return static_cast<int>(static_cast<uint32_t>(styleColor) >> 24);
}

// The defaults describe the absence of a line. ShowStylesInColorMixer also copies them into the
// workspace when the line style is not found, leaving width 1, white and 100 percent there.
struct ShownLine
{
    bool on = false;
    float width = 1.0f;
    COLORREF color = kWhite;
    int alpha = 100;
};

// Gradient stops as the mixer takes them: ratios and colours apart.
struct StopArrays
{
    // The clamp keeps the copy within the fixed arrays: a negative count becomes 0, and stops
    // beyond MaxGradientStops are dropped. Slots that are not filled stay zero.
    StopArrays(int stopCount, const CGradientStop* stops)
        : count(std::clamp(stopCount, 0, CWorkspace::MaxGradientStops))
    {
        for (int i = 0; i < count; ++i) {
            ratios[i] = stops[i].ratio;
            colors[i] = static_cast<COLORREF>(stops[i].color);
        }
    }
    int count;
    int ratios[CWorkspace::MaxGradientStops] = {};
    COLORREF colors[CWorkspace::MaxGradientStops] = {};
};

// The line with a fill style, or with no fill when there is none.
void ShowLineAndFill(const ShownLine& line, const CFillStyle* fill)
{
    if (!fill) {
        // The null arrays are never read, because the None case only selects no fill.
        UpdateColorMixer(line.on, line.width, line.color, line.alpha, CFillStyle::None, 0, 0, 0, nullptr, nullptr, 0);
        return;
    }
    const StopArrays stops(fill->m_gradient.GetStopCount(), fill->m_gradient.GetStops());
    UpdateColorMixer(line.on, line.width, line.color, line.alpha, fill->m_type, ColorPart(fill->m_color),
                     AlphaPart(fill->m_color), stops.count, stops.ratios, stops.colors, fill->m_bitmapId);
}

} // namespace

void UpdateColorMixer(bool lineOn, float lineWidth, COLORREF lineColor, int lineAlpha, int fillKind,
                      COLORREF fillColor, int fillAlpha, int stopCount, const int ratios[], const COLORREF colors[],
                      int bitmapId)
{
    CColorMixerBase* mixer = Mixer();
    if (!mixer)
        return;
    // The pane is told that the line is off through a width of 0; the colour and alpha are passed
    // on regardless.
    mixer->ShowLineStyle(lineOn ? lineWidth : 0.0f, lineColor, lineAlpha);
    switch (fillKind) {
    case CFillStyle::None:
        mixer->SelectNoFill();
        break;
    case CFillStyle::Solid:
        mixer->ShowSolidFill(fillColor, fillAlpha);
        break;
    case CFillStyle::LinearGradient:
        mixer->ShowLinearGradient(ratios, colors, stopCount);
        break;
    case CFillStyle::RadialGradient:
        mixer->ShowRadialGradient(ratios, colors, stopCount);
        break;
    case CFillStyle::Bitmap:
        mixer->SelectBitmapFill(bitmapId);
        break;
    // With an unknown kind the pane keeps the fill it was showing.
    default:
        break;
    }
    mixer->LocateColorInField();
}

void SyncColorMixerFromFillState()
{
    const CWorkspace& w = GetWorkspace();
    const StopArrays stops(w.m_gradientStopCount, w.GetGradientStops());
    UpdateColorMixer(w.m_lineOn, w.m_lineWidth, w.m_lineColor, w.m_lineAlpha, w.m_fillType, w.m_fillColor,
                     w.m_fillAlpha, stops.count, stops.ratios, stops.colors, w.m_fillBitmapId);
}

void ShowStylesInColorMixer(int fillStyleId, int lineStyleId)
{
    CWorkspace& workspace = GetWorkspace();
    ShownLine line;
    if (const CLineStyle* style = FindLineStyle(lineStyleId))
        line = {true, style->m_width, ColorPart(style->m_color), AlphaPart(style->m_color)};
    // From here on the workspace takes over the shown styles, so what is drawn next can use them
    // whether or not the pane exists.
    workspace.m_lineWidth = line.width;
    workspace.m_lineColor = line.color;
    workspace.m_lineAlpha = static_cast<uint8_t>(line.alpha);

    const CFillStyle* fill = FindFillStyle(fillStyleId);
    ShowLineAndFill(line, fill);
    if (!fill) {
        workspace.m_fillType = CFillStyle::None;
        workspace.m_fillColor = kWhite;
        workspace.m_fillAlpha = 100;
        return;
    }
    workspace.m_fillType = fill->m_type;
    switch (fill->m_type) {
    // Leaves the workspace's previous fill colour and alpha alone, unlike a missing style, which
    // resets them to white and 100.
    case CFillStyle::None:
        return;
    case CFillStyle::Solid:
        workspace.m_fillColor = ColorPart(fill->m_color);
        break;
    case CFillStyle::LinearGradient:
    case CFillStyle::RadialGradient: {
        const StopArrays stops(fill->m_gradient.GetStopCount(), fill->m_gradient.GetStops());
        workspace.SetGradientStops(stops.count, stops.ratios, stops.colors);
        break;
    }
    case CFillStyle::Bitmap:
        workspace.m_fillBitmapId = fill->m_bitmapId;
        // Besides showing the bitmap, this switches the pane from editing the line to editing the
        // fill.
        SelectBitmapFillInColorMixer(fill->m_bitmapId);
        break;
    default:
        break;
    }
    // Reached by gradients and bitmaps too: their alpha also comes from the top byte of the
    // style's colour.
    workspace.m_fillAlpha = static_cast<uint8_t>(AlphaPart(fill->m_color));
}

void RefreshColorMixerFromSelection()
{
    // Only the pane would change here, so without one there is nothing to do.
    if (!Mixer())
        return;
    const CSelEntry* entry = GetPrimarySelectionEntry();
    const CElementInst* element = entry ? entry->GetElement() : nullptr;
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    const bool isText = ref && ref->m_kind == CElementRef::Text;
    // A display item is looked up only for texts and shapes. For other kinds, and when nothing is
    // selected, the contour stays null and the pane falls back to the workspace's styles.
    const CDisplayItem* item = ref && (isText || ref->m_kind == CElementRef::Shape)
                                   ? FindDisplayItemById(entry->m_layerId, entry->m_frame, entry->m_elementId)
                                   : nullptr;
    const CPathContour* contour = item ? item->GetFirstContour() : nullptr;
    if (!contour) {
        SyncColorMixerFromFillState();
        return;
    }
    // A text's outline is its glyphs' colour; a shape's is its line style.
    ShownLine line;
    // Only the first contour is consulted. A shape's contour without a line style id counts as
    // having no line, even if it is stroked.
    if (contour->IsStroked() && (isText || contour->m_lineStyleId != 0)) {
        const CLineStyle* style = isText ? nullptr : FindLineStyle(contour->m_lineStyleId);
        // The width comes from the line style when one is found, otherwise from the contour.
        // Colour and alpha come from the contour in both cases.
        line = {true, style ? style->m_width : contour->m_line.m_width, ColorPart(contour->m_line.m_color),
                AlphaPart(contour->m_line.m_color)};
    }
    const bool filled = contour->IsFilled() && contour->m_fill.m_type != CFillStyle::None;
    ShowLineAndFill(line, filled ? &contour->m_fill : nullptr);
}

void SetColorMixerColor(COLORREF color)
{
    CColorMixerBase* mixer = Mixer();
    if (!mixer)
        return;
    if (mixer->m_editsLine) {
        mixer->m_lineColor = color;
        mixer->UpdateControlStates();
    } else {
        // Picking a colour while a gradient or bitmap is shown turns the fill solid, so that the
        // single colour has something to apply to.
        mixer->SetFillType(CFillStyle::Solid);
        mixer->m_fillColor = color;
        mixer->UpdateFillType();
    }
    // The colour is read back after the branch has stored it, so the values shown belong to
    // whichever of line or fill is being edited.
    mixer->ShowColorValues(mixer->GetCurrentColor());
    mixer->LocateColorInField();
    mixer->ApplyStyle();
}

void SetColorMixerFillColor(COLORREF color)
{
    GetWorkspace().m_fillColor = color;
    if (CColorMixerBase* mixer = Mixer()) {
        // The alpha already set in the pane is kept. The workspace receives only the colour here,
        // not a fill type or an alpha.
        mixer->ShowSolidFill(color, mixer->m_fillAlpha);
        mixer->LocateColorInField();
    }
}

void ResetColorMixerToSolid()
{
    CWorkspace& workspace = GetWorkspace();
    workspace.m_lineOn = true;
    workspace.m_fillType = CFillStyle::Solid;
    // The mixer shows the fill opaque: new shapes get what it shows.
    workspace.m_fillAlpha = 100;
    if (CColorMixerBase* mixer = Mixer()) {
        mixer->ShowLineStyle(workspace.m_lineWidth, workspace.m_lineColor, workspace.m_lineAlpha);
        mixer->ShowSolidFill(workspace.m_fillColor, 100);
    }
}

void SelectBitmapFillInColorMixer(int bitmapId)
{
    CColorMixerBase* mixer = Mixer();
    if (!mixer)
        return;
    mixer->SetFillType(CFillStyle::Bitmap);
    mixer->m_editsLine = false;
    mixer->UpdateFillType();
    // The pane selects bitmaps by their index in the movie, not by id. Without a movie the earlier
    // selection stays.
    if (const CMovieModel* movie = GetCurrentMovie())
        mixer->m_bitmapSelection = movie->GetBitmapIndex(bitmapId);
    mixer->RedrawFillWell();
}

void RefreshColorMixerBitmaps()
{
    CColorMixerBase* mixer = Mixer();
    const CMovieModel* movie = GetCurrentMovie();
    if (!mixer || !movie)
        return;
    const int count = movie->GetBitmapCount();
    // A bitmap fill has nothing to show in a movie without bitmaps, so the pane goes back to a
    // solid fill.
    if (count == 0) {
        mixer->m_bitmapSelection = -1;
        mixer->SetFillType(CFillStyle::Solid);
        mixer->RedrawActiveWell();
        mixer->UpdateControlStates();
        return;
    }
    // With 3 bitmaps the valid indexes are 0 to 2, so a selection of -1 or 5 becomes 0.
    if (mixer->m_bitmapSelection < 0 || mixer->m_bitmapSelection >= count)
        mixer->m_bitmapSelection = 0;
    mixer->RedrawFillWell();
    // Set before the repaint so that the grid is drawn from the current bitmaps.
    mixer->m_bitmapGridDirty = true;
    mixer->RepaintBitmapGrid();
}

void ForgetColorMixerBitmap()
{
    if (CColorMixerBase* mixer = Mixer()) {
        // The value -1 stands for no selection; RefreshColorMixerBitmaps replaces it with the
        // first bitmap when the movie has one.
        mixer->m_bitmapSelection = -1;
        mixer->m_bitmapGridDirty = true;
    }
}

void RefreshColorMixerForMovie()
{
    if (CColorMixerBase* mixer = Mixer()) {
        // Forgetting comes first, since showing the styles may select a bitmap of the current
        // movie and a later reset would lose it.
        ForgetColorMixerBitmap();
        if (CMovieModel* movie = GetCurrentMovie())
            ShowStylesInColorMixer(movie->GetFillStyles().GetLastId(), movie->GetLineStyles().GetLastId());
        mixer->RepaintBitmapGrid();
    }
    UpdateMoviePropertiesPane();
}

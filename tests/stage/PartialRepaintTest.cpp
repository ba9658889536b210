// The stage draws again only what an edit or a scroll changed: after every
// step of a session of moves, fill changes, scrolls, zooms, undo and redo,
// selection changes and a frame change, its picture is pixel for pixel the
// one it draws whole from displays built anew.

#include "StageViewFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/CurrentStyles.h"
#include "editing/PlayheadCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/ToolCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/FillGeometry.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"
#include "stage/StageGlobals.h"
#include "stage/StageViewport.h"
#include "support/ShownPixels.h"

#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWheelEvent>
#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Step
{
    std::string name;
    std::function<void()> run;
    // The scene is drawn again only in part.
    bool partial;
    // The widget is painted only in part.
    bool shownInPart = false;
};

// The area of the widget that paint events covered while it was watched.
class PaintedArea : public QObject
{
public:
    explicit PaintedArea(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintedArea() override { m_widget.removeEventFilter(this); }
    long long Pixels() const
    {
        long long pixels = 0;
        for (const QRect& r : m_painted)
            pixels += (long long)r.width() * r.height();
        return pixels;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget& m_widget;
    QRegion m_painted;
};

class PartialRepaint : public StageViewFixture
{
protected:
    void SetUp() override
    {
        StageViewFixture::SetUp();
        CTimelineModel* scene = GetCurrentTimeline();
        CLayerModel* bottom = scene->GetLayers().GetHead();
        BuildLayer(*bottom, "EE");
        CLayerModel* top = scene->InsertLayer("", 1, true);
        BuildLayer(*top, "E");
        const CGradientStop stops[2] = {{0, 0x640000FF}, {255, 0x3CFF0000}};
        const int fills[4] = {
            m_movie->GetFillStyles().AddSolid(0x00FF00, 100),
            m_movie->GetFillStyles().AddSolid(0x0000FF, 55),
            m_movie->GetFillStyles().AddGradient(CFillStyle::LinearGradient, 2, stops),
            m_movie->GetFillStyles().AddGradient(CFillStyle::RadialGradient, 2, stops),
        };
        const int line = m_movie->GetLineStyles().Add(3, 0x202020, 100);
        // Overlapping squares on both layers, half of them stroked, over the
        // whole view (which shows 1680-2298 by 1760-2218 at first) and past
        // its edges, so that every scroll brings some into view; frame 2
        // holds others.
        for (int i = 0; i < 48; ++i) {
            auto shape = MakeRectShape(0, 0, 40 + i % 3 * 10, 30 + i % 4 * 8, fills[i % 4]);
            shape->m_lineStyleId = i % 2 ? line : 0;
            CLayerModel* layer = i % 3 ? bottom : top;
            CElementInst* e = PlaceShape(*layer->GetFrame(1), m_movie->AddShape(std::move(shape)));
            e->m_translateX = 1655 + i % 8 * 85 + i % 5 * 3;
            e->m_translateY = 1735 + i / 8 * 90 + i % 4 * 6;
            m_elements.push_back(e);
        }
        // The grid marks the background of every strip a scroll exposes.
        g_GridShow = 1;
        g_GridColor = RGB(0, 160, 0);
        PlaceShape(*bottom->GetFrame(2), m_movie->AddShape(MakeRectShape(1900, 1900, 2000, 1990, fills[3])));
        SelectTool(ToolTransform, 0, true, false);
        // The view drew the empty scene when it was first shown; the squares
        // came into the model behind its back, so it builds its display
        // again, as a command's refresh would have it do.
        InvalidateCurrentTimeline();
        m_view->PaintState().m_rebuildDisplay = true;
        Show(*m_view);
        m_view->SetZoomPercent(100);
    }

    void TearDown() override
    {
        g_GridShow = m_gridShown;
        g_GridColor = m_gridColor;
        StageViewFixture::TearDown();
    }

    static void Show(CDrawView& view)
    {
        view.Redraw();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.PaintState().m_fitted && GetCurrentTimeline()->m_viewSet; }, 10000));
        view.Redraw();
    }

    // The view's picture drawn whole, rulers and all, into new buffers from
    // displays built anew from the model.
    QImage FullPicture()
    {
        InvalidateCurrentTimeline();
        m_view->PaintState().m_backgroundMode = 3;
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->PaintState().m_pixelBytes = -1;
        m_view->Redraw();
        return m_view->GetSurface().copy();
    }

    // The view's client point of a unit of the pasteboard.
    QPoint Pixel(double x, double y) const
    {
        const CStageViewport v = CStageViewport::Of(*GetCurrentTimeline());
        return QPoint(int(v.ToPixelsX(x)), int(v.ToPixelsY(y)));
    }
    QPoint Inside(const CElementInst* e) const { return Pixel(e->m_translateX + 8, e->m_translateY + 8); }
    // An element well inside the view (of the fill kind, 0-3, when given).
    CElementInst* OneInView(int fillKind = -1) const
    {
        const QRect middle = m_view->rect().adjusted(80, 80, -80, -80);
        for (size_t i = 0; i < m_elements.size(); ++i)
            if ((fillKind < 0 || int(i % 4) == fillKind) && middle.contains(Inside(m_elements[i])))
                return m_elements[i];
        ADD_FAILURE() << "no element in view";
        return m_elements.front();
    }
    QPoint InsideOneInView() const { return Inside(OneInView()); }
    void Select(const CElementInst* e) { SelectElements(e->m_layerId, e->m_frameNumber, &e->m_elementId, 1); }
    // The Fill Transform tool's handles on the fill of an element of the
    // kind (2 linear, 3 radial).
    void ShowFillHandles(int fillKind)
    {
        CElementInst* e = OneInView(fillKind);
        Select(e);
        SelectTool(ToolFillTransform, 0, false, true);
        m_view->ReadCurrentTool();
        Click(Inside(e));
    }
    // The handles' element selected and nudged: the handles go with it.
    void NudgeFillTarget(Qt::Key key)
    {
        const CDisplayItem* target = m_view->m_fillTarget;
        ASSERT_TRUE(target);
        SelectElements(target->m_layerId, target->m_frame, &target->m_elementId, 1);
        m_view->OnKeyDown(key, Qt::NoModifier);
        EXPECT_TRUE(m_view->m_fillTarget);
    }

    // The picture after each step against a full repaint, and the steps
    // said to be partial drawn in part.
    void Run(const std::vector<Step>& steps);

    void Click(QPoint at)
    {
        m_view->OnLButtonDown(at.x(), at.y(), false);
        m_view->OnLButtonUp(at.x(), at.y());
    }
    void Drag(QPoint from, QPoint to)
    {
        m_view->OnLButtonDown(from.x(), from.y(), false);
        m_view->OnMouseMove((from.x() + to.x()) / 2, (from.y() + to.y()) / 2, false);
        m_view->OnMouseMove(to.x(), to.y(), false);
        m_view->OnLButtonUp(to.x(), to.y());
    }

    // The top layer made a locked mask over the lower one, which it
    // returns.
    static CLayerModel* MaskLowerLayer()
    {
        CLayerModel* mask = GetCurrentTimeline()->GetLayers().GetHead();
        CLayerModel* masked = mask->GetNext();
        mask->m_type = CLayerModel::Mask;
        masked->m_type = CLayerModel::Masked;
        masked->m_maskId = mask->m_id;
        for (CLayerModel* layer : {mask, masked})
            layer->m_flags &= ~CLayerModel::Editable;
        return masked;
    }

    std::vector<CElementInst*> m_elements;
    const uint8_t m_gridShown = g_GridShow;
    const COLORREF m_gridColor = g_GridColor;
};

// Where two pictures of one size differ, and at how many pixels.
std::string Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    QRect where;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                where |= QRect(x, y, 1, 1);
                ++count;
            }
    if (count == 0)
        return {};
    return std::to_string(count) + " pixels in " + std::to_string(where.x()) + "," + std::to_string(where.y()) +
           " " + std::to_string(where.width()) + "x" + std::to_string(where.height());
}

} // namespace

void PartialRepaint::Run(const std::vector<Step>& steps)
{
    const QRect whole = m_view->GetSurface().rect();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        {
            const PaintedArea painted(*m_view);
            step.run();
            m_view->Redraw();
            if (step.shownInPart) {
                EXPECT_GT(painted.Pixels(), 0);
                EXPECT_LT(painted.Pixels(), whole.width() * whole.height() / 4);
            }
        }
        const QImage shown = m_view->GetSurface().copy();
        const QRegion& drawn = m_view->GetLastSceneArea();
        if (step.partial) {
            int pixels = 0;
            for (const QRect& r : drawn)
                pixels += r.width() * r.height();
            EXPECT_GT(pixels, 0);
            EXPECT_LT(pixels, whole.width() * whole.height() / 4);
        }
        // The widget shows the picture, and its bars what they paint whole.
        const auto [onScreen, picture] = ShownBesideSurface(*m_view, shown);
        ASSERT_FALSE(onScreen.isNull());
        EXPECT_EQ(Difference(onScreen, picture), "") << "on screen";
        const QImage full = FullPicture();
        ASSERT_EQ(Difference(shown, full), "");
    }
}

TEST_F(PartialRepaint, EveryStepShowsWhatAFullRepaintShows)
{
    const QRect whole = m_view->GetSurface().rect();
    Run({
        {"select by a click", [&] { Click(Inside(m_elements[7])); }, false},
        {"nudge right", [&] { m_view->OnKeyDown(Qt::Key_Right, Qt::NoModifier); }, true},
        {"scroll after the nudge", [&] { m_view->OnHScroll(LineDown, 0); }, true},
        {"scroll back", [&] { m_view->OnHScroll(LineUp, 0); }, true},
        {"drag under the top layer", [&] { Drag(Inside(m_elements[7]), Inside(m_elements[7]) + QPoint(37, 23)); },
         true},
        {"another selected", [&] { Click(Inside(m_elements[14])); }, false},
        {"fill changed", [&] { SetCurrentFillStyle(1, 0x00A0FF, 70, 0, nullptr, nullptr, 0, true); }, true},
        {"drag towards the pasteboard's edge",
         [&] { Drag(Inside(m_elements[14]), (Inside(m_elements[14]) + QPoint(30, 30)) / 2); }, true},
        {"nudge under the rulers", [&] { m_view->OnKeyDown(Qt::Key_Up, Qt::NoModifier); }, true},
        {"undo", [&] { UndoAndRefresh(m_document.get(), 1); }, false},
        {"redo", [&] { RedoAndRefresh(m_document.get(), 1); }, false},
        {"scroll down", [&] { m_view->OnVScroll(LineDown, 0); }, true},
        {"scroll right", [&] { m_view->OnHScroll(LineDown, 0); }, true},
        {"nudge after the scroll", [&] { m_view->OnKeyDown(Qt::Key_Down, Qt::NoModifier); }, true},
        {"scroll up a page", [&] { m_view->OnVScroll(PageUp, 0); }, true},
        {"zoom in", [&] { m_view->SetZoomPercent(200); }, false},
        {"select in the zoomed view", [&] { Click(InsideOneInView()); }, false},
        {"nudge zoomed", [&] { m_view->OnKeyDown(Qt::Key_Left, Qt::NoModifier); }, true},
        {"selection dropped", [&] { Click(QPoint(30, whole.height() - 40)); }, false},
        {"next frame", [&] { RunPlayheadCommand(StepForward); }, false},
        {"back to frame 1", [&] { RunPlayheadCommand(StepBackward); }, false},
        {"drag after the frame change", [&] { Drag(Inside(m_elements[3]), Inside(m_elements[3]) + QPoint(-20, 9)); },
         true},
        {"zoom out", [&] { m_view->SetZoomPercent(100); }, false},
        {"a linear fill's handles shown", [&] { ShowFillHandles(2); }, false},
        {"scroll with the fill handles", [&] { m_view->OnVScroll(LineUp, 0); }, true},
        {"nudge with the fill handles", [&] { NudgeFillTarget(Qt::Key_Up); }, true},
    });
}

// After an edit the widget is painted only where the scene changed and
// where the overlays were and are: selection frames, a gradient's handles,
// ruler guides.
TEST_F(PartialRepaint, MovesShowOnlyWhatChangedAndWhatAFullRepaintShows)
{
    CElementInst* a = OneInView(0);
    CElementInst* b = nullptr;
    for (CElementInst* e : m_elements)
        if (e != a && e->m_layerId == a->m_layerId && Inside(e).x() > Inside(a).x() + 60
            && m_view->rect().adjusted(80, 80, -80, -80).contains(Inside(e)))
            b = e;
    ASSERT_TRUE(b);
    const auto nudge = [&](Qt::Key key) { return [this, key] { m_view->OnKeyDown(key, Qt::NoModifier); }; };
    Run({
        {"one selected", [&] { Select(a); }, false},
        {"one nudged", nudge(Qt::Key_Right), true, true},
        {"one nudged back", nudge(Qt::Key_Left), true, true},
        {"nudged after the mouse marked the rulers",
         [&] {
             const QPoint at = Inside(a) + QPoint(40, 30);
             m_view->OnMouseMove(at.x(), at.y(), false);
             m_view->OnKeyDown(Qt::Key_Right, Qt::NoModifier);
         },
         true, true},
        {"two selected",
         [&] {
             const int ids[2] = {a->m_elementId, b->m_elementId};
             SelectElements(a->m_layerId, 1, ids, 2);
         },
         false},
        {"two nudged", nudge(Qt::Key_Down), true, true},
        {"another moved under the selection frame",
         [&] {
             CElementInst* under = OneInView(1);
             under->m_translateX = a->m_translateX + 4;
             under->m_translateY = a->m_translateY - 6;
             under->InvalidateDisplayItem();
             m_view->PaintState().m_rebuildDisplay = true;
         },
         true, true},
        {"guides added",
         [&] {
             GetCurrentTimeline()->AddGuide(a->m_translateX + 10, 0);
             GetCurrentTimeline()->AddGuide(0, a->m_translateY + 20);
         },
         false},
        {"nudged across the guides", nudge(Qt::Key_Up), true, true},
        {"selection cleared", [&] { m_view->OnEditDeselectAll(); }, false},
        {"a radial fill's gradient made larger than its element",
         [&] {
             CElementInst* e = OneInView(3);
             CFillGeometry& g = m_movie->FindShape(e->GetFirstRef()->m_id)->m_fillGeometry;
             // A box of 100 by 80 about the element's corner, and its
             // ellipse.
             g.centre = CPointD(0, 0);
             const double rx = 50, ry = 40;
             const double bx[4] = {-rx, rx, rx, -rx}, by[4] = {-ry, -ry, ry, ry};
             std::copy(bx, bx + 4, g.boxX);
             std::copy(by, by + 4, g.boxY);
             for (int i = 0; i < 16; ++i) {
                 g.ellipseX[i] = rx * std::cos(i * M_PI / 8);
                 g.ellipseY[i] = ry * std::sin(i * M_PI / 8);
             }
             e->InvalidateDisplayItem();
             m_view->PaintState().m_rebuildDisplay = true;
         },
         true},
        {"a radial fill's handles shown", [&] { ShowFillHandles(3); }, false},
        {"nudged with the fill handles", [&] { NudgeFillTarget(Qt::Key_Left); }, true, true},
        {"nudged again with the fill handles", nudge(Qt::Key_Down), true, true},
        {"the selection cleared with the fill handles", [&] { m_view->OnEditDeselectAll(); }, false},
        // No selection frame covers the handles that stand out of it.
        {"the fill's element moved without its frame",
         [&] {
             const CDisplayItem* target = m_view->m_fillTarget;
             ASSERT_TRUE(target);
             for (CElementInst* e : m_elements)
                 if (e->m_elementId == target->m_elementId && e->m_layerId == target->m_layerId) {
                     e->m_translateX += 1;
                     e->m_translateY -= 1;
                     e->InvalidateDisplayItem();
                 }
             m_view->PaintState().m_rebuildDisplay = true;
         },
         true, true},
    });
}

// A view keeps its buffers and its records from repaint to repaint: after
// it drew a larger picture, at another zoom or with other fills, it shows
// what a view that never drew before shows.
TEST_F(PartialRepaint, AViewThatDrewBeforeShowsWhatAFreshViewShows)
{
    CElementInst* moved = OneInView(3);
    auto nudge = [&] {
        Select(moved);
        m_view->OnKeyDown(Qt::Key_Right, Qt::NoModifier);
        m_view->OnEditDeselectAll();
    };
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"larger", [&] { m_view->resize(900, 640); }},
        {"smaller than at first", [&] { m_view->resize(520, 380); }},
        {"nudged after the resize", nudge},
        {"zoomed in", [&] { m_view->SetZoomPercent(250); }},
        {"fill changed",
         [&] {
             Select(moved);
             SetCurrentFillStyle(1, 0x3080FF, 45, 0, nullptr, nullptr, 0, true);
             m_view->OnEditDeselectAll();
         }},
        {"zoomed out", [&] { m_view->SetZoomPercent(100); }},
        {"nudged after the zoom", nudge},
    };
    for (const auto& [name, run] : steps) {
        SCOPED_TRACE(name);
        run();
        m_view->Redraw();
        CDrawView fresh;
        fresh.resize(m_view->size());
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        Show(fresh);
        ASSERT_EQ(Difference(m_view->GetSurface(), fresh.GetSurface()), "");
    }
}

// A group moves as one item of the display; its members are drawn from the
// group's symbol.
TEST_F(PartialRepaint, AGroupMovedAndScrolledShowsWhatAFullRepaintShows)
{
    CElementInst* a = OneInView();
    // Its nearest neighbour on its layer.
    CElementInst* b = nullptr;
    auto distance = [a](const CElementInst* e) {
        return std::hypot(e->m_translateX - a->m_translateX, e->m_translateY - a->m_translateY);
    };
    for (CElementInst* e : m_elements)
        if (e != a && e->m_layerId == a->m_layerId && (!b || distance(e) < distance(b)))
            b = e;
    ASSERT_TRUE(b);
    const int ids[2] = {a->m_elementId, b->m_elementId};
    SelectElements(a->m_layerId, 1, ids, 2);
    m_view->OnModifyGroup();
    Run({
        {"nudge the group", [&] { m_view->OnKeyDown(Qt::Key_Down, Qt::NoModifier); }, true},
        {"scroll under the group", [&] { m_view->OnVScroll(LineDown, 0); }, true},
        {"nudge the group zoomed",
         [&] {
             m_view->SetZoomPercent(150);
             m_view->OnKeyDown(Qt::Key_Left, Qt::NoModifier);
         },
         false},
    });
}

// Under a locked mask the clip goes with the view, and a masked element
// moved is clipped where it lands.
TEST_F(PartialRepaint, MaskedLayersScrolledZoomedAndMovedShowWhatAFullRepaintShows)
{
    CLayerModel* masked = MaskLowerLayer();
    FullPicture();
    CElementInst* moved = nullptr;
    for (CElementInst* e : m_elements)
        if (e->m_layerId == masked->m_id)
            moved = e;
    ASSERT_TRUE(moved);
    Run({
        {"scroll down", [&] { m_view->OnVScroll(LineDown, 0); }, true},
        {"scroll right", [&] { m_view->OnHScroll(LineDown, 0); }, true},
        {"masked element moved",
         [&] {
             moved->m_translateX -= 30;
             moved->InvalidateDisplayItem();
             m_view->PaintState().m_rebuildDisplay = true;
         },
         true},
        {"zoom in", [&] { m_view->SetZoomPercent(200); }, false},
        {"scroll up", [&] { m_view->OnVScroll(LineUp, 0); }, true},
    });
}

// A scroll takes to the view only the items it draws: every later reader
// (a hit test, a click that selects, a nudge, a drag, a full repaint, masks)
// finds all of them where a display built anew puts them, after several
// scrolls, and after a step of a fraction of a pixel at another zoom.
TEST_F(PartialRepaint, ItemsReadAfterScrollsStandWhereTheViewShowsThem)
{
    CTimelineModel* scene = GetCurrentTimeline();
    CElementInst* picked = nullptr;
    auto hitsItsElement = [&](CElementInst* e) {
        const QPoint at = Inside(e);
        const CDisplayItem* hit = HitTestDisplayItem(at.x(), at.y());
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->m_elementId, e->m_elementId);
    };
    auto selected = [&]() -> int {
        const CSelEntry* head = scene->GetSelection().GetHead();
        return head ? head->m_elementId : -1;
    };
    Run({
        {"scroll down", [&] { m_view->OnVScroll(LineDown, 0); }, true},
        {"scroll right", [&] { m_view->OnHScroll(LineDown, 0); }, true},
        {"scroll down again", [&] { m_view->OnVScroll(LineDown, 0); }, true},
        {"hit test after the scrolls", [&] { hitsItsElement(OneInView()); }, false},
        {"select by a click after the scrolls",
         [&] {
             picked = OneInView();
             Click(Inside(picked));
             EXPECT_EQ(selected(), picked->m_elementId);
         },
         false},
        {"scroll with the selection", [&] { m_view->OnVScroll(LineUp, 0); }, true},
        {"scroll again with the selection", [&] { m_view->OnHScroll(LineUp, 0); }, true},
        {"nudge after the scrolls", [&] { m_view->OnKeyDown(Qt::Key_Right, Qt::NoModifier); }, true},
        {"scroll, then drag", [&] {
             m_view->OnVScroll(LineDown, 0);
             m_view->Redraw();
             CElementInst* e = OneInView();
             Drag(Inside(e), Inside(e) + QPoint(-15, 12));
             EXPECT_EQ(selected(), e->m_elementId);
         },
         true},
        {"zoom to 130 %", [&] { m_view->SetZoomPercent(130); }, false},
        // A line at 130 % is 24.7 pixels, taken as 24.
        {"scroll at 130 %", [&] { m_view->OnVScroll(LineDown, 0); }, true},
        {"hit test at 130 %", [&] { hitsItsElement(OneInView()); }, false},
        {"zoom to 200 %", [&] { m_view->SetZoomPercent(200); }, false},
        {"scroll at 200 %", [&] { m_view->OnVScroll(LineDown, 0); }, true},
        {"hit test at 200 %", [&] { hitsItsElement(OneInView()); }, false},
        {"back to 100 %", [&] { m_view->SetZoomPercent(100); }, false},
        {"scroll before a mask", [&] { m_view->OnVScroll(LineUp, 0); }, true},
        {"a mask over the lower layer",
         [&] {
             MaskLowerLayer();
             InvalidateCurrentTimeline();
             m_view->PaintState().m_rebuildDisplay = true;
         },
         false},
        {"scroll under the mask", [&] { m_view->OnVScroll(LineDown, 0); }, true},
        {"scroll under the mask again", [&] { m_view->OnHScroll(LineUp, 0); }, true},
    });
}

// At a zoom that maps units to fractions of a pixel, a scroll still moves
// the picture by whole pixels and draws only the strip it exposed: by a
// line, a page, the wheel and the thumb, before and after a zoom step, with
// the grid and the stage's edges in the picture.
TEST_F(PartialRepaint, ScrollsAtEveryZoomShowWhatAFullRepaintShows)
{
    auto wheel = [&](int delta) {
        const QPointF at(300, 200);
        QWheelEvent event(at, m_view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view.get(), &event);
    };
    for (const int percent : {110, 33, 400}) {
        SCOPED_TRACE(std::to_string(percent) + " %");
        m_view->SetZoomPercent(percent);
        m_view->Redraw();
        Run({
            {"a line down", [&] { m_view->OnVScroll(LineDown, 0); }, true},
            {"a line right", [&] { m_view->OnHScroll(LineDown, 0); }, true},
            {"a line up", [&] { m_view->OnVScroll(LineUp, 0); }, true},
            {"a page down", [&] { m_view->OnVScroll(PageDown, 0); }, true},
            {"the wheel down", [&] { wheel(-120); }, true},
            {"the wheel up", [&] { wheel(120); }, true},
            {"the thumb dragged",
             [&] {
                 for (const QScrollBar* bar : m_view->findChildren<QScrollBar*>())
                     if (bar->orientation() == Qt::Horizontal)
                         m_view->OnHScroll(ThumbTrack, bar->value() + 7);
             },
             true},
            {"a zoom step", [&] { m_view->SetZoomPercent(percent + 10); }, false},
            {"a line down after it", [&] { m_view->OnVScroll(LineDown, 0); }, true},
            {"the zoom stepped back", [&] { m_view->SetZoomPercent(percent); }, false},
            {"a line left after it", [&] { m_view->OnHScroll(LineUp, 0); }, true},
        });
    }
}

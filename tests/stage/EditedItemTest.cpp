// A shape that two elements show, because a keyframe, a scene, a symbol or
// a group was copied from the other, edited on a real view through the
// paint tools, the Reshape tool and the colour mixer: the edited element
// takes the edit, the other shows its shape as it was, and the whole is one
// undo step.

#include "StageViewFixture.h"

#include "LayerBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "editing/ElementAdders.h"
#include "editing/SceneCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/SymbolCommands.h"
#include "editing/ToolCommands.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "stage/DrawView.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// The shape's look: its outline, fill geometry and styles.
bool SameShape(const CShapeModel& a, const CShapeModel& b)
{
    return a.IsEqual(b) && a.m_fillStyleId == b.m_fillStyleId && a.m_lineStyleId == b.m_lineStyleId;
}

const CShapeModel* ShapeOf(const CElementInst* element)
{
    return element && element->GetFirstRef() ? FindShape(element->GetFirstRef()->m_id) : nullptr;
}

// The first element of the timeline's first layer at the frame.
CElementInst* FirstElement(const CTimelineModel* timeline, int frame)
{
    const CFrameModel* record = timeline ? timeline->GetLayers().GetHead()->GetFrame(frame) : nullptr;
    return record ? record->GetElements().GetHead() : nullptr;
}

// The shape inside the first group or symbol an element shows.
const CShapeModel* InnerShape(const CElementInst* element)
{
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    const CTimelineModel* timeline = ref ? GetCurrentMovie()->FindTimelineById(ref->m_id) : nullptr;
    return ShapeOf(FirstElement(timeline, 1));
}

// Client (22, 22) is stage (100, 100), one pixel a unit.
class EditedItem : public StageViewFixture
{
protected:
    void SetUp() override
    {
        StageViewFixture::SetUp();
        SetCurrentViewport(0, 0, 100, 100, 1.0, 22);
        // A 200 x 100 box with a linear gradient and a thin outline at
        // frame 1, its keyframe 20 frames long.
        const int ratios[2] = {0, 255};
        const COLORREF colors[2] = {RGB(255, 255, 255) | 0x64000000, Blue | 0x64000000};
        GetWorkspace().SetCurrentFill(CFillStyle::LinearGradient, Blue, 100, 2, ratios, colors, 0, false);
        GetWorkspace().SetCurrentLine(true, 2.0f, Blue, 100, false);
        BuildLayer(*Layer(), "K" + std::string(19, '.'), 0);
        GoToFrame(1);
        AddRectangleElement(100, 100, 300, 200, 0);
        ClearSelection();
        Layer()->UpdateTweens();
        Rebuild();
        AddHistory(UNDO_CAPTION_DRAW);
        m_mark = RecordedSteps().size();
    }
    // The movie's first scene, where the box was drawn (an undo replaces
    // the movie's objects).
    static CTimelineModel* Scene() { return GetCurrentMovie()->GetTimelineList(CTimelineModel::Scene)->GetHead(); }
    static CLayerModel* Layer() { return Scene()->GetLayers().GetHead(); }
    void Rebuild()
    {
        m_view->PaintState().m_rebuildDisplay = true;
        m_view->Redraw();
    }
    void Send(QEvent::Type type, QPoint p)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, p, m_view->mapToGlobal(p), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
    }
    void Click(QPoint p)
    {
        Send(QEvent::MouseMove, p);
        Send(QEvent::MouseButtonPress, p);
        Send(QEvent::MouseButtonRelease, p);
    }
    void DragTo(QPoint from, QPoint to)
    {
        Send(QEvent::MouseButtonPress, from);
        Send(QEvent::MouseMove, from);
        for (int i = 1; i <= 6; ++i)
            Send(QEvent::MouseMove, from + (to - from) * i / 6);
        Send(QEvent::MouseButtonRelease, to);
    }
    void UseTool(int type)
    {
        SelectTool(type, 0, false, true);
        m_view->ReadCurrentTool();
    }
    // The element to edit: the first at the current timeline's playhead.
    static CElementInst* Edited()
    {
        const CTimelineModel* timeline = GetCurrentTimeline();
        return FirstElement(timeline, timeline->GetCurrentFrame());
    }
    // A point of the edited element's outline box, as fractions of its
    // width and height, in client pixels.
    QPoint OnBox(double fx, double fy)
    {
        Rebuild();
        const CElementInst* e = Edited();
        const CDisplayItem* item =
            FindDisplayItemById(e->m_layerId, GetCurrentTimeline()->GetCurrentFrame(), e->m_elementId);
        if (!item) {
            ADD_FAILURE() << "the edited element is not on the stage";
            return {};
        }
        // The handles stand 1.1 pixels outside the outline's middle.
        const double x0 = item->m_handleX[0] + 1.1, y0 = item->m_handleY[0] + 1.1;
        const double x1 = item->m_handleX[2] - 1.1, y1 = item->m_handleY[2] - 1.1;
        return QPoint(qRound(x0 + fx * (x1 - x0)), qRound(y0 + fy * (y1 - y0)));
    }
    // The edited element alone selected.
    void SelectEdited()
    {
        CElementInst* e = Edited();
        SelectElements(e->m_layerId, GetCurrentTimeline()->GetCurrentFrame(), &e->m_elementId, 1);
        Rebuild();
    }
    // The group or symbol the playhead's element shows, opened in place.
    void OpenEdited()
    {
        SelectEdited();
        ASSERT_TRUE(EditSymbolInPlace());
        Rebuild();
    }
    void GoTo(int frame)
    {
        ClearSelection();
        GoToFrame(frame);
        Rebuild();
    }

    // Undoes every step since the set-up's.
    void BackToTheBox()
    {
        if (const size_t steps = RecordedSteps().size() - m_mark)
            UndoAndRefresh(m_document.get(), unsigned(steps));
        m_mark = RecordedSteps().size();
        ClearSelection();
        UseTool(ToolTransform);
        Rebuild();
    }

    size_t m_mark = 0;
};

// How the element to edit came to show the shape that another element
// shows; the other is read back through the model each time.
struct Way
{
    const char* name;
    std::function<void()> share;
    std::function<const CShapeModel*()> other;
};

struct Edit
{
    const char* name;
    // Picks the tool and what it works on, then edits.
    std::function<void()> pick;
    std::function<void()> apply;
};

} // namespace

TEST_F(EditedItem, AnEditThroughOneElementLeavesTheOtherThatSharedItsShapeAsItWas)
{
    const auto firstKeyframeShape = [this] { return ShapeOf(FirstElement(Scene(), 1)); };
    const Way ways[] = {
        {"Insert Keyframe in the span", [this] { Layer()->InsertKeyFrame(10, 0); GoTo(10); },
         firstKeyframeShape},
        {"Duplicate Scene",
         [this] {
             ASSERT_NE(DuplicateSceneById(Scene()->m_id), 0);
             GoTo(1);
         },
         firstKeyframeShape},
        {"Group at a keyframe made from another",
         [this] {
             Layer()->InsertKeyFrame(10, 0);
             GoTo(10);
             SelectEdited();
             m_view->OnModifyGroup();
             OpenEdited();
         },
         firstKeyframeShape},
        {"Convert to Symbol at a keyframe made from another",
         [this] {
             Layer()->InsertKeyFrame(10, 0);
             GoTo(10);
             SelectEdited();
             ASSERT_GE(WrapSelectionInSymbol(CElementRef::Graphic, "Box"), 0);
             OpenEdited();
         },
         firstKeyframeShape},
        {"Duplicate Symbol",
         [this] {
             GoTo(1);
             SelectEdited();
             ASSERT_GE(WrapSelectionInSymbol(CElementRef::Graphic, "Box"), 0);
             SelectEdited();
             DuplicateSelectedSymbol(CElementRef::Graphic, "Box copy");
             OpenEdited();
         },
         [] {
             const CTimelineModel* box = GetCurrentMovie()->ForEachTimeline(
                 [](const CTimelineModel& t) { return t.m_name == "Box"; });
             return ShapeOf(FirstElement(box, 1));
         }},
        {"a group copied by Insert Keyframe",
         [this] {
             GoTo(1);
             SelectEdited();
             m_view->OnModifyGroup();
             Layer()->InsertKeyFrame(10, 0);
             GoTo(10);
             OpenEdited();
         },
         [this] { return InnerShape(FirstElement(Scene(), 1)); }},
    };
    const Edit edits[] = {
        {"Paint Bucket click",
         [this] {
             GetWorkspace().SetCurrentFill(CFillStyle::Solid, Red, 100, 0, nullptr, nullptr, 0, false);
             UseTool(ToolPaintBucket);
         },
         [this] { Click(OnBox(0.5, 0.5)); }},
        {"Paint Bucket gradient drag",
         [this] {
             const int ratios[2] = {0, 255};
             const COLORREF colors[2] = {Red | 0x64000000, Blue | 0x64000000};
             GetWorkspace().SetCurrentFill(CFillStyle::LinearGradient, Red, 100, 2, ratios, colors, 0, false);
             UseTool(ToolPaintBucket);
         },
         [this] { DragTo(OnBox(0.4, 0.5), OnBox(0.5, 0.8)); }},
        {"Ink Bottle",
         [this] {
             GetWorkspace().SetCurrentLine(true, 6.0f, Red, 100, false);
             UseTool(ToolInkBottle);
         },
         [this] { Click(OnBox(0.5, 0)); }},
        {"the mixer's fill on the selection", [this] { SelectEdited(); },
         [] { GetWorkspace().SetCurrentFill(CFillStyle::Solid, Red, 100, 0, nullptr, nullptr, 0, true); }},
        {"the mixer's line width on the selection", [this] { SelectEdited(); },
         [] { GetWorkspace().SetCurrentLine(true, 7.0f, Blue, 100, true); }},
        {"an edge bent with the Reshape tool",
         [this] {
             UseTool(ToolReshape);
             Click(OnBox(0.5, 0.5));
         },
         [this] { DragTo(OnBox(0.3, 0), OnBox(0.3, 0) + QPoint(0, -30)); }},
        {"a point added with the Reshape tool",
         [this] {
             UseTool(ToolReshape);
             Click(OnBox(0.5, 0.5));
         },
         [this] { Click(OnBox(0.3, 0)); }},
        {"the Fill Transform tool's centre",
         [this] {
             UseTool(ToolFillTransform);
             Click(OnBox(0.5, 0.5));
         },
         [this] { DragTo(OnBox(0.5, 0.5), OnBox(0.5, 0.5) + QPoint(20, 10)); }},
    };
    for (const Way& way : ways)
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + " after " + way.name);
            BackToTheBox();
            way.share();
            ASSERT_FALSE(HasFatalFailure());
            AddHistory(UNDO_CAPTION_DRAW);
            ASSERT_TRUE(way.other());
            const std::unique_ptr<CShapeModel> before = way.other()->Clone();
            ASSERT_EQ(ShapeOf(Edited()), way.other()) << "shared before the edit";
            ClearSelection();
            edit.pick();
            const size_t steps = RecordedSteps().size();
            edit.apply();
            EXPECT_EQ(RecordedSteps().size(), steps + 1) << "one step";
            EXPECT_TRUE(SameShape(*way.other(), *before)) << "the other keeps its shape";
            EXPECT_FALSE(SameShape(*ShapeOf(Edited()), *before)) << "the edited element shows the edit";
            // The frame after the edited one follows it.
            if (const CFrameModel* next = GetCurrentTimeline()->GetLayers().GetHead()->GetFrame(
                    GetCurrentTimeline()->GetCurrentFrame() + 1);
                next && !next->IsKeyFrame())
                EXPECT_EQ(ShapeOf(next->GetElements().GetHead()), ShapeOf(Edited()));

            // Undone, the two show one shape again.
            UndoAndRefresh(m_document.get(), 1);
            ++m_mark;
            EXPECT_EQ(ShapeOf(Edited()), way.other());
        }
}

// Two selected elements that show one shape, as a paste into the same movie
// can leave them, take a colour from the mixer together; the keyframe the
// shape was shared with keeps it.
TEST_F(EditedItem, TwoSelectedElementsThatShareAShapeTakeTheColourTogether)
{
    Layer()->InsertKeyFrame(10, 0);
    GoTo(10);
    CFrameModel& keyframe = *Layer()->GetFrame(10);
    CElementInst* second = keyframe.AddElement(Edited()->Clone());
    CElementInst* first = second->GetNext();
    const std::unique_ptr<CShapeModel> before = ShapeOf(FirstElement(Scene(), 1))->Clone();
    const int ids[2] = {first->m_elementId, second->m_elementId};
    SelectElements(first->m_layerId, 10, ids, 2);

    GetWorkspace().SetCurrentFill(CFillStyle::Solid, Red, 100, 0, nullptr, nullptr, 0, true);
    EXPECT_EQ(ShapeOf(first), ShapeOf(second));
    EXPECT_FALSE(SameShape(*ShapeOf(first), *before));
    EXPECT_TRUE(SameShape(*ShapeOf(FirstElement(Scene(), 1)), *before));
}

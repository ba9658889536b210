// A shape that two elements show, because a keyframe, a scene, a symbol or
// a group was copied from the other, edited on a real view through the
// paint tools, the Reshape tool and the colour mixer: the edited element
// takes the edit, the other shows its shape as it was, and the whole is one
// undo step.

#include "StageMouseFixture.h"

#include "ArchiveBytes.h"
#include "LayerBuilder.h"

#include "editing/ArrangeCommands.h"
#include "editing/BreakApartCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditPathCommands.h"
#include "editing/EditingStrings.h"
#include "editing/ElementAdders.h"
#include "editing/ElementEditCommands.h"
#include "editing/ItemNavigation.h"
#include "editing/LayerCommands.h"
#include "editing/LibraryItemCommands.h"
#include "editing/PlayheadCommands.h"
#include "editing/SceneCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/SymbolCommands.h"
#include "editing/ToolCommands.h"
#include "editing/TransformValues.h"
#include "library/ConvertToSymbolPane.h"
#include "library/LibraryPane.h"
#include "library/LibraryStrings.h"
#include "model/document/ProjectHeader.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/geometry/DisplayItem.h"
#include "model/geometry/PointD.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyle.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "model/text/TextField.h"
#include "mordalen/Mordalen.h"
#include "mordalen/MovieDesc.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "resources/AppCommands.h"
#include "stage/DrawView.h"
#include "stage/PaintTool.h"
#include "stage/tools/DrawingCommit.h"
#include "support/TestData.h"
#include "swf/ui/ExportMovie.h"
#include "timeline/MovieExplorer.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

struct Edit
{
    const char* name;
    // Picks the tool and what it works on, then edits.
    std::function<void()> pick;
    std::function<void()> apply;
};

class EditedItem : public StageMouseFixture
{
protected:
    void SetUp() override
    {
        StageMouseFixture::SetUp();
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
    // The element to edit: the first at the current timeline's playhead.
    static CElementInst* Edited()
    {
        const CTimelineModel* timeline = GetCurrentTimeline();
        return FirstElement(timeline, timeline->GetCurrentFrame());
    }
    // A point of the edited element's outline box, as fractions of its
    // width and height, in client pixels.
    QPoint OnBox(double fx, double fy) { return OnBoxOf(Edited(), fx, fy); }
    // The same for an element of the current timeline at its playhead.
    QPoint OnBoxOf(const CElementInst* e, double fx, double fy)
    {
        Rebuild();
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

    // The paint tools' edits of the element at the playhead (red, and a
    // thicker line) and the Reshape tool's of its top edge.
    std::vector<Edit> ShapeEdits()
    {
        return {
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
            {"Ink Bottle click",
             [this] {
                 GetWorkspace().SetCurrentLine(true, 6.0f, Red, 100, false);
                 UseTool(ToolInkBottle);
             },
             [this] { Click(OnBox(0.5, 0)); }},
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
        };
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
    std::vector<Edit> edits = ShapeEdits();
    edits.insert(edits.end(), {
        {"the mixer's fill on the selection", [this] { SelectEdited(); },
         [] { GetWorkspace().SetCurrentFill(CFillStyle::Solid, Red, 100, 0, nullptr, nullptr, 0, true); }},
        {"the mixer's line width on the selection", [this] { SelectEdited(); },
         [] { GetWorkspace().SetCurrentLine(true, 7.0f, Blue, 100, true); }},
        {"the Fill Transform tool's centre",
         [this] {
             UseTool(ToolFillTransform);
             Click(OnBox(0.5, 0.5));
         },
         [this] { DragTo(OnBox(0.5, 0.5), OnBox(0.5, 0.5) + QPoint(20, 10)); }},
    });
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

namespace {

// What a timeline shows, the groups inside it too: each element's place
// and kind, and a copy of each shape, so that a write in place shows.
struct Shown
{
    std::vector<std::string> places;
    std::vector<std::unique_ptr<CShapeModel>> shapes;
};

void Collect(const CTimelineModel* timeline, Shown& shown);

// The elements of one frame, each place named after where.
void CollectFrame(const CFrameModel& frame, const std::string& where, Shown& shown)
{
    for (const CElementInst* e = frame.GetElements().GetHead(); e; e = e->GetNext()) {
        std::ostringstream place;
        place << where << " kind " << e->GetKind() << " at " << e->m_translateX << ',' << e->m_translateY
              << " matrix " << e->m_matrixOn << ':' << e->m_scaleX << ',' << e->m_scaleY << ',' << e->m_a << ','
              << e->m_b << ',' << e->m_c << ',' << e->m_d << " pivot " << e->m_transformPointX << ','
              << e->m_transformPointY;
        shown.places.push_back(place.str());
        for (const CElementRef* r = e->GetRefs().GetHead(); r; r = r->GetNext())
            if (r->m_kind == CElementRef::Shape && FindShape(r->m_id))
                shown.shapes.push_back(FindShape(r->m_id)->Clone());
            else if (r->m_kind == CElementRef::Group)
                Collect(GetCurrentMovie()->FindTimeline(CTimelineModel::Group, r->m_id), shown);
    }
}

void Collect(const CTimelineModel* timeline, Shown& shown)
{
    if (!timeline)
        return;
    int layerIndex = 0;
    for (const CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext(), ++layerIndex) {
        int frameNumber = 1;
        for (const CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext(), ++frameNumber)
            CollectFrame(*frame, std::to_string(layerIndex) + '/' + std::to_string(frameNumber), shown);
    }
}

bool SameShown(const Shown& a, const Shown& b)
{
    if (a.places != b.places || a.shapes.size() != b.shapes.size())
        return false;
    for (size_t i = 0; i < a.shapes.size(); ++i)
        if (!SameShape(*a.shapes[i], *b.shapes[i]))
            return false;
    return true;
}

// An element of the first scene's first layer, by frame and id: the
// objects are found again after an undo.
struct Placed
{
    int frame = 0;
    int elementId = 0;
};

// A group opened from the stage, with the element that shows it too.
class EditedGroup : public EditedItem
{
protected:
    static CElementInst* At(const Placed& placed)
    {
        const CFrameModel* frame = Layer()->GetFrame(placed.frame);
        return frame ? frame->FindElement(placed.elementId) : nullptr;
    }
    static int GroupOf(const CElementInst* element)
    {
        const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
        return ref && ref->m_kind == CElementRef::Group ? ref->m_id : 0;
    }
    static Shown ShownBy(const Placed& placed)
    {
        Shown shown;
        Collect(GetCurrentMovie()->FindTimeline(CTimelineModel::Group, GroupOf(At(placed))), shown);
        return shown;
    }
    // The box of the set-up and a small box right of its left edge below
    // it, grouped at frame 1.
    void GroupTwoBoxes()
    {
        GoTo(1);
        AddRectangleElement(150, 250, 210, 300, 0);
        ClearSelection();
        Rebuild();
        m_view->OnEditSelectAll();
        m_view->OnModifyGroup();
        Rebuild();
    }
    // The selected element of frame 1 copied and pasted: the copy is the
    // one edited.
    void PasteCopyOfSelected()
    {
        m_view->OnEditCopy();
        m_view->OnEditPaste();
        Rebuild();
        m_edited = {1, GetSelectionEntryElement(GetSelectionList())->m_elementId};
        for (const CElementInst* e = Layer()->GetFrame(1)->GetElements().GetHead(); e; e = e->GetNext())
            if (e->m_elementId != m_edited.elementId)
                m_other = {1, e->m_elementId};
    }
    void OpenAt(const Placed& placed)
    {
        GoTo(placed.frame);
        SelectElements(At(placed)->m_layerId, placed.frame, &placed.elementId, 1);
        ASSERT_TRUE(EditSymbolInPlace());
        Rebuild();
    }

    // Frame 1's only element dragged down with Ctrl: the copy it leaves.
    void CtrlDragCopy(int down, Placed* copy)
    {
        UseTool(ToolTransform);
        const int original = Edited()->m_elementId;
        const QPoint grab = OnBox(0.5, 0.2);
        QWidget keys;
        QTest::keyPress(&keys, Qt::Key_Control, Qt::ControlModifier);
        DragTo(grab, grab + QPoint(0, down));
        QTest::keyRelease(&keys, Qt::Key_Control, Qt::NoModifier);
        for (const CElementInst* e = Layer()->GetFrame(1)->GetElements().GetHead(); e; e = e->GetNext())
            if (e->m_elementId != original)
                *copy = {1, e->m_elementId};
        ASSERT_NE(copy->elementId, 0) << "copied";
    }
    // Frame 1's group copied by F6 at frame 10, where it is opened.
    void ShareByF6AndOpen()
    {
        Layer()->InsertKeyFrame(10, 0);
        m_edited = {10, FirstElement(Scene(), 10)->m_elementId};
        m_other = {1, FirstElement(Scene(), 1)->m_elementId};
        OpenAt(m_edited);
    }
    // The edit, made in the open group that m_edited and m_other share,
    // changes only what m_edited shows, in one step; undone, the two share
    // the group again.
    void ExpectOnlyTheEditedSideChanges(const Edit& edit)
    {
        AddHistory(UNDO_CAPTION_DRAW);
        ASSERT_NE(GroupOf(At(m_other)), 0);
        ASSERT_EQ(GroupOf(At(m_edited)), GroupOf(At(m_other))) << "shared before the edit";
        const Shown before = ShownBy(m_other);
        edit.pick();
        ASSERT_FALSE(HasFatalFailure());
        const size_t steps = RecordedSteps().size();
        edit.apply();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(RecordedSteps().size(), steps + 1) << "one step";
        EXPECT_TRUE(SameShown(ShownBy(m_other), before)) << "the other keeps its group";
        EXPECT_FALSE(SameShown(ShownBy(m_edited), before)) << "the edited element shows the edit";

        UndoAndRefresh(m_document.get(), 1);
        ++m_mark;
        EXPECT_EQ(GroupOf(At(m_edited)), GroupOf(At(m_other))) << "undone, shared again";
    }
    // The element of the open group that shows a group, alone selected.
    void SelectInnerGroup()
    {
        const CTimelineModel* timeline = GetCurrentTimeline();
        const CElementInst* inner = timeline->GetLayers().GetHead()->GetFrame(1)->GetElements().FindIf(
            [](const CElementInst& e) { return e.GetFirstRef()->m_kind == CElementRef::Group; });
        ASSERT_NE(inner, nullptr);
        SelectElements(inner->m_layerId, 1, &inner->m_elementId, 1);
        Rebuild();
    }
    void OpenInnerGroup()
    {
        SelectInnerGroup();
        ASSERT_TRUE(EditSymbolInPlace());
        Rebuild();
    }

    // Writes inside an opened group of two boxes.
    Edit PaintBucketRed()
    {
        return {"the Paint Bucket",
                [this] {
                    GetWorkspace().SetCurrentFill(CFillStyle::Solid, Red, 100, 0, nullptr, nullptr, 0, false);
                    UseTool(ToolPaintBucket);
                },
                [this] { Click(OnBox(0.5, 0.5)); }};
    }
    Edit MoveDrag()
    {
        return {"a move drag", [this] { UseTool(ToolTransform); },
                [this] { DragTo(OnBox(0.2, 0.5), OnBox(0.2, 0.5) + QPoint(30, 20)); }};
    }
    Edit RectangleDrawn()
    {
        return {"a rectangle drawn",
                [this] {
                    SelectTool(ToolDrawing, RectangleToolSubKind, true, true);
                    m_view->ReadCurrentTool();
                },
                [this] { DragTo(OnBox(0.2, 2.5), OnBox(0.4, 3)); }};
    }

    Placed m_edited, m_other;
    int m_libraryId = 0;
};

struct GroupWay
{
    const char* name;
    // Shares a group between m_edited and m_other and opens m_edited's.
    std::function<void()> share;
};

} // namespace

TEST_F(EditedGroup, AWriteInsideASharedGroupLeavesTheOtherElementsGroupAsItWas)
{
    const GroupWay ways[] = {
        {"F6 in the span",
         [this] {
             GroupTwoBoxes();
             ShareByF6AndOpen();
         }},
        {"Copy and Paste",
         [this] {
             GroupTwoBoxes();
             SelectEdited();
             PasteCopyOfSelected();
             OpenAt(m_edited);
         }},
        {"a Ctrl-drag copy",
         [this] {
             GroupTwoBoxes();
             m_other = {1, Edited()->m_elementId};
             CtrlDragCopy(150, &m_edited);
             ASSERT_FALSE(HasFatalFailure());
             OpenAt(m_edited);
         }},
    };
    const Edit edits[] = {
        MoveDrag(),
        {"a pivot drag", [this] { UseTool(ToolTransform); },
         [this] { DragTo(OnBox(0.5, 0.5), OnBox(0.5, 0.5) + QPoint(30, 20)); }},
        {"an arrow key", [this] { SelectEdited(); }, [this] { QTest::keyClick(m_view.get(), Qt::Key_Right); }},
        {"Delete", [this] { SelectEdited(); }, [this] { m_view->OnEditDelete(); }},
        {"Cut", [this] { SelectEdited(); }, [this] { m_view->OnEditCut(); }},
        {"Paste",
         [this] {
             SelectEdited();
             m_view->OnEditCopy();
         },
         [this] { m_view->OnEditPaste(); }},
        {"Paste in Place",
         [this] {
             SelectEdited();
             m_view->OnEditCopy();
         },
         [this] { m_view->OnEditPasteInPlace(); }},
        RectangleDrawn(),
        {"a pencil stroke", [this] { SelectTool(ToolDrawing, DrawPencil, true, true); m_view->ReadCurrentTool(); },
         [this] { DragTo(OnBox(0.6, 2.5), OnBox(0.9, 3)); }},
        {"X in the Transform pane", [this] { SelectEdited(); },
         [] {
             CTransformRequest request;
             ASSERT_TRUE(MeasureSelection(GetSelectionList(), &request.values));
             request.values.x += 30;
             ASSERT_TRUE(ApplyTransformValues(request));
         }},
        {"Align Left", [this] { m_view->OnEditSelectAll(); }, [] { ASSERT_TRUE(RunArrangeCommand(ID_ALIGN_LEFT)); }},
        {"Send to Back", [this] { SelectEdited(); }, [] { ASSERT_TRUE(RunArrangeCommand(ID_SEND_TO_BACK)); }},
        {"Group", [this] { m_view->OnEditSelectAll(); }, [this] { m_view->OnModifyGroup(); }},
        {"Convert to Symbol", [this] { SelectEdited(); },
         [] {
             CConvertToSymbolPane pane(nullptr);
             pane.GetNameEdit()->setText("Box");
             pane.OnOK();
         }},
        {"a library item placed",
         [this] {
             const CTimelineModel* ball = GetCurrentMovie()->NewTimeline(CTimelineModel::Graphic, "Ball");
             std::unique_ptr<CElementInst> entry = NewSymbolInstance(CElementRef::Graphic, ball->m_id, 0, 0);
             entry->m_itemName = "Ball";
             m_libraryId = AddSymbolToMovie(std::move(entry));
         },
         [this] { ASSERT_TRUE(PlaceLibraryItemOnStage(m_libraryId, CElementRef::Graphic, 400, 300)); }},
        {"Insert Layer", [] {}, [] { ASSERT_TRUE(RunLayerCommand(ID_MOVIE_INSERT_LAYER)); }},
        {"a new text",
         [this] {
             SelectTool(ToolDrawing, TextToolSubKind, true, false);
             m_view->ReadCurrentTool();
         },
         [this] {
             DragTo(OnBox(0.2, 2.5), OnBox(0.8, 3));
             ASSERT_NE(m_view->GetTextEditor(), nullptr);
             QTest::keyClicks(m_view.get(), "ab");
             m_view->EndTextEditing();
         }},
    };
    for (const GroupWay& way : ways)
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + " after " + way.name);
            BackToTheBox();
            m_edited = m_other = {};
            way.share();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(GetCurrentTimeline()->m_id, GroupOf(At(m_edited))) << "the group is open";
            ExpectOnlyTheEditedSideChanges(edit);
        }
}

// A group inside a group that F6 shared: a write inside the inner one, and
// the outer one's Ungroup and Break Apart of the inner, change only frame
// 10's groups.
TEST_F(EditedGroup, AWriteInsideANestedGroupLeavesTheOuterGroupsOtherCopyAsItWas)
{
    const Edit edits[] = {
        {"an arrow key in the inner group",
         [this] {
             OpenInnerGroup();
             SelectEdited();
         },
         [this] { QTest::keyClick(m_view.get(), Qt::Key_Right); }},
        {"Delete in the inner group",
         [this] {
             OpenInnerGroup();
             SelectEdited();
         },
         [this] { m_view->OnEditDelete(); }},
        {"Ungroup of the inner group", [this] { SelectInnerGroup(); }, [this] { m_view->OnModifyUngroup(); }},
        {"Break Apart of the inner group", [this] { SelectInnerGroup(); }, [this] { m_view->OnModifyBreakApart(); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        BackToTheBox();
        // The box grouped, then grouped again with a small box.
        GoTo(1);
        SelectEdited();
        m_view->OnModifyGroup();
        GroupTwoBoxes();
        ShareByF6AndOpen();
        ASSERT_FALSE(HasFatalFailure());
        ExpectOnlyTheEditedSideChanges(edit);
    }
}

// A group copied at the scene and pasted into itself once opened, or into a
// group it holds: the paste shows a new group with what the copied one
// showed, never a group that holds the timeline pasted into.
TEST_F(EditedGroup, AGroupPastedIntoItselfIsACopyOfIt)
{
    const struct
    {
        const char* name;
        bool nested;
        void (CDrawView::*paste)();
    } roads[] = {
        {"Paste into the opened group", false, &CDrawView::OnEditPaste},
        {"Paste in Place into the opened group", false, &CDrawView::OnEditPasteInPlace},
        {"Paste into the group the opened one holds", true, &CDrawView::OnEditPaste},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        BackToTheBox();
        GoTo(1);
        if (road.nested) {
            SelectEdited();
            m_view->OnModifyGroup();
        }
        GroupTwoBoxes();
        m_edited = {1, FirstElement(Scene(), 1)->m_elementId};
        // Opened once, a group keeps the view it was opened with, so a copy
        // taken after that equals it, and a paste reuses it.
        const auto open = [&] {
            OpenAt(m_edited);
            if (road.nested)
                OpenInnerGroup();
        };
        open();
        GoToEditPathLevelNamed(Scene()->m_name);
        Rebuild();
        const Shown before = ShownBy(m_edited);
        SelectEdited();
        m_view->OnEditCopy();
        open();
        ASSERT_FALSE(HasFatalFailure());

        (m_view.get()->*road.paste)();
        Rebuild();
        const CTimelineModel* into = GetCurrentTimeline();
        const CElementInst* pasted = GetSelectionEntryElement(GetSelectionList());
        const CTimelineModel* group = pasted ? FindGroupTimeline(*pasted) : nullptr;
        ASSERT_NE(group, nullptr) << "the paste shows a group";
        ASSERT_FALSE(group->ContainsSymbol(TimelineKindToElementKind(into->m_kind), into->m_id, *GetCurrentMovie()))
            << "the pasted group holds the timeline it was pasted into";
        Shown shown;
        Collect(group, shown);
        EXPECT_TRUE(SameShown(shown, before)) << "the pasted group shows what the copied one showed";
    }
}

// Inside a shared group, an action that writes nothing leaves the movie as
// it was: a selection makes no copy, takes no id and records no step; a
// move of the playhead or out of the group records its step but shares on.
TEST_F(EditedGroup, ActionsThatWriteNothingInsideASharedGroupLeaveItShared)
{
    struct Action
    {
        const char* name;
        std::function<void()> run;
        bool recordsStep;
    };
    const Action actions[] = {
        {"a click that selects", [this] { Click(OnBox(0.5, 0.5)); }, false},
        {"a press and release that move nothing", [this] { DragTo(OnBox(0.2, 0.5), OnBox(0.2, 0.5)); }, false},
        {"a rubber band", [this] { DragTo(OnBox(0, 0) - QPoint(10, 10), OnBox(1, 1) + QPoint(10, 10)); }, false},
        {"Step Forward", [] { RunPlayheadCommand(StepForward); }, true},
        {"back to the scene", [] { GoToEditPathLevelNamed(Scene()->m_name); }, true},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        BackToTheBox();
        GroupTwoBoxes();
        ShareByF6AndOpen();
        ASSERT_FALSE(HasFatalFailure());
        // A group timeline of two frames, for the playhead to move.
        GetCurrentTimeline()->GetLayers().GetHead()->InsertFrames(2, 1);
        AddHistory(UNDO_CAPTION_DRAW);
        m_document->SetModifiedFlag(false);
        UseTool(ToolTransform);
        const int group = GroupOf(At(m_edited));
        const CMovieModel& movie = *GetCurrentMovie();
        const int groups = movie.GetTimelineList(CTimelineModel::Group)->GetCount();
        const int lastId = movie.m_lastTimelineId;
        const size_t steps = RecordedSteps().size();

        action.run();
        EXPECT_EQ(GroupOf(At(m_edited)), group);
        EXPECT_EQ(GroupOf(At(m_other)), group);
        EXPECT_EQ(movie.GetTimelineList(CTimelineModel::Group)->GetCount(), groups);
        EXPECT_EQ(movie.m_lastTimelineId, lastId);
        EXPECT_EQ(RecordedSteps().size(), steps + (action.recordsStep ? 1 : 0));
        if (!action.recordsStep)
            EXPECT_FALSE(m_document->IsModified());
    }
}

namespace {

// A group and its copy on one keyframe: the user opens one of the two, and
// a write inside changes only the opened one, whichever is first in the
// frame's list, whichever road opened it.
class OpenedGroup : public EditedGroup
{
protected:
    // The index of the element in frame 1's list.
    static int IndexOf(const Placed& placed)
    {
        int index = 0;
        for (const CElementInst* e = Layer()->GetFrame(1)->GetElements().GetHead(); e; e = e->GetNext(), ++index)
            if (e->m_elementId == placed.elementId)
                return index;
        return -1;
    }
    // The grouped boxes copied on frame 1: the copy, selected after the
    // paste, is m_copy.
    void CopyByPaste(bool inPlace)
    {
        GroupTwoBoxes();
        m_original = {1, Edited()->m_elementId};
        SelectElements(Layer()->m_id, 1, &m_original.elementId, 1);
        m_view->OnEditCopy();
        if (inPlace)
            m_view->OnEditPasteInPlace();
        else
            m_view->OnEditPaste();
        Rebuild();
        m_copy = {1, GetSelectionEntryElement(GetSelectionList())->m_elementId};
        ASSERT_NE(m_copy.elementId, m_original.elementId);
    }
    void CopyByCtrlDrag()
    {
        GroupTwoBoxes();
        m_original = {1, Edited()->m_elementId};
        CtrlDragCopy(250, &m_copy);
    }
    // The copy goes first or last in the list.
    void PutCopy(bool first)
    {
        for (const UINT command : {ID_SEND_TO_BACK, ID_BRING_TO_FRONT}) {
            if ((IndexOf(m_copy) < IndexOf(m_original)) == first)
                break;
            ClearSelection();
            SelectElements(Layer()->m_id, 1, &m_copy.elementId, 1);
            ASSERT_TRUE(RunArrangeCommand(command));
        }
        ASSERT_EQ(IndexOf(m_copy) < IndexOf(m_original), first);
        ClearSelection();
        Rebuild();
    }
    // Double-clicks the element of the current timeline with the Transform
    // tool, where the stage picks it rather than an element over it.
    void DoubleClickOn(const CElementInst* element)
    {
        ASSERT_NE(element, nullptr);
        UseTool(ToolTransform);
        for (int y = 1; y < 20; ++y)
            for (int x = 1; x < 20; ++x) {
                const QPoint p = OnBoxOf(element, x / 20.0, y / 20.0);
                const CDisplayItem* picked = m_view->HitTestHover(p.x(), p.y());
                if (picked && picked->m_elementId == element->m_elementId) {
                    DoubleClick(p);
                    Rebuild();
                    return;
                }
            }
        FAIL() << "the stage picks the element nowhere";
    }
    // Opens the element of frame 1 and names the sides compared.
    void Open(const Placed& opened, const Placed& other, bool doubleClick)
    {
        GoTo(1);
        if (doubleClick) {
            DoubleClickOn(At(opened));
        } else {
            SelectElements(Layer()->m_id, 1, &opened.elementId, 1);
            m_view->OnEditSymbol();
            Rebuild();
        }
        ASSERT_EQ(GetCurrentTimeline()->m_id, GroupOf(At(opened))) << "the group is open";
        ASSERT_EQ(GetCurrentTimeline()->GetEditPathOpening().elementId, opened.elementId) << "the element clicked";
        ASSERT_EQ(GroupOf(At(other)), GroupOf(At(opened))) << "shared before the edit";
        m_openedSide = [opened] { return ShownBy(opened); };
        m_otherSide = [other] { return ShownBy(other); };
    }

    enum CopyWay { Paste, PasteInPlace, CtrlDrag };
    // The grouped boxes copied, the copy put first or last in the list.
    void CopyAndPut(CopyWay way, bool copyFirst)
    {
        if (way == CtrlDrag)
            CopyByCtrlDrag();
        else
            CopyByPaste(way == PasteInPlace);
        ASSERT_FALSE(HasFatalFailure());
        PutCopy(copyFirst);
    }
    // The grouped boxes copied, the copy put first or last in the list, and
    // the copy or the original opened.
    std::function<void()> CopyAndOpen(CopyWay way, bool copyFirst, bool openCopy, bool doubleClick)
    {
        return [=, this] {
            CopyAndPut(way, copyFirst);
            ASSERT_FALSE(HasFatalFailure());
            if (openCopy)
                Open(m_copy, m_original, doubleClick);
            else
                Open(m_original, m_copy, doubleClick);
        };
    }

    // The Movie Explorer and the Library pane beside the stage.
    void TearDown() override
    {
        CEditingPanes panes = GetEditingPanes();
        panes.explorer = &m_panes.explorer;
        panes.library = &m_panes.library;
        SetEditingPanes(panes);
        m_explorer.reset();
        m_library.reset();
        EditedGroup::TearDown();
    }
    CMovieexplorer& Explorer()
    {
        if (!m_explorer) {
            m_explorer = std::make_unique<CMovieexplorer>();
            m_explorer->resize(300, 900);
            m_explorer->show();
            CEditingPanes panes = GetEditingPanes();
            panes.explorer = m_explorer.get();
            SetEditingPanes(panes);
        }
        return *m_explorer;
    }
    void ClickExplorerNode(const CExplorerNode& node)
    {
        Explorer().Rebuild();
        QTreeWidget* tree = m_explorer->GetTree();
        QTreeWidgetItem* item = m_explorer->ItemOf(node);
        ASSERT_NE(item, nullptr) << "the explorer lists the node";
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
    }
    // A search in a new explorer, which goes to the first match.
    void FindInExplorer(const char* text)
    {
        m_explorer.reset();
        Explorer().Rebuild();
        QLineEdit* edit = m_explorer->GetFindEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Library > Find First Instance on the library item.
    void FindFirstInstance(int libraryId)
    {
        if (!m_library) {
            m_library = std::make_unique<CLibrary>();
            CEditingPanes panes = GetEditingPanes();
            panes.library = m_library.get();
            SetEditingPanes(panes);
        }
        RefreshLibraryPane();
        ASSERT_TRUE(m_library->SelectItem(CElementRef::Graphic, libraryId));
        const std::unique_ptr<QMenu> menu(m_library->CreateContextMenu());
        for (QAction* action : menu->actions())
            if (action->text() == LibraryText(IDS_MENU_FIND_INSTANCE)) {
                action->trigger();
                return;
            }
        FAIL() << "no Find First Instance";
    }
    // An instance of a new graphic "Ball" last in the list of the group that
    // the original shows; its library id.
    int PutBallInGroup()
    {
        CMovieModel* movie = GetCurrentMovie();
        const CTimelineModel* ball = movie->NewTimeline(CTimelineModel::Graphic, "Ball");
        std::unique_ptr<CElementInst> entry = NewSymbolInstance(CElementRef::Graphic, ball->m_id, 0, 0);
        entry->m_itemName = "Ball";
        const int libraryId = AddSymbolToMovie(std::move(entry));
        const CTimelineModel* group = movie->FindTimeline(CTimelineModel::Group, GroupOf(At(m_original)));
        CFrameModel* frame = group->GetLayers().GetHead()->GetFrame(1);
        auto* instance = NewSymbolInstance(CElementRef::Graphic, ball->m_id, 900, 900).release();
        instance->m_itemName = "Ball";
        instance->m_elementId = static_cast<int>(movie->NewElementId());
        instance->m_layerId = frame->m_layerId;
        instance->m_frameNumber = 1;
        frame->GetElements().Append(instance);
        AddHistory(UNDO_CAPTION_DRAW);
        return libraryId;
    }
    // After a road that reached the group without an element: the group is
    // open through the first of the two in frame 1's list.
    void ExpectOpenedThroughTheFirst()
    {
        const Placed first = IndexOf(m_copy) < IndexOf(m_original) ? m_copy : m_original;
        const Placed other = first.elementId == m_copy.elementId ? m_original : m_copy;
        Rebuild();
        ASSERT_EQ(GetCurrentTimeline()->m_id, GroupOf(At(first))) << "the group is open";
        ASSERT_EQ(GetCurrentMovie()->GetEditPathLevels().size(), 2u);
        const CEditPathOpening& opened = GetCurrentTimeline()->GetEditPathOpening();
        ASSERT_EQ(opened.elementId, first.elementId) << "opened through the first that shows it";
        ASSERT_EQ(opened.frame, 1);
        ASSERT_EQ(Scene()->GetCurrentFrame(), 1);
        m_openedSide = [first] { return ShownBy(first); };
        m_otherSide = [other] { return ShownBy(other); };
    }
    enum Road { ExplorerNode, ExplorerFind, LibraryUse };
    // The grouped boxes copied, the copy put first or last in the list, and
    // the group reached by the road from the frame.
    std::function<void()> CopyAndReach(CopyWay way, bool copyFirst, Road road, int fromFrame = 1)
    {
        return [=, this] {
            CopyAndPut(way, copyFirst);
            ASSERT_FALSE(HasFatalFailure());
            const int ball = PutBallInGroup();
            if (fromFrame != 1) {
                // Frames from 15 on show nothing.
                Layer()->ConvertToBlankKeyFrame(15);
                Layer()->UpdateTweens();
                AddHistory(UNDO_CAPTION_DRAW);
            }
            GoTo(fromFrame);
            switch (road) {
            case ExplorerNode:
                ClickExplorerNode({GroupOf(At(m_original)), 0, 0, 0});
                break;
            case ExplorerFind:
                FindInExplorer("Ball");
                ASSERT_EQ(m_explorer->NodeOf(m_explorer->GetTree()->currentItem()).timelineId, GroupOf(At(m_original)))
                    << "found inside the group";
                break;
            case LibraryUse:
                FindFirstInstance(ball);
                break;
            }
            ASSERT_FALSE(HasFatalFailure());
            ExpectOpenedThroughTheFirst();
        };
    }

    Placed m_original, m_copy;
    std::function<Shown()> m_openedSide, m_otherSide;
    std::unique_ptr<CMovieexplorer> m_explorer;
    std::unique_ptr<CLibrary> m_library;
};

struct OpenWay
{
    const char* name;
    // Makes the copy and opens one of the two.
    std::function<void()> open;
};

// The stage's edits at a plain frame, and actions on the stage that change
// nothing.
class StageEditAt : public EditedGroup
{
protected:
    // What the movie shows as a project file stores it: every timeline's
    // layers with their frames and elements, and every shape with its fill
    // geometry; left out are the view state (selection, current layer) and
    // the elements' record of a valid display, which a click changes
    // without changing the movie.
    static Bytes MovieBytes()
    {
        const std::unique_ptr<CMovieModel> copy(GetCurrentMovie()->Clone());
        Bytes bytes;
        const auto add = [&](const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
        add(Bytes{uint8_t(copy->m_lastTimelineId), uint8_t(copy->m_lastTimelineId >> 8)});
        copy->ForEachTimeline([&](CTimelineModel& timeline) {
            add(Bytes{uint8_t(timeline.m_id), uint8_t(timeline.m_id >> 8)});
            for (CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
                layer->InvalidateElements();
                add(StoreBytes(*layer, ProjectDataVersion));
            }
            return false;
        });
        for (CShapeModel* shape = copy->GetShapes().GetHead(); shape; shape = shape->GetNext())
            add(StoreBytes(*shape, ProjectDataVersion));
        return bytes;
    }
    // What a frame of a layer, or of the scene's first layer, shows.
    static Shown ShownOn(const CLayerModel& layer, int frame)
    {
        Shown shown;
        if (const CFrameModel* record = layer.GetFrame(frame))
            CollectFrame(*record, "", shown);
        return shown;
    }
    static Shown ShownAt(int frame) { return ShownOn(*Layer(), frame); }
    static Shown ShownByScene()
    {
        Shown shown;
        Collect(Scene(), shown);
        return shown;
    }
    // The keyframes of the scene's first layer: K for a keyframe, '.' else.
    static std::string KeyFrames()
    {
        std::string cells;
        for (const CFrameModel* f = Layer()->GetFrames().GetHead(); f; f = f->GetNext())
            cells += f->IsKeyFrame() ? 'K' : '.';
        return cells;
    }
    // Transform handle i of the edited element (0-3 the corners from the
    // top left, clockwise), in client pixels.
    QPoint Handle(int i)
    {
        Rebuild();
        const CElementInst* e = Edited();
        const CDisplayItem* item =
            FindDisplayItemById(e->m_layerId, GetCurrentTimeline()->GetCurrentFrame(), e->m_elementId);
        return item ? QPoint(qRound(item->m_handleX[i]), qRound(item->m_handleY[i])) : QPoint();
    }
    // A fill handle of the fill the Fill Transform tool picked.
    QPoint FillHandle(int slot) const
    {
        const CPointD p = m_view->GetPaintTool().GetFillHandles().Slot(slot);
        return QPoint(qRound(p.x), qRound(p.y));
    }
    void DoubleClick(QPoint p)
    {
        Send(QEvent::MouseButtonPress, p);
        Send(QEvent::MouseButtonRelease, p);
        QMouseEvent event(QEvent::MouseButtonDblClick, p, m_view->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &event);
        Send(QEvent::MouseButtonRelease, p);
    }
    void UseDrawingTool(int subKind)
    {
        SelectTool(ToolDrawing, subKind, true, true);
        m_view->ReadCurrentTool();
    }
    static void UseSetUpFill()
    {
        const int ratios[2] = {0, 255};
        const COLORREF colors[2] = {RGB(255, 255, 255) | 0x64000000, Blue | 0x64000000};
        GetWorkspace().SetCurrentFill(CFillStyle::LinearGradient, Blue, 100, 2, ratios, colors, 0, false);
    }
    // The scene's second layer, below the box's: an empty keyframe at frame
    // 1 shown to frame 20, kept by the undo of later steps.
    static CLayerModel* Layer2() { return Scene()->GetLayers().GetAt(1); }
    void AddSecondLayer()
    {
        CLayerModel* layer = Scene()->InsertLayer("", 0, true);
        ASSERT_NE(layer, nullptr);
        BuildLayer(*layer, "E" + std::string(19, '_'), 0);
        ASSERT_EQ(Layer2(), layer);
        AddHistory(UNDO_CAPTION_DRAW);
        m_mark = RecordedSteps().size();
    }
    static std::string KeyFramesOf(const CLayerModel& layer)
    {
        std::string cells;
        for (const CFrameModel* f = layer.GetFrames().GetHead(); f; f = f->GetNext())
            cells += f->IsKeyFrame() ? 'K' : '.';
        return cells;
    }
    // The edit at frame 5 of the box's layer, that layer or the other one
    // current, and its undo.
    void TryAtFrame5(const Edit& edit, bool otherCurrent, const std::string& otherLayer);
    // The kinds of the elements of a layer's frame, in list order.
    static std::string Kinds(const CLayerModel& layer, int frame)
    {
        std::string kinds;
        const CFrameModel* record = layer.GetFrame(frame);
        for (const CElementInst* e = record ? record->GetElements().GetHead() : nullptr; e; e = e->GetNext())
            kinds += std::to_string(e->GetKind()) + ' ';
        return kinds;
    }

    // The keyframes and the kinds of every frame of the scene's layers.
    static std::string Layers()
    {
        std::string layers;
        for (const CLayerModel* layer = Scene()->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            layers += KeyFramesOf(*layer) + ':';
            for (int frame = 1; frame <= 20; ++frame)
                layers += Kinds(*layer, frame) + '/';
            layers += '\n';
        }
        return layers;
    }

    // The glyphs of the text an element shows; -1 without one.
    static int GlyphCount(const CElementInst* element)
    {
        const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
        const CTextField* text = ref && ref->m_kind == CElementRef::Text ? FindText(ref->m_id) : nullptr;
        return text ? text->GetGlyphs().GetCount() : -1;
    }
    // A point of the element's box where the stage finds it (on a glyph of
    // a text).
    QPoint OnElement(const CElementInst& element)
    {
        for (double fy = 0.1; fy < 1; fy += 0.1)
            for (double fx = 0.02; fx < 1; fx += 0.02) {
                const QPoint p = OnBoxOf(&element, fx, fy);
                const CDisplayItem* item = HitTestDisplayItem(p.x(), p.y());
                if (item && item->m_elementId == element.m_elementId)
                    return p;
            }
        ADD_FAILURE() << "the element is not found on the stage";
        return {};
    }
    // As a click on the layer's cell at the playhead leaves it: the layer
    // current, the stage's selection kept.
    static void MakeCurrent(const CLayerModel* layer) { ASSERT_NE(SetCurrentLayer(layer->m_id), nullptr); }
    // The plain frames of the layers copy their first keyframe as drawn,
    // outline allowance and all, so that drawing them stores nothing new;
    // the state that BackToTheBox goes back to.
    void SettleFirstKeyframes(std::initializer_list<CLayerModel*> layers)
    {
        ClearSelection();
        Rebuild();
        for (CLayerModel* layer : layers) {
            layer->GetFrame(1)->m_dirty = true;
            layer->UpdateTweens();
        }
        AddHistory(UNDO_CAPTION_DRAW);
        m_mark = RecordedSteps().size();
    }
    // Convert to Symbol > OK: a movie clip named "Boxes".
    static void ConvertToSymbolInDialog()
    {
        CConvertToSymbolPane pane(nullptr);
        pane.GetNameEdit()->setText("Boxes");
        pane.OnOK();
    }
    // A Shift-click adds the element under it to the selection.
    void ShiftClick(QPoint p)
    {
        Send(QEvent::MouseMove, p);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, p, m_view->mapToGlobal(p), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::ShiftModifier);
            QApplication::sendEvent(m_view.get(), &event);
        }
    }
    static int SelectedCount()
    {
        int count = 0;
        for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext())
            ++count;
        return count;
    }
    // The layer's keyframes, and each frame's elements with their places.
    static std::string LayerFrames(const CLayerModel& layer)
    {
        std::string frames = KeyFramesOf(layer);
        for (const CFrameModel* f = layer.GetFrames().GetHead(); f; f = f->GetNext()) {
            Shown shown;
            CollectFrame(*f, "", shown);
            frames += '\n';
            for (const std::string& place : shown.places)
                frames += place + ';';
        }
        return frames;
    }
    // A right-click selects the element under it for the stage's menu.
    void RightClick(QPoint p)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, p, m_view->mapToGlobal(p), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(m_view.get(), &event);
        }
    }
};

} // namespace

TEST_F(OpenedGroup, AWriteInsideTheOpenedGroupChangesItAndNotItsCopy)
{
    const auto back = [] {
        GoToEditPathLevelNamed(Scene()->m_name);
        ASSERT_EQ(GetCurrentTimeline(), Scene());
    };
    const OpenWay ways[] = {
        {"the original opened by a double-click, a pasted copy first", CopyAndOpen(Paste, true, false, true)},
        {"the original opened by a double-click, a pasted copy last", CopyAndOpen(Paste, false, false, true)},
        {"a pasted copy opened by a double-click", CopyAndOpen(Paste, true, true, true)},
        {"the original under a copy pasted in place, opened by Edit Selected",
         CopyAndOpen(PasteInPlace, true, false, false)},
        {"a copy pasted in place, opened by Edit Selected", CopyAndOpen(PasteInPlace, false, true, false)},
        {"the original opened by a double-click, a Ctrl-drag copy first", CopyAndOpen(CtrlDrag, true, false, true)},
        {"the original opened by a double-click, a Ctrl-drag copy last", CopyAndOpen(CtrlDrag, false, false, true)},
        {"a Ctrl-drag copy opened by a double-click", CopyAndOpen(CtrlDrag, true, true, true)},
        {"the original opened, left and entered again by undo",
         [this, back] {
             CopyAndOpen(Paste, true, false, true)();
             back();
             UndoAndRefresh(m_document.get(), 1);
             ++m_mark;
             Rebuild();
             ASSERT_EQ(GetCurrentTimeline()->m_id, GroupOf(At(m_original)));
         }},
        {"the original, its inner group opened and left again by the path bar",
         [this] {
             GoTo(1);
             SelectEdited();
             m_view->OnModifyGroup();
             CopyAndOpen(Paste, true, false, true)();
             ASSERT_FALSE(HasFatalFailure());
             const CTimelineModel* outer = GetCurrentTimeline();
             OpenInnerGroup();
             ASSERT_NE(GetCurrentTimeline(), outer);
             GoToEditPathLevelNamed(outer->m_name);
             Rebuild();
             ASSERT_EQ(GetCurrentTimeline()->m_id, GroupOf(At(m_original)));
         }},
        {"the group's node in the Movie Explorer, a pasted copy first", CopyAndReach(Paste, true, ExplorerNode)},
        {"the group's node in the Movie Explorer, a Ctrl-drag copy last", CopyAndReach(CtrlDrag, false, ExplorerNode)},
        {"the group's node in the Movie Explorer at a frame without it",
         CopyAndReach(Paste, false, ExplorerNode, 17)},
        {"Find in the Movie Explorer, a pasted copy last", CopyAndReach(Paste, false, ExplorerFind)},
        {"Find in the Movie Explorer, a Ctrl-drag copy first", CopyAndReach(CtrlDrag, true, ExplorerFind)},
        {"the library's Find First Instance, a copy pasted in place first",
         CopyAndReach(PasteInPlace, true, LibraryUse)},
        {"an F6 copy's group from the Movie Explorer at the copy's frame",
         [this] {
             GroupTwoBoxes();
             Layer()->InsertKeyFrame(10, 0);
             AddHistory(UNDO_CAPTION_DRAW);
             const Placed copy{10, FirstElement(Scene(), 10)->m_elementId};
             const Placed original{1, FirstElement(Scene(), 1)->m_elementId};
             GoTo(10);
             ClickExplorerNode({GroupOf(At(copy)), 0, 0, 0});
             ASSERT_FALSE(HasFatalFailure());
             Rebuild();
             ASSERT_EQ(GetCurrentTimeline()->m_id, GroupOf(At(copy)));
             ASSERT_EQ(GetCurrentTimeline()->GetEditPathOpening().elementId, copy.elementId);
             m_openedSide = [copy] { return ShownBy(copy); };
             m_otherSide = [original] { return ShownBy(original); };
         }},
        {"an inner group's node in the Movie Explorer, its outer group pasted first",
         [this] {
             GoTo(1);
             SelectEdited();
             m_view->OnModifyGroup();
             GroupTwoBoxes();
             m_original = {1, Edited()->m_elementId};
             SelectElements(Layer()->m_id, 1, &m_original.elementId, 1);
             m_view->OnEditCopy();
             m_view->OnEditPaste();
             m_copy = {1, GetSelectionEntryElement(GetSelectionList())->m_elementId};
             PutCopy(true);
             ASSERT_FALSE(HasFatalFailure());
             // The group that the outer group of the element shows.
             const auto innerOf = [](const Placed& outer) {
                 const CTimelineModel* group =
                     GetCurrentMovie()->FindTimeline(CTimelineModel::Group, GroupOf(At(outer)));
                 return GetCurrentMovie()->FindTimeline(
                     CTimelineModel::Group, GroupOf(group->GetLayers().GetHead()->GetFrame(1)->GetElements().FindIf(
                                                [](const CElementInst& e) { return GroupOf(&e) != 0; })));
             };
             ClickExplorerNode({innerOf(m_original)->m_id, 0, 0, 0});
             ASSERT_FALSE(HasFatalFailure());
             Rebuild();
             const std::vector<CMovieModel::CEditPathLevel> path = GetCurrentMovie()->GetEditPathLevels();
             ASSERT_EQ(path.size(), 3u);
             ASSERT_EQ(path[1].openedFrom.elementId, m_copy.elementId) << "the outer group through the first";
             ASSERT_EQ(GetCurrentTimeline(), innerOf(m_copy));
             const Placed copy = m_copy, original = m_original;
             m_openedSide = [=] {
                 Shown shown;
                 Collect(innerOf(copy), shown);
                 return shown;
             };
             m_otherSide = [=] {
                 Shown shown;
                 Collect(innerOf(original), shown);
                 return shown;
             };
         }},
        {"the copy of an inner group opened at depth 2 inside the original outer group",
         [this, back] {
             // The box grouped, then grouped again with a small box; inside,
             // the inner group is copied.
             GoTo(1);
             SelectEdited();
             m_view->OnModifyGroup();
             GroupTwoBoxes();
             const Placed outer{1, Edited()->m_elementId};
             OpenAt(outer);
             SelectInnerGroup();
             const CElementInst* inner = GetSelectionEntryElement(GetSelectionList());
             ASSERT_NE(inner, nullptr);
             const int innerId = inner->m_elementId;
             m_view->OnEditCopy();
             m_view->OnEditPaste();
             const int innerCopyId = GetSelectionEntryElement(GetSelectionList())->m_elementId;
             back();
             // The outer group copied, the copy first in the list.
             m_original = outer;
             ClearSelection();
             SelectElements(Layer()->m_id, 1, &m_original.elementId, 1);
             m_view->OnEditCopy();
             m_view->OnEditPaste();
             m_copy = {1, GetSelectionEntryElement(GetSelectionList())->m_elementId};
             PutCopy(true);
             Open(m_original, m_copy, true);
             ASSERT_FALSE(HasFatalFailure());
             const int outerGroup = GetCurrentTimeline()->m_id;
             const auto innerOf = [outerGroup](int elementId) {
                 const CTimelineModel* timeline = GetCurrentMovie()->FindTimeline(CTimelineModel::Group, outerGroup);
                 return timeline->GetLayers().GetHead()->GetFrame(1)->FindElement(elementId);
             };
             DoubleClickOn(innerOf(innerCopyId));
             ASSERT_EQ(GetCurrentTimeline()->m_id, GroupOf(innerOf(innerCopyId))) << "the inner copy is open";
             const Placed copy = m_copy;
             m_openedSide = [=] {
                 Shown shown;
                 Collect(GetCurrentMovie()->FindTimeline(CTimelineModel::Group, GroupOf(innerOf(innerCopyId))), shown);
                 return shown;
             };
             m_otherSide = [=] {
                 Shown shown = ShownBy(copy);
                 Collect(GetCurrentMovie()->FindTimeline(CTimelineModel::Group, GroupOf(innerOf(innerId))), shown);
                 return shown;
             };
         }},
    };
    const Edit edits[] = {
        PaintBucketRed(),
        MoveDrag(),
        RectangleDrawn(),
    };
    for (const OpenWay& way : ways)
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + " with " + way.name);
            BackToTheBox();
            m_original = m_copy = {};
            // The small box is drawn blue, which the Paint Bucket's red changes.
            GetWorkspace().SetCurrentFill(CFillStyle::Solid, Blue, 100, 0, nullptr, nullptr, 0, false);
            way.open();
            ASSERT_FALSE(HasFatalFailure());
            const Shown opened = m_openedSide(), other = m_otherSide();
            edit.pick();
            edit.apply();
            ASSERT_FALSE(HasFatalFailure());
            back();
            EXPECT_TRUE(SameShown(m_otherSide(), other)) << "the other keeps its look";
            EXPECT_FALSE(SameShown(m_openedSide(), opened)) << "the opened one shows the edit";
        }
}

// At the movie's timeline id limit a shared group splits with a free id
// below it; with none free it does not open, and the movie stays as it was.
TEST_F(EditedGroup, AtTheTimelineIdLimitASharedGroupTakesAFreeIdOrDoesNotOpen)
{
    for (const bool oneFree : {true, false}) {
        SCOPED_TRACE(oneFree ? "a free id below the limit" : "no free id");
        BackToTheBox();
        GroupTwoBoxes();
        Layer()->InsertKeyFrame(10, 0);
        m_edited = {10, FirstElement(Scene(), 10)->m_elementId};
        m_other = {1, FirstElement(Scene(), 1)->m_elementId};
        // Empty graphics take every id up to the limit.
        CMovieModel& movie = *GetCurrentMovie();
        int filler = 0;
        while (movie.m_lastTimelineId < CMovieModel::MaxTimelineId) {
            auto timeline = std::make_unique<CTimelineModel>();
            timeline->m_kind = CTimelineModel::Graphic;
            filler = movie.AddTimeline(std::move(timeline))->m_id;
        }
        if (oneFree)
            movie.DeleteTimeline(filler - 1);
        AddHistory(UNDO_CAPTION_DRAW);
        const int timelines = movie.GetTimelineList(CTimelineModel::Graphic)->GetCount() +
                              movie.GetTimelineList(CTimelineModel::Group)->GetCount();
        const size_t steps = RecordedSteps().size();
        if (!oneFree) {
            // Each road that opens the group, through the element selected
            // or through the first that shows it.
            const int group = GroupOf(At(m_edited));
            const std::vector<std::pair<const char*, std::function<bool()>>> roads{
                {"Edit in Place", [] { return EditSymbolInPlace() != nullptr; }},
                {"an item's uses or Find", [group] { return GoToItemRef(CTimelineModel::Group, group, 0, 1, 0) != 0; }},
                {"the Movie Explorer",
                 [this, group] {
                     GoToExplorerNode(group, 0, 0, 0);
                     return GetCurrentTimeline() != Scene();
                 }},
            };
            for (const auto& [road, open] : roads) {
                SCOPED_TRACE(road);
                CMessageBoxCapture boxes;
                GoTo(m_edited.frame);
                SelectElements(Layer()->m_id, m_edited.frame, &m_edited.elementId, 1);
                EXPECT_FALSE(open());
                EXPECT_EQ(GetCurrentTimeline(), Scene());
                EXPECT_EQ(GetCurrentMovie()->GetEditPathLevels().size(), 1u);
                ASSERT_EQ(boxes.Texts().size(), 1u);
                EXPECT_NE(boxes.Texts()[0].Find("Too many symbols"), -1);
                EXPECT_EQ(GroupOf(At(m_edited)), GroupOf(At(m_other)));
                EXPECT_EQ(movie.GetTimelineList(CTimelineModel::Graphic)->GetCount() +
                              movie.GetTimelineList(CTimelineModel::Group)->GetCount(),
                          timelines);
                EXPECT_EQ(movie.m_lastTimelineId, CMovieModel::MaxTimelineId);
                EXPECT_EQ(RecordedSteps().size(), steps);
            }
            continue;
        }
        CMessageBoxCapture boxes;
        GoTo(m_edited.frame);
        SelectElements(Layer()->m_id, m_edited.frame, &m_edited.elementId, 1);
        ASSERT_TRUE(EditSymbolInPlace());
        Rebuild();
        const Edit paint = PaintBucketRed();
        paint.pick();
        paint.apply();
        EXPECT_EQ(GroupOf(At(m_other)), filler - 1) << "the other side's copy took the free id";
        EXPECT_EQ(movie.m_lastTimelineId, CMovieModel::MaxTimelineId);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

// A project saved inside a group that another element shows too, with no
// timeline id left to split them, opens as opening the group goes: refused,
// with the message, at the scene. A Paint Bucket click and a move there
// leave the shared group as it was.
TEST_F(EditedGroup, AProjectSavedInASharedGroupThatNoIdCanSplitReopensOutsideIt)
{
    GroupTwoBoxes();
    Layer()->InsertKeyFrame(10, 0);
    m_edited = {10, FirstElement(Scene(), 10)->m_elementId};
    m_other = {1, FirstElement(Scene(), 1)->m_elementId};
    // Empty graphics take every id but one, which the opening needs; the
    // last filler then takes it.
    CMovieModel& movie = *GetCurrentMovie();
    auto addFiller = [&movie] {
        auto timeline = std::make_unique<CTimelineModel>();
        timeline->m_kind = CTimelineModel::Graphic;
        return movie.AddTimeline(std::move(timeline))->m_id;
    };
    int filler = 0;
    while (movie.m_lastTimelineId < CMovieModel::MaxTimelineId)
        filler = addFiller();
    movie.DeleteTimeline(filler);
    OpenAt(m_edited);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(addFiller(), filler);
    ASSERT_EQ(GetCurrentTimeline()->m_id, GroupOf(At(m_edited)));
    const std::string project = MakeTestFolder() + "/shared.kvp";
    ASSERT_TRUE(m_document->DoSave(project.c_str()));

    auto reopened = std::make_unique<CUntitledDoc>();
    CMessageBoxCapture boxes;
    ASSERT_TRUE(reopened->OnOpenDocument(project.c_str()));
    GetWorkspace().SetCurrentMovie(reopened->GetMovie());
    m_document = std::move(reopened);
    Rebuild();
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts()[0].Find("Too many symbols"), -1);
    EXPECT_EQ(GetCurrentTimeline(), Scene());
    const int group = GroupOf(At(m_edited));
    ASSERT_EQ(GroupOf(At(m_other)), group);
    const Shown shared = ShownBy(m_other);

    const Edit edits[] = {
        PaintBucketRed(),
        MoveDrag(),
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        edit.pick();
        edit.apply();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(GroupOf(At(m_edited)), group);
        EXPECT_EQ(GroupOf(At(m_other)), group);
        EXPECT_TRUE(SameShown(ShownBy(m_other), shared)) << "the shared group is as it was";
    }
}

// A project saved inside a group that a pasted copy shares, its edit path,
// opening, current timeline, a frame's number or a frames-shown field then
// damaged, opens with the group open through one of the two elements or not
// open at all, at the end of a path from the scene: a rectangle drawn then
// changes what one of them shows, never both, and the movie exports.
TEST_F(EditedGroup, ADamagedProjectOpensASharedGroupThroughOneElementOrNotAtAll)
{
    GroupTwoBoxes();
    SelectEdited();
    PasteCopyOfSelected();
    GoTo(1);
    AddRectangleElement(400, 300, 450, 350, 0);
    ClearSelection();
    // Frame 1 alone keeps the files small: they seed the reader's fuzz
    // target too.
    for (int frame = Layer()->GetFrameCount(); frame > 1; --frame)
        Layer()->RemoveFrame(frame);
    const int sceneId = Scene()->m_id;
    const auto sceneShape = [] {
        return Layer()->GetFrame(1)->GetElements().FindIf(
            [](const CElementInst& e) { return e.GetFirstRef()->m_kind == CElementRef::Shape; });
    };
    const int shapeId = sceneShape()->m_elementId;
    OpenAt(m_edited);
    ASSERT_FALSE(HasFatalFailure());
    const CTimelineModel* group = GetCurrentTimeline();
    const int groupId = group->m_id;
    const int groupLayerId = group->GetLayers().GetHead()->m_id;
    const int innerId = FirstElement(group, 1)->m_elementId;
    const CEditPathOpening opened = GetCurrentMovie()->GetEditPathLevels().back().openedFrom;
    const std::string folder = MakeTestFolder();
    const std::string saved = folder + "/saved.kvp";
    ASSERT_TRUE(m_document->DoSave(saved.c_str()));
    // The scene's rectangle grouped at the scene: another group that the
    // scene shows.
    const auto groupTheShape = [&](CMovieModel& movie) {
        movie.SetEditPath(Scene());
        movie.SetCurrentTimeline(Scene());
        const int shape = sceneShape()->m_elementId;
        SelectElements(Layer()->m_id, 1, &shape, 1);
        Rebuild();
        m_view->OnModifyGroup();
        Rebuild();
        const CElementInst* grouped = Layer()->GetFrame(1)->GetElements().FindIf(
            [&](const CElementInst& e) { return GroupOf(&e) != 0 && GroupOf(&e) != groupId; });
        return grouped ? movie.FindTimeline(CTimelineModel::Group, GroupOf(grouped)) : nullptr;
    };
    const auto newScene = [](CMovieModel& movie) { return movie.NewTimeline(CTimelineModel::Scene, "Scene 2"); };

    // The body ends with the path [scene, group], the current timeline and
    // the group's one opening: layer, frame and element. Each field is
    // found by its distance from the end.
    constexpr int PathCount = 32, PathScene = 28, CurrentTimeline = 20, OpenedLayer = 12, OpenedFrame = 8,
                  OpenedElement = 4;
    const auto put = [](QByteArray& bytes, int fromEnd, int32_t value) {
        qToLittleEndian<qint32>(value, bytes.data() + bytes.size() - fromEnd);
    };
    struct Damage
    {
        const char* name;
        // Applied to the movie before it is saved again, then to the bytes.
        std::function<void(CMovieModel&)> movie;
        std::function<void(QByteArray&)> bytes;
        bool opened;
    };
    const Damage damages[] = {
        {"the scene's id 0", {}, [&](QByteArray& b) { put(b, PathScene, 0); }, true},
        {"the scene's id unknown", {}, [&](QByteArray& b) { put(b, PathScene, 9999); }, true},
        {"the group's id for the scene's", {}, [&](QByteArray& b) { put(b, PathScene, groupId); }, true},
        {"an unknown element", {}, [&](QByteArray& b) { put(b, OpenedElement, 9999); }, true},
        {"a frame the layer does not have", {}, [&](QByteArray& b) { put(b, OpenedFrame, 50); }, true},
        {"an element that shows a shape", {}, [&](QByteArray& b) { put(b, OpenedElement, shapeId); }, true},
        {"an element of the group itself",
         {},
         [&](QByteArray& b) {
             put(b, OpenedLayer, groupLayerId);
             put(b, OpenedElement, innerId);
         },
         true},
        {"element id 0, which a shape before it has too",
         [&](CMovieModel&) {
             CModelList<CElementInst>& elements = Layer()->GetFrame(1)->GetElements();
             elements.Prepend(elements.Detach(sceneShape()))->m_elementId = 0;
             // The first of the two groups' elements.
             elements.GetHead()->GetNext()->m_elementId = 0;
         },
         [&](QByteArray& b) { put(b, OpenedElement, 0); }, true},
        {"the current timeline the group, off a path of the scene alone",
         {},
         [&](QByteArray& b) {
             // A path of one level has no openings: its count, the scene's
             // id and the current timeline's end the body.
             b.chop(PathCount);
             b.append(12, '\0');
             put(b, 12, 1);
             put(b, 8, sceneId);
             put(b, 4, groupId);
         },
         false},
        {"frames shown 2,147,483,647",
         [](CMovieModel&) { Scene()->m_shownFrames = std::numeric_limits<int32_t>::max(); }, {}, true},
        // The scene put before a path that starts with a group is named
        // again before the shared group, opened from it.
        {"the path another group, the scene, the group",
         [&](CMovieModel& movie) {
             CTimelineModel* other = groupTheShape(movie);
             movie.SetEditPathLevels({{other, {}}, {Scene(), {}}, {movie.FindTimelineById(groupId), opened}});
             movie.SetCurrentTimeline(movie.FindTimelineById(groupId));
         },
         {}, true},
        // The scene that opens the second level is named again before the
        // shared group, opened from it.
        {"the path another scene, a group of the first, the first scene, the group",
         [&](CMovieModel& movie) {
             CTimelineModel* other = groupTheShape(movie);
             movie.SetEditPathLevels(
                 {{newScene(movie), {}}, {other, {}}, {Scene(), {}}, {movie.FindTimelineById(groupId), opened}});
             movie.SetCurrentTimeline(movie.FindTimelineById(groupId));
         },
         {}, true},
        // The one byte that makes frame 1's number 8,781,825, read with an
        // opening that names no element.
        {"frame 1 numbered 8,781,825, the element unknown",
         [](CMovieModel&) { Layer()->GetFrame(1)->m_number = 8'781'825; },
         [&](QByteArray& b) { put(b, OpenedElement, 9999); }, true},
        // What is edited is the end of the path, whatever the file names.
        {"the current timeline another scene, off the path",
         [&](CMovieModel& movie) { movie.SetCurrentTimeline(newScene(movie)); }, {}, true},
        {"the current timeline a symbol, off the path",
         [](CMovieModel& movie) { movie.SetCurrentTimeline(movie.NewTimeline(CTimelineModel::Graphic, "Ball")); },
         {}, true},
        {"the current timeline the scene, under the group on the path", {},
         [&](QByteArray& b) { put(b, CurrentTimeline, sceneId); }, true},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const auto open = [this](const std::string& path) {
            auto reopened = std::make_unique<CUntitledDoc>();
            ASSERT_TRUE(reopened->OnOpenDocument(path.c_str()));
            GetWorkspace().SetCurrentMovie(reopened->GetMovie());
            m_document = std::move(reopened);
            Rebuild();
        };
        open(saved);
        ASSERT_FALSE(HasFatalFailure());
        const std::string damaged = folder + "/damaged.kvp";
        if (damage.movie)
            damage.movie(*GetCurrentMovie());
        ASSERT_TRUE(m_document->DoSave(damaged.c_str()));
        QFile file(QString::fromStdString(damaged));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        if (damage.bytes)
            damage.bytes(bytes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        open(damaged);
        ASSERT_FALSE(HasFatalFailure());

        std::vector<CElementInst*> copies;
        for (CElementInst* e = Layer()->GetFrame(1)->GetElements().GetHead(); e; e = e->GetNext())
            if (GroupOf(e) == groupId)
                copies.push_back(e);
        ASSERT_EQ(copies.size(), 2u);
        const std::vector<CMovieModel::CEditPathLevel> path = GetCurrentMovie()->GetEditPathLevels();
        EXPECT_EQ(path.front().timeline, Scene());
        EXPECT_EQ(GetCurrentTimeline(), path.back().timeline) << "the path's end is edited";
        EXPECT_EQ(Scene()->GetCurrentFrame(), 1) << "the scene's playhead on its one frame";
        EXPECT_EQ(Layer()->GetFrame(1)->m_number, 1);
        const auto shownBy = [](const CElementInst* e) {
            Shown shown;
            Collect(GetCurrentMovie()->FindTimeline(CTimelineModel::Group, GroupOf(e)), shown);
            return shown;
        };
        const Shown before = shownBy(copies[0]);
        ASSERT_EQ(GetCurrentTimeline()->m_kind, damage.opened ? CTimelineModel::Group : CTimelineModel::Scene);
        const Edit draw = RectangleDrawn();
        draw.pick();
        draw.apply();
        ASSERT_FALSE(HasFatalFailure());
        const bool first = SameShown(shownBy(copies[0]), before);
        const bool second = SameShown(shownBy(copies[1]), before);
        if (damage.opened)
            EXPECT_NE(first, second) << "the rectangle is in one of the two groups";
        else
            EXPECT_TRUE(first && second) << "the rectangle is in the scene";

        CMessageBoxCapture boxes;
        EXPECT_TRUE(ExportMovie(GetCurrentMovie(), (folder + "/damaged.swf").c_str(), nullptr, 0, 1));
    }
}

// A group that only its own element shows, as a damaged file may nest it,
// is reached by no scene: each road that opens a group without an element
// says so and leaves the scene open.
TEST_F(EditedGroup, AGroupThatNoSceneReachesIsNotOpenedAndTheUserIsTold)
{
    GroupTwoBoxes();
    for (int frame = Layer()->GetFrameCount(); frame > 1; --frame)
        Layer()->RemoveFrame(frame);
    CElementInst* element = FirstElement(Scene(), 1);
    const int group = GroupOf(element);
    CTimelineModel* timeline = GetCurrentMovie()->FindTimeline(CTimelineModel::Group, group);
    ASSERT_NE(timeline, nullptr);
    timeline->GetLayers().GetHead()->GetFrame(1)->GetElements().Append(
        Layer()->GetFrame(1)->GetElements().Detach(element));
    Rebuild();
    const std::vector<std::pair<const char*, std::function<void()>>> roads{
        {"the Movie Explorer", [group] { GoToExplorerNode(group, 0, 0, 0); }},
        {"an item's uses or Find", [group] { EXPECT_EQ(GoToItemRef(CTimelineModel::Group, group, 0, 1, 0), 0); }},
    };
    for (const auto& [road, open] : roads) {
        SCOPED_TRACE(road);
        const size_t steps = RecordedSteps().size();
        CMessageBoxCapture boxes;
        open();
        EXPECT_EQ(GetCurrentTimeline(), Scene());
        EXPECT_EQ(GetCurrentMovie()->GetEditPathLevels().size(), 1u);
        EXPECT_EQ(RecordedSteps().size(), steps);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(IDS_GROUP_REACHED_BY_NO_SCENE));
    }
}

// The box keyframed at frame 1 and shown to frame 20 on the first of two
// layers, edited at frame 5 with either layer current: frame 5 of the box's
// layer becomes a keyframe with the edit, before the edit writes, so that
// frames 1 to 4 keep the box as it was and frames 6 to 20 follow frame 5;
// the other layer keeps its frames; one step, whose undo gives back the
// span as it was.
TEST_F(StageEditAt, AnEditAtAPlainFrameMakesItsKeyframeAndLeavesTheFramesBeforeIt)
{
    std::vector<Edit> edits = ShapeEdits();
    edits.insert(edits.end(), {
        {"Ink Bottle through the tool's own call",
         [this] {
             GetWorkspace().SetCurrentLine(true, 6.0f, Red, 100, false);
             UseTool(ToolInkBottle);
         },
         [this] {
             const QPoint p = OnBox(0.5, 0);
             m_view->ApplyInkBottle(p.x(), p.y());
         }},
        {"Reshape corner drag",
         [this] {
             UseTool(ToolReshape);
             Click(OnBox(0.5, 0.5));
         },
         [this] { DragTo(OnBox(0, 0), OnBox(0, 0) + QPoint(-20, -15)); }},
        {"Fill Transform handle drag",
         [this] {
             UseTool(ToolFillTransform);
             Click(OnBox(0.5, 0.5));
         },
         [this] { DragTo(FillHandle(0), FillHandle(0) + QPoint(20, 10)); }},
        {"an arrow key", [this] { SelectEdited(); }, [this] { QTest::keyClick(m_view.get(), Qt::Key_Right); }},
        MoveDrag(),
        {"a scale handle drag",
         [this] {
             UseTool(ToolTransform);
             SelectEdited();
         },
         [this] { DragTo(Handle(2), Handle(2) + QPoint(30, 20)); }},
        {"a rotation drag",
         [this] {
             UseTool(ToolTransform);
             SelectEdited();
         },
         [this] { DragTo(Handle(2) + QPoint(5, 5), Handle(2) + QPoint(-20, 40)); }},
        {"a pivot drag", [this] { UseTool(ToolTransform); },
         [this] { DragTo(OnBox(0.5, 0.5), OnBox(0.5, 0.5) + QPoint(30, 20)); }},
        {"X in the Transform pane", [this] { SelectEdited(); },
         [] {
             CTransformRequest request;
             ASSERT_TRUE(MeasureSelection(GetSelectionList(), &request.values));
             request.values.x += 30;
             ASSERT_TRUE(ApplyTransformValues(request));
         }},
        {"Break Apart of the box grouped at frame 1, picked by a right-click",
         [this] {
             GoTo(1);
             SelectEdited();
             m_view->OnModifyGroup();
             GoTo(5);
             RightClick(OnBox(0.5, 0.5));
             ASSERT_NE(GetSelectionList(), nullptr);
         },
         [this] { m_view->OnModifyBreakApart(); }},
    });
    // Drawings go onto the current layer: they are tried with the box's
    // layer current.
    const std::vector<Edit> drawings = {
        {"a rectangle drawn", [this] { UseDrawingTool(RectangleToolSubKind); },
         [this] { DragTo(OnBox(0.2, 2.5), OnBox(0.4, 3)); }},
        {"an oval drawn", [this] { UseDrawingTool(DrawOval); }, [this] { DragTo(OnBox(0.2, 2.5), OnBox(0.4, 3)); }},
        {"a Pen path", [this] { UseDrawingTool(DrawPen); },
         [this] {
             Click(OnBox(0.2, 2.5));
             Click(OnBox(0.6, 2.5));
             DoubleClick(OnBox(0.6, 3));
         }},
        {"a text typed", [this] { UseDrawingTool(TextToolSubKind); },
         [this] {
             DragTo(OnBox(0.2, 2.5), OnBox(0.8, 3));
             ASSERT_NE(m_view->GetTextEditor(), nullptr);
             QTest::keyClicks(m_view.get(), "ab");
             m_view->EndTextEditing();
         }},
    };
    AddSecondLayer();
    ASSERT_FALSE(HasFatalFailure());
    const std::string otherLayer = KeyFramesOf(*Layer2());
    for (const bool otherCurrent : {false, true})
        for (const Edit& edit : edits)
            TryAtFrame5(edit, otherCurrent, otherLayer);
    for (const Edit& drawing : drawings)
        TryAtFrame5(drawing, false, otherLayer);
}

void StageEditAt::TryAtFrame5(const Edit& edit, bool otherCurrent, const std::string& otherLayer)
{
    SCOPED_TRACE(std::string(edit.name) + (otherCurrent ? ", the other layer current" : ", its layer current"));
    BackToTheBox();
    GoTo(5);
    MakeCurrent(Layer());
    edit.pick();
    ASSERT_FALSE(HasFatalFailure());
    if (otherCurrent)
        MakeCurrent(Layer2());
    if (KeyFrames() != "K" + std::string(19, '.')) {
        ADD_FAILURE() << "the pick made a keyframe: " << KeyFrames();
        return;
    }
    const Shown scene = ShownByScene();
    const Shown box = ShownAt(1);
    const Shown plain = ShownAt(5);
    const size_t steps = RecordedSteps().size();

    edit.apply();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(RecordedSteps().size(), steps + 1) << "one step";
    EXPECT_EQ(KeyFrames(), "K...K" + std::string(15, '.'));
    EXPECT_FALSE(SameShown(ShownAt(5), plain)) << "frame 5 shows the edit";
    for (int frame = 1; frame <= 4; ++frame)
        EXPECT_TRUE(SameShown(ShownAt(frame), box)) << "frame " << frame << " as it was";
    for (int frame = 6; frame <= 20; ++frame)
        EXPECT_TRUE(SameShown(ShownAt(frame), ShownAt(5))) << "frame " << frame << " follows frame 5";
    EXPECT_EQ(KeyFramesOf(*Layer2()), otherLayer) << "the other layer as it was";
    EXPECT_TRUE(Layer2()->GetFrame(5)->GetElements().IsEmpty()) << "nothing went onto the other layer";

    UndoAndRefresh(m_document.get(), 1);
    ++m_mark;
    EXPECT_EQ(KeyFrames(), "K" + std::string(19, '.'));
    EXPECT_TRUE(SameShown(ShownByScene(), scene)) << "undone, the span as it was";
    EXPECT_EQ(ShapeOf(FirstElement(Scene(), 5)), ShapeOf(FirstElement(Scene(), 1))) << "and shared";
}

// Break Apart with the other layer current, of what a right-click picked on
// the first layer or Select All picked on both: each group or text comes
// apart on its own layer, at frame 5 made a keyframe (frames 1 to 4 keep it
// whole) or at frame 1; the parts are selected, and undo gives the movie
// back.
TEST_F(StageEditAt, BreakApartTakesEachElementApartOnItsOwnLayer)
{
    struct Case
    {
        const char* name;
        bool text;
        int frame;
        bool bothLayers;
    };
    const Case cases[] = {
        {"a group picked by a right-click at frame 5", false, 5, false},
        {"a group picked by a right-click at frame 1", false, 1, false},
        {"a group on each layer selected at frame 5", false, 5, true},
        {"a group on each layer picked by Select All at frame 1", false, 1, true},
        {"a text picked by a right-click at frame 5", true, 5, false},
    };
    AddSecondLayer();
    ASSERT_FALSE(HasFatalFailure());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackToTheBox();
        GoTo(1);
        MakeCurrent(Layer());
        if (c.text) {
            UseDrawingTool(TextToolSubKind);
            DragTo(OnBox(0.2, 2.5), OnBox(0.8, 3));
            ASSERT_NE(m_view->GetTextEditor(), nullptr);
            QTest::keyClicks(m_view.get(), "ab");
            m_view->EndTextEditing();
            ASSERT_EQ(Edited()->GetKind(), CElementRef::Text);
        } else {
            SelectEdited();
            m_view->OnModifyGroup();
        }
        if (c.bothLayers) {
            MakeCurrent(Layer2());
            UseDrawingTool(RectangleToolSubKind);
            DragTo(OnBox(0.2, 2.5), OnBox(0.4, 3));
            const CElementInst* small = Layer2()->GetFrame(1)->GetElements().GetHead();
            ASSERT_NE(small, nullptr);
            SelectElements(small->m_layerId, 1, &small->m_elementId, 1);
            m_view->OnModifyGroup();
        }
        UseTool(ToolTransform);
        GoTo(c.frame);
        MakeCurrent(Layer2());
        if (!c.bothLayers)
            RightClick(OnElement(*Edited()));
        else if (c.frame == 1)
            m_view->OnEditSelectAll();
        else
            // Select All takes the keyframes' elements: the groups selected
            // across the layers.
            for (const CLayerModel* layer : {Layer(), Layer2()}) {
                const CElementInst* group = layer->GetFrame(c.frame)->GetElements().GetHead();
                GetCurrentTimeline()->AddSelection(
                    std::make_unique<CSelEntry>(layer->m_id, c.frame, group->m_elementId, layer == Layer()));
            }
        ASSERT_NE(GetSelectionList(), nullptr);
        const std::vector<CLayerModel*> picked =
            c.bothLayers ? std::vector<CLayerModel*>{Layer(), Layer2()} : std::vector<CLayerModel*>{Layer()};
        const std::string before[2] = {Kinds(*Layer(), 1), Kinds(*Layer2(), 1)};
        const std::string keyframes[2] = {KeyFramesOf(*Layer()), KeyFramesOf(*Layer2())};
        const std::string layers = Layers();

        m_view->OnModifyBreakApart();
        for (int i = 0; i < 2; ++i) {
            const CLayerModel& layer = i == 0 ? *Layer() : *Layer2();
            SCOPED_TRACE(i == 0 ? "the first layer" : "the second layer");
            if (std::find(picked.begin(), picked.end(), &layer) == picked.end()) {
                EXPECT_EQ(KeyFramesOf(layer), keyframes[i]);
                for (int frame = 1; frame <= 20; ++frame)
                    EXPECT_EQ(Kinds(layer, frame), before[i]) << "frame " << frame;
                continue;
            }
            EXPECT_EQ(KeyFramesOf(layer), c.frame == 1 ? keyframes[i] : "K...K" + std::string(15, '.'));
            for (int frame = 1; frame < c.frame; ++frame)
                EXPECT_EQ(Kinds(layer, frame), before[i]) << "frame " << frame << " keeps it whole";
            const std::string broken = Kinds(layer, c.frame);
            EXPECT_NE(broken, before[i]) << "taken apart";
            EXPECT_GE(std::count(broken.begin(), broken.end(), ' '), std::count(before[i].begin(), before[i].end(), ' '))
                << "the parts on the element's layer";
            EXPECT_EQ(broken.find(std::to_string(c.text ? CElementRef::Text : CElementRef::Group)), std::string::npos);
            for (int frame = c.frame + 1; frame <= 20; ++frame)
                EXPECT_EQ(Kinds(layer, frame), broken) << "frame " << frame;
        }
        int selected = 0;
        for (const CSelEntry* e = GetSelectionList(); e; e = e->GetNext(), ++selected) {
            const CElementInst* part = GetSelectionEntryElement(e);
            ASSERT_NE(part, nullptr) << "a selected part stands where its entry says";
            EXPECT_EQ(part->m_frameNumber, c.frame);
        }
        EXPECT_GE(selected, int(picked.size()));

        UndoAndRefresh(m_document.get(), 1);
        ++m_mark;
        EXPECT_EQ(Layers(), layers) << "undone, the layers as they were";
    }
}

// The box and a small box below it on the first layer, picked with a click
// and a Shift-click, wrapped by Convert to Symbol or Group at the keyframe or
// at the plain frame 5, that layer or the other one current: the instance
// goes onto the boxes' layer, whose frame at the playhead becomes a
// keyframe; the frames before keep the boxes as they were, the frames from
// the playhead show the instance alone, the other layer keeps its frames,
// and one undo gives the movie back.
TEST_F(StageEditAt, ConvertToSymbolAndGroupPutTheInstanceOnTheArtworksLayerAtThePlayhead)
{
    struct Command
    {
        const char* name;
        int kind;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"Convert to Symbol", CElementRef::MovieClip, ConvertToSymbolInDialog},
        {"Group", CElementRef::Group, [this] { m_view->OnModifyGroup(); }},
    };
    AddSecondLayer();
    ASSERT_FALSE(HasFatalFailure());
    GoTo(1);
    MakeCurrent(Layer());
    ASSERT_NE(AddRectangleElement(150, 250, 210, 300, 0), nullptr);
    SettleFirstKeyframes({Layer()});
    for (const Command& command : commands)
        for (const int playhead : {1, 5})
            for (const bool otherCurrent : {false, true}) {
                SCOPED_TRACE(std::string(command.name) + " at frame " + std::to_string(playhead)
                             + (otherCurrent ? ", the other layer current" : ", the boxes' layer current"));
                BackToTheBox();
                GoTo(playhead);
                MakeCurrent(Layer());
                const CFrameModel* record = Layer()->GetFrame(playhead);
                ASSERT_EQ(record->GetElements().GetCount(), 2);
                const CElementInst* box = record->GetElements().GetAt(0);
                const CElementInst* small = record->GetElements().GetAt(1);
                const QPoint onSmall = OnElement(*small);
                Click(OnElement(*box));
                ShiftClick(onSmall);
                ASSERT_EQ(SelectedCount(), 2) << "both boxes picked";
                if (otherCurrent)
                    MakeCurrent(Layer2());
                const Bytes movie = MovieBytes();
                std::vector<Shown> before;
                for (int frame = 1; frame < playhead; ++frame)
                    before.push_back(ShownOn(*Layer(), frame));
                const std::string otherLayer = LayerFrames(*Layer2());
                const size_t steps = RecordedSteps().size();

                command.run();
                ASSERT_FALSE(HasFatalFailure());
                EXPECT_EQ(RecordedSteps().size(), steps + 1) << "one step";
                const CElementInst* instance = GetSelectionEntryElement(GetSelectionList());
                ASSERT_NE(instance, nullptr) << "the instance is selected";
                EXPECT_EQ(instance->m_layerId, Layer()->m_id) << "on the boxes' layer";
                EXPECT_EQ(instance->GetKind(), command.kind);
                // Where the boxes were: (100, 100) to (300, 200) and (150, 250)
                // to (210, 300).
                EXPECT_NEAR(instance->m_translateX, 200, 2);
                EXPECT_NEAR(instance->m_translateY, 200, 2);
                EXPECT_EQ(KeyFrames(), playhead == 1 ? "K" + std::string(19, '.') : "K...K" + std::string(15, '.'));
                for (int frame = 1; frame < playhead; ++frame)
                    EXPECT_TRUE(SameShown(ShownOn(*Layer(), frame), before[size_t(frame - 1)]))
                        << "frame " << frame << " as it was";
                for (int frame = playhead; frame <= 20; ++frame) {
                    EXPECT_EQ(Kinds(*Layer(), frame), std::to_string(command.kind) + ' ')
                        << "frame " << frame << " shows the instance alone";
                    EXPECT_TRUE(SameShown(ShownOn(*Layer(), frame), ShownOn(*Layer(), playhead)))
                        << "frame " << frame << " follows the playhead's";
                }
                EXPECT_EQ(LayerFrames(*Layer2()), otherLayer) << "the other layer as it was";

                UndoAndRefresh(m_document.get(), 1);
                ++m_mark;
                EXPECT_TRUE(MovieBytes() == movie) << "undone, the movie as it was";
            }
}

// The box on the first layer and a small box on the second, picked at the
// plain frame 5 with a click and a Shift-click and wrapped: the instance
// goes onto the current layer when it holds one of them, else onto the
// topmost that does; on both layers frame 5 becomes a keyframe and frames 1
// to 4 keep the boxes, the layer without the instance shows nothing from
// frame 5 on, a third layer keeps its frames, and one undo gives the movie
// back.
TEST_F(StageEditAt, AWrapOfASelectionOnTwoLayersGoesOntoTheCurrentOneOrTheTopmost)
{
    AddSecondLayer();
    ASSERT_FALSE(HasFatalFailure());
    GoTo(1);
    MakeCurrent(Layer2());
    ASSERT_NE(AddRectangleElement(150, 250, 210, 300, 0), nullptr);
    // Below the second layer.
    CLayerModel* third = Scene()->InsertLayer("", 3, true);
    ASSERT_EQ(third, Scene()->GetLayers().GetAt(2));
    BuildLayer(*third, "E" + std::string(19, '_'), 0);
    const int thirdId = third->m_id;
    SettleFirstKeyframes({Layer(), Layer2()});

    struct Case
    {
        const char* name;
        bool group;
        int current;   // index of the current layer
        int receiver;  // index of the layer that takes the instance
    };
    const Case cases[] = {
        {"Group, the first layer current", true, 0, 0},
        {"Group, the second layer current", true, 1, 1},
        {"Group, a layer without the selection current", true, 2, 0},
        {"Convert to Symbol, the second layer current", false, 1, 1},
        {"Convert to Symbol, a layer without the selection current", false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackToTheBox();
        GoTo(5);
        CLayerModel* const layers[3] = {Layer(), Layer2(), Scene()->FindLayer(thirdId)};
        ASSERT_NE(layers[2], nullptr);
        const QPoint onBox = OnElement(*Layer()->GetFrame(5)->GetElements().GetHead());
        Click(OnElement(*Layer2()->GetFrame(5)->GetElements().GetHead()));
        ShiftClick(onBox);
        ASSERT_EQ(SelectedCount(), 2) << "both boxes picked";
        MakeCurrent(layers[c.current]);
        const Bytes movie = MovieBytes();
        std::vector<Shown> before[2];
        for (int i = 0; i < 2; ++i)
            for (int frame = 1; frame < 5; ++frame)
                before[i].push_back(ShownOn(*layers[i], frame));
        const std::string thirdFrames = LayerFrames(*layers[2]);

        if (c.group)
            m_view->OnModifyGroup();
        else
            ConvertToSymbolInDialog();
        const CElementInst* instance = GetSelectionEntryElement(GetSelectionList());
        ASSERT_NE(instance, nullptr) << "the instance is selected";
        EXPECT_EQ(instance->m_layerId, layers[c.receiver]->m_id);
        const std::string kind = std::to_string(c.group ? CElementRef::Group : CElementRef::MovieClip) + ' ';
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "the first layer" : "the second layer");
            EXPECT_EQ(KeyFramesOf(*layers[i]), "K...K" + std::string(15, '.'));
            for (int frame = 1; frame < 5; ++frame)
                EXPECT_TRUE(SameShown(ShownOn(*layers[i], frame), before[i][size_t(frame - 1)]))
                    << "frame " << frame << " as it was";
            for (int frame = 5; frame <= 20; ++frame)
                EXPECT_EQ(Kinds(*layers[i], frame), i == c.receiver ? kind : "") << "frame " << frame;
        }
        EXPECT_EQ(LayerFrames(*layers[2]), thirdFrames) << "the third layer as it was";

        UndoAndRefresh(m_document.get(), 1);
        ++m_mark;
        EXPECT_TRUE(MovieBytes() == movie) << "undone, the movie as it was";
    }
}

// Typing into a text of the first layer at frame 5 while the other layer is
// current: frame 5 of the text's layer becomes a keyframe before the text is
// written, so that frames 1 to 4 keep the text as it was, and the other
// layer keeps its frames.
TEST_F(StageEditAt, TypingIntoATextWhileAnotherLayerIsCurrentKeyframesTheTextsLayer)
{
    AddSecondLayer();
    ASSERT_FALSE(HasFatalFailure());
    GoTo(1);
    MakeCurrent(Layer());
    UseDrawingTool(TextToolSubKind);
    DragTo(OnBox(0.2, 2.5), OnBox(0.8, 3));
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    QTest::keyClicks(m_view.get(), "ab");
    m_view->EndTextEditing();
    ASSERT_EQ(GlyphCount(Edited()), 2);
    const std::string otherLayer = KeyFramesOf(*Layer2());
    UseTool(ToolTransform);
    GoTo(5);
    DoubleClick(OnElement(*Edited()));
    ASSERT_NE(m_view->GetTextEditor(), nullptr);
    MakeCurrent(Layer2());
    QTest::keyClick(m_view.get(), Qt::Key_End);
    QTest::keyClicks(m_view.get(), "c");
    m_view->EndTextEditing();

    EXPECT_EQ(KeyFrames(), "K...K" + std::string(15, '.'));
    for (int frame = 1; frame <= 4; ++frame)
        EXPECT_EQ(GlyphCount(FirstElement(Scene(), frame)), 2) << "frame " << frame << " as it was";
    for (int frame = 5; frame <= 20; ++frame)
        EXPECT_EQ(GlyphCount(FirstElement(Scene(), frame)), 3) << "frame " << frame << " shows the typing";
    EXPECT_EQ(KeyFramesOf(*Layer2()), otherLayer) << "the other layer as it was";
}

// The box tweened from frame 1 to frame 20, 200 units to the right, with an
// ease, and edited at the tweened frame 10 by the paint tools and the
// Reshape tool: frame 10 becomes a keyframe and frames 2 to 9 are tweened
// again towards it, as a tween of frames 1 to 10 places them, after undo and
// redo too and in the exported movie.
TEST_F(StageEditAt, AnEditInsideAnEasedTweenTweensTheFramesBeforeItAgain)
{
    // The box's x at each frame of the scene's layer, 0 for none.
    const auto xs = [] {
        std::vector<double> x(21);
        for (int frame = 1; frame <= 20; ++frame)
            if (const CElementInst* e = FirstElement(Scene(), frame))
                x[size_t(frame)] = e->m_translateX;
        return x;
    };
    // The exported box's x at frame 5, in twips.
    const auto exported = [this] {
        const std::string path = MakeTestFolder() + "/tween.swf";
        CMessageBoxCapture boxes;
        EXPECT_TRUE(ExportMovie(GetCurrentMovie(), path.c_str(), nullptr, 0, 1));
        CMovieDesc* read = nullptr;
        EXPECT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1) << GetLastMovieFileError();
        const std::unique_ptr<CMovieDesc> movie(read);
        double x = 0;
        int shown = 0;
        if (movie && !movie->m_scenes.empty() && movie->m_scenes[0]->m_asRead)
            for (const CTimelineTagDesc& tag : movie->m_scenes[0]->m_asRead->m_tags) {
                if (tag.m_kind == TimelineTagKind::ShowFrame && ++shown == 5)
                    return x;
                if (tag.m_kind == TimelineTagKind::Place && tag.m_matrix)
                    x = tag.m_matrix->m_translateX;
            }
        ADD_FAILURE() << "frame 5 was not exported";
        return x;
    };
    for (const int ease : {-100, -50, 50})
        for (const Edit& edit : ShapeEdits()) {
            SCOPED_TRACE(std::string(edit.name) + ", ease " + std::to_string(ease));
            BackToTheBox();
            Layer()->ConvertToKeyFrame(20);
            FirstElement(Scene(), 20)->m_translateX += 200;
            Layer()->GetFrame(20)->m_dirty = true;
            Layer()->CreateMotionTween(1);
            Layer()->GetFrame(1)->m_moveEase = ease;
            Layer()->GetFrame(1)->m_dirty = true;
            Layer()->UpdateTweens();
            AddHistory(UNDO_CAPTION_CREATE_MOTION_TWEEN);
            const std::vector<double> tweened = xs();
            GoTo(10);
            edit.pick();
            ASSERT_FALSE(HasFatalFailure());

            edit.apply();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(KeyFrames(), "K........K.........K");
            const std::vector<double> edited = xs();
            const double exportedX = exported();
            UndoAndRefresh(m_document.get(), 1);
            RedoAndRefresh(m_document.get(), 1);
            EXPECT_EQ(xs(), edited) << "undone and redone";

            // Frames 1 to 10 tweened again from their keyframes.
            Layer()->GetFrame(1)->m_dirty = true;
            Layer()->UpdateTweens();
            const std::vector<double> retweened = xs();
            EXPECT_NE(retweened[5], tweened[5]) << "the tween to frame 10 places frame 5 elsewhere";
            for (int frame = 2; frame <= 9; ++frame)
                EXPECT_DOUBLE_EQ(edited[size_t(frame)], retweened[size_t(frame)]) << "frame " << frame;
            EXPECT_EQ(exportedX, exported()) << "exported as tweened to frame 10";
        }
}

// Commands that change the keyframe a tween ends on, or split the tween,
// with the box's layer or the other one current: every frame of both
// layers is what its keyframes tween to now, also after Undo and Redo.
TEST_F(StageEditAt, ACommandThatChangesATweensKeyframeTweensItAgainOnAnyLayer)
{
    AddSecondLayer();
    ASSERT_FALSE(HasFatalFailure());
    // Where every element of every frame of the scene stands.
    const auto places = [](const CTimelineModel& scene) {
        Shown shown;
        int index = 0;
        for (const CLayerModel* layer = scene.GetLayers().GetHead(); layer; layer = layer->GetNext(), ++index)
            for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
                CollectFrame(*f, std::to_string(index) + '/' + std::to_string(f->m_number), shown);
        return shown.places;
    };
    // The same with every tween built afresh from its keyframes.
    const auto retweened = [&] {
        const std::unique_ptr<CMovieModel> copy(GetCurrentMovie()->Clone());
        CTimelineModel* scene = copy->GetTimelineList(CTimelineModel::Scene)->GetHead();
        for (CLayerModel* layer = scene->GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
                f->m_dirty = f->IsKeyFrame();
            layer->UpdateTweens();
        }
        return places(*scene);
    };
    // The box's layer tweened with ease -100 from frame 1 to a keyframe at
    // `end` where the box stands 200 units right; the selection tool.
    const auto tweenTo = [&](int end) {
        BackToTheBox();
        Layer()->ConvertToKeyFrame(end);
        FirstElement(Scene(), end)->m_translateX += 200;
        Layer()->GetFrame(end)->m_dirty = true;
        Layer()->CreateMotionTween(1);
        Layer()->GetFrame(1)->m_moveEase = -100;
        Layer()->GetFrame(1)->m_dirty = true;
        Layer()->UpdateTweens();
        AddHistory(UNDO_CAPTION_CREATE_MOTION_TWEEN);
        UseTool(ToolTransform);
    };
    const auto clickBoxAt = [&](int frame) {
        GoTo(frame);
        Click(OnElement(*FirstElement(Scene(), frame)));
        ASSERT_NE(GetSelectionList(), nullptr);
    };
    const Edit commands[] = {
        {"Delete at the tween's end keyframe", [&] { clickBoxAt(10); }, [&] { m_view->OnEditDelete(); }},
        {"Cut at the tween's end keyframe", [&] { clickBoxAt(10); }, [&] { m_view->OnEditCut(); }},
        {"Paste inside the tween",
         [&] {
             clickBoxAt(1);
             m_view->OnEditCopy();
             GoTo(10);
         },
         [&] { m_view->OnEditPaste(); }},
        {"Paste in Place inside the tween",
         [&] {
             clickBoxAt(1);
             m_view->OnEditCopy();
             GoTo(10);
         },
         [&] { m_view->OnEditPasteInPlace(); }},
        {"Break Apart at the end keyframe of a tweened group",
         [&] {
             clickBoxAt(10);
             m_view->OnModifyGroup();
             clickBoxAt(1);
             m_view->OnModifyGroup();
             Layer()->GetFrame(1)->m_dirty = true;
             Layer()->UpdateTweens();
             clickBoxAt(10);
         },
         [&] { m_view->OnModifyBreakApart(); }},
    };
    for (const Edit& command : commands)
        for (const bool otherCurrent : {false, true}) {
            const bool pastes = std::string(command.name).find("Paste") == 0;
            // A paste goes on the current layer: the box's.
            if (pastes && otherCurrent)
                continue;
            SCOPED_TRACE(std::string(command.name) + (otherCurrent ? ", the other layer current" : ""));
            tweenTo(pastes ? 20 : 10);
            command.pick();
            ASSERT_FALSE(HasFatalFailure());
            MakeCurrent(otherCurrent ? Layer2() : Layer());
            const std::vector<std::string> before = places(*Scene());
            command.apply();
            const std::vector<std::string> after = places(*Scene());
            ASSERT_NE(after, before) << "the command changed the layer";
            EXPECT_EQ(after, retweened());
            UndoAndRefresh(m_document.get(), 1);
            RedoAndRefresh(m_document.get(), 1);
            EXPECT_EQ(places(*Scene()), after) << "undone and redone";
        }
}

// Break Apart, Ungroup and Delete at the end keyframe of a tweened group
// leave the tween no partner to move to: its frames stay still and carry
// the broken tween's state, which the frame grid draws, with the group's
// layer or the other one current.
TEST_F(StageEditAt, ATweenLeftWithoutAPartnerIsMarkedBroken)
{
    AddSecondLayer();
    ASSERT_FALSE(HasFatalFailure());
    const auto clickBoxAt = [&](int frame) {
        GoTo(frame);
        Click(OnElement(*FirstElement(Scene(), frame)));
        ASSERT_NE(GetSelectionList(), nullptr);
    };
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"Break Apart", [&] { m_view->OnModifyBreakApart(); }},
        {"Ungroup", [&] { m_view->OnModifyUngroup(); }},
        {"Delete", [&] { m_view->OnEditDelete(); }},
    };
    for (const auto& [name, apply] : commands)
        for (const bool otherCurrent : {false, true}) {
            SCOPED_TRACE(std::string(name) + (otherCurrent ? ", the other layer current" : ""));
            BackToTheBox();
            Layer()->ConvertToKeyFrame(10);
            FirstElement(Scene(), 10)->m_translateX += 200;
            Layer()->GetFrame(10)->m_dirty = true;
            Layer()->UpdateTweens();
            clickBoxAt(10);
            m_view->OnModifyGroup();
            clickBoxAt(1);
            m_view->OnModifyGroup();
            // As Create Motion Tween leaves it: the grid marks the span whole.
            Layer()->CreateMotionTween(1);
            CTimelineLayout::MarkTweenSpans(Layer());
            ASSERT_EQ(Layer()->GetFrame(1)->m_tweenState, 2);
            const double startX = FirstElement(Scene(), 1)->m_translateX;
            clickBoxAt(10);
            MakeCurrent(otherCurrent ? Layer2() : Layer());
            apply();
            std::string states, still;
            for (int frame = 1; frame < 10; ++frame) {
                states += char('0' + Layer()->GetFrame(frame)->m_tweenState);
                still += FirstElement(Scene(), frame)->m_translateX == startX ? 'S' : 'M';
            }
            EXPECT_EQ(states, "111111111") << "the tween states of frames 1 to 9";
            EXPECT_EQ(still, "SSSSSSSSS") << "frames 1 to 9 stand still";
        }
}

// Actions that move or recolour nothing, at a plain frame and inside a
// group that Copy and Paste shared: no step, the document unmodified, and
// the movie as it was, without a keyframe made, a group copied or a fill's
// geometry written again.
TEST_F(StageEditAt, AnActionThatChangesNothingLeavesTheMovieAsItWas)
{
    struct Setting
    {
        const char* name;
        std::function<void()> place;
    };
    const Setting settings[] = {
        {"at a plain frame", [this] { GoTo(5); }},
        {"in a group shared by Copy and Paste",
         [this] {
             // The small box takes the box's fill.
             UseSetUpFill();
             GroupTwoBoxes();
             SelectEdited();
             PasteCopyOfSelected();
             OpenAt(m_edited);
         }},
    };
    const Edit actions[] = {
        {"the pivot pressed and let go in place",
         [this] {
             UseTool(ToolTransform);
             SelectEdited();
         },
         [this] { DragTo(OnBox(0.5, 0.5), OnBox(0.5, 0.5)); }},
        {"a scale handle pressed and let go in place",
         [this] {
             UseTool(ToolTransform);
             SelectEdited();
         },
         [this] { DragTo(Handle(2), Handle(2)); }},
        {"a Reshape corner pressed and let go in place",
         [this] {
             UseTool(ToolReshape);
             Click(OnBox(0.5, 0.5));
         },
         [this] { DragTo(OnBox(0, 0), OnBox(0, 0)); }},
        {"a Fill Transform handle pressed and let go in place",
         [this] {
             UseTool(ToolFillTransform);
             Click(OnBox(0.5, 0.5));
         },
         [this] { DragTo(FillHandle(0), FillHandle(0)); }},
        {"a click on the Fill Transform centre",
         [this] {
             UseTool(ToolFillTransform);
             Click(OnBox(0.5, 0.5));
         },
         [this] { DragTo(FillHandle(1), FillHandle(1)); }},
        {"the Paint Bucket with the fill the shape has",
         [this] {
             UseSetUpFill();
             UseTool(ToolPaintBucket);
         },
         [this] { Click(OnBox(0.5, 0.5)); }},
        {"the Ink Bottle with the line the shape has",
         [this] {
             GetWorkspace().SetCurrentLine(true, 2.0f, Blue, 100, false);
             UseTool(ToolInkBottle);
         },
         [this] { Click(OnBox(0.5, 0)); }},
        {"the Eyedropper on the colour of the selected shape",
         [this] {
             SelectEdited();
             GetWorkspace().SetCurrentFill(CFillStyle::Solid, Red, 100, 0, nullptr, nullptr, 0, true);
             SelectEdited();
             UseTool(ToolEyedropper);
         },
         [this] { Click(OnBox(0.5, 0.5)); }},
        {"Align Left pressed again",
         [this] {
             m_view->OnEditSelectAll();
             ASSERT_TRUE(RunArrangeCommand(ID_ALIGN_LEFT));
         },
         [] { ASSERT_TRUE(RunArrangeCommand(ID_ALIGN_LEFT)); }},
    };
    for (const Setting& setting : settings)
        for (const Edit& action : actions) {
            SCOPED_TRACE(std::string(action.name) + " " + setting.name);
            BackToTheBox();
            m_edited = m_other = {};
            setting.place();
            ASSERT_FALSE(HasFatalFailure());
            AddHistory(UNDO_CAPTION_DRAW);
            action.pick();
            ASSERT_FALSE(HasFatalFailure());
            m_document->SetModifiedFlag(false);
            const Bytes before = MovieBytes();
            const size_t steps = RecordedSteps().size();

            action.apply();
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(RecordedSteps().size(), steps);
            EXPECT_FALSE(m_document->IsModified());
            EXPECT_TRUE(MovieBytes() == before) << "the movie as it was";
            EXPECT_EQ(KeyFrames(), "K" + std::string(19, '.'));
        }
}

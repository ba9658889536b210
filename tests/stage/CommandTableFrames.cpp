// The command table's rows of the frame grid, the layer list and the
// scenes: each clicks the real frame grid and layer list, whose own click
// makes the clicked layer current.

#include "CommandPlaces.h"
#include "CommandTable.h"
#include "TimelineWidgets.h"

#include "editing/LayerCommands.h"
#include "editing/MovieCommandIds.h"
#include "editing/SceneCommands.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "timeline/LayerView.h"
#include "timeline/TimeLineView.h"

#include <QTest>

namespace {

int Playhead()
{
    return GetCurrentTimeline()->GetCurrentFrame();
}

// The entry of the frame grid's menu on the current layer's cell at the
// playhead.
std::function<std::string(CommandBench&)> CellMenu(const char* entry)
{
    return [entry](CommandBench&) {
        TimelineWidgets widgets;
        return widgets.CellMenu(CommandBench::CurrentLayer(), Playhead(), entry);
    };
}

std::function<std::string(CommandBench&)> LayerMenu(const char* entry)
{
    return [entry](CommandBench&) {
        TimelineWidgets widgets;
        return widgets.LayerMenu(CommandBench::CurrentLayer(), entry);
    };
}

// The current layer copied and pasted from the layer list.
std::string CopyAndPasteLayer(CommandBench&)
{
    TimelineWidgets widgets;
    const int layer = CommandBench::CurrentLayer();
    if (std::string why = widgets.LayerMenu(layer, "&Copy Layer"); !why.empty())
        return why;
    return widgets.LayerMenu(layer, "&Paste Layer");
}

// A layer command run on the layer as current, to prepare a row.
std::string RunOnLayer(int layer, UINT id)
{
    CommandBench::MakeCurrent(layer);
    return RunLayerCommand(id) ? std::string() : "the layer command was refused";
}

// A layer dragged in the layer list and dropped on the lower half of
// another's row.
std::string DropLayerBelow(int layer, int target)
{
    TimelineWidgets widgets;
    const QPoint from = widgets.Name(layer), to = widgets.Name(target) + QPoint(0, 5);
    if (from.isNull() || to.isNull())
        return "a layer has no row in the layer list";
    QTest::mousePress(&widgets.Layers(), Qt::LeftButton, {}, from);
    QTest::mouseMove(&widgets.Layers(), (from + to) / 2);
    QTest::mouseMove(&widgets.Layers(), to);
    QTest::mouseRelease(&widgets.Layers(), Qt::LeftButton, {}, to);
    return {};
}

int LayersNow()
{
    return int(CommandBench::Scene()->GetLayers().GetCount());
}

// The current layer dragged below the others.
std::string CurrentBelowTheOthers(CommandBench&)
{
    return DropLayerBelow(CommandBench::CurrentLayer(), LayersNow() - 1);
}

// A folder made above the group's layer and dragged below the others, which
// leaves the layers where the bench finds them.
std::string FolderBelowTheOthers(CommandBench&)
{
    const int layer = LayerOf(Target::Group);
    if (std::string why = RunOnLayer(layer, ID_LAYER_INSERT_FOLDER); !why.empty())
        return why;
    if (!CommandBench::Layer(layer)->IsFolder())
        return "no folder was made";
    return DropLayerBelow(layer, LayersNow() - 1);
}

// A copy of the first scene at the end of the list, the first scene
// current again; the copy's id, 0 when none was made.
int SecondScene()
{
    const int copy = DuplicateSceneById(CommandBench::Scene()->m_id);
    SwitchToScene(CommandBench::Scene()->m_id, false);
    return copy;
}

int SceneAt(int index)
{
    const CTimelineModel* scene = GetCurrentMovie()->GetTimelineList(CTimelineModel::Scene)->GetAt(index);
    return scene ? scene->m_id : 0;
}

// Frames first to last of the layers top to bottom selected in the frame
// grid by a click and a Shift-click.
void SelectBlock(TimelineWidgets& widgets, int top, int bottom, int first, int last)
{
    widgets.ClickCell(top, first);
    widgets.ClickCell(bottom, last, true);
}

// A block given the frame grid's menu entry on its first cell.
std::function<std::string(CommandBench&)> OnBlock(int top, int bottom, int first, int last, const char* entry)
{
    return [=](CommandBench&) {
        TimelineWidgets widgets;
        SelectBlock(widgets, top, bottom, first, last);
        return widgets.CellMenu(top, first, entry);
    };
}

// A block copied, then pasted on the frame of the rows toTop to toBottom (on
// one cell when they are one).
std::function<std::string(CommandBench&)> BlockPasted(int top, int bottom, int first, int last, int toTop,
                                                       int toBottom, int toFrame)
{
    return [=](CommandBench&) {
        TimelineWidgets widgets;
        SelectBlock(widgets, top, bottom, first, last);
        if (std::string why = widgets.CellMenu(top, first, "&Copy Frames"); !why.empty())
            return why;
        SelectBlock(widgets, toTop, toBottom, toFrame, toFrame);
        return widgets.CellMenu(toTop, toFrame, "&Paste Frames");
    };
}

// A block selected, then pressed at its first cell and dropped on another
// row and frame.
std::function<std::string(CommandBench&)> BlockDragged(int top, int bottom, int first, int last, int toTop,
                                                        int toFirst)
{
    return [=](CommandBench&) {
        TimelineWidgets widgets;
        SelectBlock(widgets, top, bottom, first, last);
        const QPoint from = widgets.Cell(top, first), to = widgets.Cell(toTop, toFirst);
        if (from.isNull() || to.isNull())
            return std::string("a layer has no row in the frame grid");
        QTest::mousePress(&widgets.Grid(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&widgets.Grid(), (from + to) / 2);
        QTest::mouseMove(&widgets.Grid(), to);
        QTest::mouseRelease(&widgets.Grid(), Qt::LeftButton, {}, to);
        return std::string();
    };
}

constexpr const char* RowClick = "a click on the layer's row in the layer list makes it current";
constexpr const char* SceneCurrent = "a scene command makes its scene current";

} // namespace

std::vector<Command> TimelineRows()
{
    return {
        // The frame grid's menu on the cell at the playhead.
        {59, "Insert Frame from the frame grid", Target::Box, OnCurrentCell, nullptr, CellMenu("Insert &Frame"), {},
         CellClick},
        {60, "Remove Frames from the frame grid", Target::Group, OnCurrentCell, nullptr, CellMenu("&Remove Frames"), {},
         CellClick},
        {61, "Clear Keyframe from the frame grid", Target::Instance, OnCurrentCell, AtKeyframe,
         CellMenu("C&lear Keyframe"),
         {}, CellClick},
        // Clear Keyframe on a block of frames from the playhead on.
        {62, "Clear Keyframe of a block of frames", Target::Box, OnCurrentCell, AtKeyframe,
         [](CommandBench&) {
             TimelineWidgets widgets;
             const int layer = CommandBench::CurrentLayer(), frame = Playhead();
             // The block ends before the layer's next keyframe, which the
             // checks of the later frames hold.
             int last = frame;
             for (const CFrameModel* f = CommandBench::Layer(layer)->GetFrame(frame + 1);
                  f && !f->IsKeyFrame() && last < frame + 3; f = f->GetNext())
                 ++last;
             widgets.ClickCell(layer, frame);
             widgets.ClickCell(layer, last, true);
             return widgets.CellMenu(layer, frame, "C&lear Keyframe");
         },
         {},
         CellClick},
        {63, "Remove Motion Tween from the frame grid", Target::Box, OnCurrentCell, AtTweenedFrame,
         CellMenu("Remove Motion Tw&een"), {}, CellClick},
        {64, "Cut Frames from the frame grid", Target::Oval, OnCurrentCell | MakesKeyframeAfter, nullptr,
         CellMenu("C&ut Frames"), {},
         CellClick},
        {65, "Copy Frames from the frame grid", Target::Group, ChangesNothing, nullptr, CellMenu("&Copy Frames"), {},
         CellClick},
        // Pasted over the cell it was copied from: the paste replaces the
        // cell, and a later one would reach the keyframes after it.
        {66, "Copy Frames and Paste Frames on the cell", Target::Instance, OnCurrentCell, nullptr,
         [](CommandBench&) {
             TimelineWidgets widgets;
             const int layer = CommandBench::CurrentLayer(), frame = Playhead();
             if (std::string why = widgets.CellMenu(layer, frame, "&Copy Frames"); !why.empty())
                 return why;
             return widgets.CellMenu(layer, frame, "&Paste Frames");
         },
         {},
         CellClick},
        // A keyframe selected by a click, then dragged two frames on.
        {67, "a keyframe dragged in the frame grid", Target::Group, OnCurrentCell, AtKeyframe,
         [](CommandBench&) {
             TimelineWidgets widgets;
             const int layer = CommandBench::CurrentLayer(), frame = Playhead();
             // A drag within the keyframe's span: one onto or past the next
             // keyframe is another command, which writes the frames after it.
             const CFrameModel* record = CommandBench::Layer(layer)->GetFrame(frame);
             const CFrameModel* next = record ? record->GetNextKeyFrame() : nullptr;
             if (next && next->m_number <= frame + 2)
                 return std::string("no room for the drag before the next keyframe");
             widgets.ClickCell(layer, frame);
             widgets.DragCell(layer, frame, frame + 2);
             return std::string();
         },
         {},
         CellClick,
         nullptr,
         {0, {}, {}, {{LayerOf(Target::Group), FrameOf(LayerOf(Target::Group), Place::Keyframe) + 2}}}},
        // The layer list on the element's layer.
        {68, "Delete Layer from the layer list", Target::Group, OnWholeLayer, nullptr, LayerMenu("&Delete Layer"), {},
         RowClick},
        {69, "a layer dragged below the others", Target::Box, OnWholeLayer, nullptr,
         CurrentBelowTheOthers, {}, RowClick},
        {70, "Guide from the layer list", Target::Oval, OnWholeLayer | LeadsLayersBelow | TakesOffGuide, nullptr,
         LayerMenu("&Guide"), {},
         RowClick},
        // The oval's layer guided again by the guide above it, after it was
        // released.
        {71, "Guided from the layer list", Target::Oval, OnWholeLayer | LeadsLayersBelow, nullptr, LayerMenu("G&uided"),
         {}, RowClick,
         [](CommandBench&) { return RunOnLayer(LayerOf(Target::Oval), ID_LAYER_GUIDED); }},
        // A copy of the guided layer pasted above it, under the same guide:
        // its elements follow no path.
        {72, "Copy Layer and Paste Layer from the layer list", Target::Instance, OnWholeLayer | TakesOffGuide, nullptr,
         CopyAndPasteLayer, {}, RowClick},
        {73, "Insert Folder from the layer list", Target::Group, OnWholeLayer, nullptr,
         LayerMenu("Insert &Folder"), {}, RowClick},
        // Into a folder made above the group's layer and dragged below the
        // others, which leaves the layers where the bench finds them.
        {74, "a layer dragged into a folder", Target::Group, OnWholeLayer, nullptr,
         CurrentBelowTheOthers, {}, RowClick,
         FolderBelowTheOthers},
        // Blocks of frames over one to three layers, each at one place, its
        // frames held on the movie as built. The layers: 0 the mask, 1 the
        // box it masks, 2 the group, 3 the guide, 4 the layer it guides.
        {84, "Copy Frames and Paste Frames of the guide and its guided layer, 1 to 12 at 21", Target::Instance,
         OnCurrentCell, AtKeyframeOwnLayer, BlockPasted(3, 4, 1, 12, 3, 4, 21), {}, CellClick, nullptr,
         {21, {3, 4}, {{4, 13, 20, 4, 13}, {4, 21, 32, 4, 1}}, {{3, 32}, {4, 32}}}},
        // Keyframes dragged along their rows retime their tweens: the frames
        // the drag passes over and those after a moved keyframe belong to
        // the keyframe before them, and no other keyframe is made.
        {85, "keyframe 12 of the guide and its guided layer dragged to frame 14", Target::Instance, OnCurrentCell,
         AtKeyframeOwnLayer, BlockDragged(3, 4, 12, 12, 3, 14), {}, CellClick, nullptr,
         {12, {3, 4}, {{4, 14, 14, 4, 12}, {4, 15, 20, 4, 15}}, {{3, 14}, {4, 14}}}},
        {117, "keyframe 12 of the guide and its guided layer dragged to frame 10", Target::Instance, OnCurrentCell,
         AtKeyframeOwnLayer, BlockDragged(3, 4, 12, 12, 3, 10), {}, CellClick, nullptr,
         {10, {3, 4}, {{4, 10, 12, 4, 12}, {4, 13, 20, 4, 13}}, {{3, 10}, {4, 10}}}},
        {118, "keyframe 12 of the guide and its guided layer dragged past their end to 25", Target::Instance,
         OnCurrentCell, AtKeyframeOwnLayer, BlockDragged(3, 4, 12, 12, 3, 25), {}, CellClick, nullptr,
         {12, {3, 4}, {{4, 25, 25, 4, 12}}, {{3, 25}, {4, 25}}}},
        {119, "keyframe 1 of the guide and its guided layer dragged to frame 3", Target::Instance, OnCurrentCell,
         AtKeyframeOwnLayer, BlockDragged(3, 4, 1, 1, 3, 3), {}, CellClick, nullptr,
         {1, {3, 4}, {{4, 3, 3, 4, 1}, {4, 13, 20, 4, 13}}, {{3, 3}, {4, 3}}}},
        {120, "the box's end keyframe 10 dragged to frame 12", Target::Box, OnCurrentCell, AtKeyframeOwnLayer,
         BlockDragged(1, 1, 10, 10, 1, 12), {}, CellClick, nullptr, {10, {1}, {{1, 12, 20, 1, 10}}, {{1, 12}}}},
        {121, "the box's end keyframe 10 dragged to frame 8", Target::Box, OnCurrentCell, AtKeyframeOwnLayer,
         BlockDragged(1, 1, 10, 10, 1, 8), {}, CellClick, nullptr,
         {8, {1}, {{1, 8, 12, 1, 10}, {1, 13, 20, 1, 13}}, {{1, 8}}}},
        {122, "the box's end keyframe 10 dragged past the layer's end to 25", Target::Box, OnCurrentCell,
         AtKeyframeOwnLayer, BlockDragged(1, 1, 10, 10, 1, 25), {}, CellClick, nullptr,
         {10, {1}, {{1, 25, 25, 1, 10}}, {{1, 25}}}},
        {123, "the box's start keyframe 1 dragged to frame 3", Target::Box, OnCurrentCell, AtKeyframeOwnLayer,
         BlockDragged(1, 1, 1, 1, 1, 3), {}, CellClick, nullptr,
         {1, {1}, {{1, 3, 3, 1, 1}, {1, 10, 20, 1, 10}}, {{1, 3}}}},
        // The guide and its guided frames 1 to 12 pasted at 21 first: the
        // pasted tween walks the pasted path and stays as it was when the
        // path it was copied from moves.
        {124, "the path at frame 1 dragged after the guide and its guided layer, 1 to 12, were pasted at 21",
         Target::Path, OnCurrentCell | MovesGuidePath, AtKeyframeOwnLayer,
         [](CommandBench& bench) {
             if (std::string why = bench.Pick(Target::Path); !why.empty())
                 return why;
             const QPoint from = bench.OnElement(*CommandBench::ElementAt(Target::Path, Playhead()));
             if (from.isNull())
                 return std::string("the path is not found on the stage");
             bench.Drag(from, from + QPoint(30, 20));
             return std::string();
         },
         {}, CellClick, BlockPasted(3, 4, 1, 12, 3, 4, 21), {1, {3, 4}, {{4, 21, 32, 4, 21}}}},
        // Onto a block that holds the group's keyframe 15.
        {86, "Copy Frames of the group's 1 to 4 and Paste Frames on its block 13 to 16", Target::Group, OnCurrentCell,
         AtKeyframeOwnLayer,
         [](CommandBench&) {
             TimelineWidgets widgets;
             SelectBlock(widgets, 2, 2, 1, 4);
             if (std::string why = widgets.CellMenu(2, 1, "&Copy Frames"); !why.empty())
                 return why;
             SelectBlock(widgets, 2, 2, 13, 16);
             return widgets.CellMenu(2, 13, "&Paste Frames");
         },
         {}, CellClick, nullptr, {13, {2}, {{2, 13, 16, 2, 1}, {2, 17, 20, 2, 17}}, {{2, 17}}}},
        // The mask's keyframe 8 and the box's 10 have spans that run past
        // the block: those frames go with them, and show the keyframe
        // before the block (the mask's shows the same rectangle, the box's
        // tween runs to the pasted frames). The group's block is cut from
        // its tween, whose pasted in-betweens take the pasted ends; its
        // frames 13 and 14 show its keyframe 1.
        {87, "frames 5 to 12 of the mask, the box and the group dragged to 25 to 32", Target::Box, OnCurrentCell,
         AtKeyframeOwnLayer, BlockDragged(0, 2, 5, 12, 0, 25), {}, CellClick, nullptr,
         {5,
          {0, 1, 2},
          {{0, 13, 20, 0, 13}, {0, 25, 32, 0, 5}, {1, 25, 25, 1, 5}, {1, 30, 32, 1, 10}, {2, 13, 14, 2, 1},
           {2, 15, 20, 2, 15}, {2, 25, 25, 2, 5}, {2, 32, 32, 2, 12}},
          {{0, 25}, {0, 28}, {1, 25}, {1, 30}, {2, 25}, {2, 32}}}},
        {88, "frames 5 to 12 of the mask and the box dragged one row down", Target::Box, OnCurrentCell,
         AtKeyframeOwnLayer, BlockDragged(0, 1, 5, 12, 1, 5), {}, CellClick, nullptr,
         {5,
          {0, 1, 2},
          {{0, 13, 20, 0, 13}, {1, 5, 12, 0, 5}, {1, 13, 20, 1, 13}, {2, 5, 5, 1, 5}, {2, 10, 12, 1, 10},
           {2, 13, 13, 2, 13}, {2, 15, 20, 2, 15}},
          {{0, 13}, {1, 8}, {1, 13}, {2, 10}, {2, 13}}}},
        // Onto a frame that shows the gradient-filled box as pasted: the
        // frames after it stay plain.
        {127, "Copy Frames of the box's keyframe 10 and Paste Frames on its frame 12", Target::Box, OnCurrentCell,
         AtKeyframeOwnLayer, BlockPasted(1, 1, 10, 10, 1, 1, 12), {}, CellClick, nullptr,
         {12, {1}, {{1, 12, 20, 1, 10}}, {{1, 12}}}},
        // In-betweens of the box's tween: the pasted frames move from where
        // the first copied one stood to where the last did.
        {89, "Copy Frames of the box's tween 3 to 7 and Paste Frames at 25", Target::Box, OnCurrentCell,
         AtKeyframeOwnLayer, BlockPasted(1, 1, 3, 7, 1, 1, 25), {}, CellClick, nullptr,
         {25, {1}, {{1, 25, 25, 1, 3}, {1, 29, 29, 1, 7}}, {{1, 29}}}},
        {90, "Cut Frames of the box's tween 3 to 7", Target::Box, OnCurrentCell, AtKeyframeOwnLayer,
         OnBlock(1, 1, 3, 7, "C&ut Frames"), {}, CellClick, nullptr,
         {3, {1}, {{1, 8, 8, 1, 8}, {1, 10, 20, 1, 10}}, {{1, 8}}}},
        {91, "Cut Frames of the guide and its guided layer, 5 to 8", Target::Instance, OnCurrentCell,
         AtKeyframeOwnLayer, OnBlock(3, 4, 5, 8, "C&ut Frames"), {}, CellClick, nullptr,
         {5, {3, 4}, {{4, 9, 9, 4, 9}, {4, 12, 20, 4, 12}}, {{3, 9}, {4, 9}}}},
        {92, "Insert Frame on a block of the guide and its guided layer, 5 to 7", Target::Instance, OnCurrentCell,
         AtKeyframeOwnLayer, OnBlock(3, 4, 5, 7, "Insert &Frame"), {}, CellClick, nullptr,
         {5, {3, 4}, {{4, 15, 23, 4, 12}}}},
        {93, "Remove Frames on a block of the guide and its guided layer, 5 to 7", Target::Instance, OnCurrentCell,
         AtKeyframeOwnLayer, OnBlock(3, 4, 5, 7, "&Remove Frames"), {}, CellClick, nullptr,
         {5, {3, 4}, {{4, 9, 17, 4, 12}}}},
        {94, "Insert Keyframe on a block of the guide and its guided layer at 6", Target::Instance, OnCurrentCell,
         AtKeyframeOwnLayer, OnBlock(3, 4, 6, 6, "Insert &Keyframe"), {}, CellClick, nullptr,
         {6, {3, 4}, {{4, 12, 20, 4, 12}}}},
        {95, "Clear Keyframe on a block of the mask and its masked layer, 8 to 10", Target::Box, OnCurrentCell,
         AtKeyframeOwnLayer, OnBlock(0, 1, 8, 10, "C&lear Keyframe"), {}, CellClick, nullptr,
         {8, {0, 1}, {{0, 11, 20, 0, 11}}}},
        {96, "Create Motion Tween on a block of the box's and the group's layers, 2 to 4", Target::Box,
         OnCurrentCell, AtKeyframeOwnLayer, OnBlock(1, 2, 2, 4, "Create &Motion Tween"), {}, CellClick, nullptr,
         {2, {1, 2}, {{1, 5, 20, 1, 5}, {2, 5, 20, 2, 5}}}},
        {97, "Remove Motion Tween on a block of the box's and the group's layers, 6 to 8", Target::Box,
         OnCurrentCell, AtKeyframeOwnLayer, OnBlock(1, 2, 6, 8, "Remove Motion Tw&een"), {}, CellClick, nullptr,
         {6, {1, 2}, {{1, 10, 20, 1, 10}, {2, 15, 20, 2, 15}}}},
        // A clip of several layers pasted on one cell: each layer's frames on
        // a row of its own, new rows added below the last.
        {98, "Copy Frames of the mask, the box and the group, 1 to 4, and Paste Frames on one cell at 21",
         Target::MaskShape, OnCurrentCell, AtKeyframeOwnLayer, BlockPasted(0, 2, 1, 4, 0, 0, 21), {}, CellClick,
         nullptr,
         {21, {0, 1, 2}, {{0, 21, 24, 0, 1}, {1, 21, 21, 1, 1}, {1, 24, 24, 1, 4}, {2, 21, 24, 2, 1}}, {{1, 24}}}},
        {99, "Copy Frames of the box and the group, 1 to 4, and Paste Frames on one cell of the last layer at 21",
         Target::Instance, OnCurrentCell, AtKeyframeOwnLayer, BlockPasted(1, 2, 1, 4, 4, 4, 21), {}, CellClick,
         nullptr, {21, {4}, {{4, 21, 21, 1, 1}, {4, 24, 24, 1, 4}, {5, 21, 24, 2, 1}}, {{4, 24}}}},
        // The layer list on the guide and the mask themselves.
        {100, "Delete Layer on the guide from the layer list", Target::Path,
         OnWholeLayer | MovesGuidePath | TakesOffGuide, nullptr, LayerMenu("&Delete Layer"), {}, RowClick},
        {101, "Cut Layer on the guide from the layer list", Target::Path, OnWholeLayer | MovesGuidePath | TakesOffGuide,
         nullptr, LayerMenu("Cu&t Layer"), {}, RowClick},
        {102, "Copy Layer and Paste Layer on the guide from the layer list", Target::Path,
         OnWholeLayer | TakesOffGuide, nullptr,
         CopyAndPasteLayer, {}, RowClick},
        // The guide moves with the layer it guides.
        {103, "the guide dragged below the box's layer", Target::Path, OnWholeLayer, nullptr,
         [](CommandBench&) { return DropLayerBelow(CommandBench::CurrentLayer(), LayerOf(Target::Box)); }, {},
         RowClick},
        {104, "Guide turned off on the guide from the layer list", Target::Path, OnWholeLayer | TakesOffGuide, nullptr,
         LayerMenu("&Guide"), {}, RowClick},
        {113, "Delete Layer on the mask from the layer list", Target::MaskShape, OnWholeLayer, nullptr,
         LayerMenu("&Delete Layer"), {}, RowClick},
        {114, "Cut Layer on the mask from the layer list", Target::MaskShape, OnWholeLayer, nullptr,
         LayerMenu("Cu&t Layer"), {}, RowClick},
        {115, "Copy Layer and Paste Layer on the mask from the layer list", Target::MaskShape,
         OnWholeLayer | TakesOffGuide, nullptr,
         CopyAndPasteLayer, {}, RowClick},
        {116, "the mask dragged below the others", Target::MaskShape, OnWholeLayer, nullptr,
         CurrentBelowTheOthers, {}, RowClick},
        {105, "Mask turned off on the mask from the layer list", Target::MaskShape, OnWholeLayer, nullptr,
         LayerMenu("&Mask"), {}, RowClick},
        {106, "Masked turned off from the layer list", Target::Box, OnWholeLayer, nullptr, LayerMenu("M&asked"), {},
         RowClick},
        {107, "Masked turned on again from the layer list", Target::Box, OnWholeLayer, nullptr, LayerMenu("M&asked"),
         {}, RowClick, [](CommandBench&) { return RunOnLayer(LayerOf(Target::Box), ID_LAYER_MASKED); }},
        // The guided layer dragged above its guide first: the layers are then
        // the mask, the box, the group, the guided one (at the guide's index,
        // whose shape the row picks is the oval) and the guide.
        {108, "the guided layer dragged back under its guide", Target::Path, OnWholeLayer, nullptr,
         CurrentBelowTheOthers, {}, RowClick,
         [](CommandBench&) { return DropLayerBelow(LayerOf(Target::Instance), LayerOf(Target::Group)); }},
        // The folder dragged below the others and the group's layer into it:
        // the layers are then the mask, the box, the guide, the guided one,
        // the folder and the group's.
        {112, "Delete Folder from the layer list, the folder holding the group's layer", Target::Box, OnWholeLayer,
         AtKeyframe,
         [](CommandBench&) {
             TimelineWidgets widgets;
             return widgets.LayerMenu(LayersNow() - 2, "Delete Folde&r");
         },
         {}, RowClick,
         [](CommandBench& bench) {
             if (std::string why = FolderBelowTheOthers(bench); !why.empty())
                 return why;
             return DropLayerBelow(LayerOf(Target::Group), LayersNow() - 1);
         },
         {0, {LayerCount - 1, LayerCount}}},
        // Its masked layer's last frames outlast the mask.
        {109, "Remove Frames of the mask's frames 10 to 20", Target::MaskShape, OnCurrentCell, AtKeyframeOwnLayer,
         OnBlock(0, 0, 10, 20, "&Remove Frames"), {}, CellClick, nullptr, {10, {0}, {}}},
        // The Scene pane's commands, which name their scene: where the
        // element is plays no part, so they run at one place.
        {75, "a scene added", Target::Box, 0, AtKeyframe,
         [](CommandBench&) {
             return InsertScene() ? std::string() : std::string("no scene was added");
         },
         {},
         SceneCurrent},
        {76, "the scene duplicated", Target::Box, 0, AtKeyframe,
         [](CommandBench&) {
             return DuplicateSceneById(CommandBench::Scene()->m_id) ? std::string() : std::string("no copy was made");
         },
         {},
         SceneCurrent},
        {77, "the second scene deleted", Target::Box, 0, AtKeyframe,
         [](CommandBench&) {
             return RemoveCurrentScene(SceneAt(1)) ? std::string() : std::string("the scene was not removed");
         },
         {},
         SceneCurrent,
         [](CommandBench&) { return SecondScene() ? std::string() : std::string("the scene was not copied"); }},
        // A new scene between the first and its copy.
        {78, "the last scene moved to second", Target::Box, 0, AtKeyframe,
         [](CommandBench&) {
             return MoveScene(SceneAt(2), 1) ? std::string() : std::string("the scene did not move");
         },
         {},
         SceneCurrent,
         [](CommandBench&) {
             const bool made = SecondScene() && InsertScene(-1);
             SwitchToScene(CommandBench::Scene()->m_id, false);
             return made ? std::string() : std::string("the scenes were not made");
         }},
    };
}

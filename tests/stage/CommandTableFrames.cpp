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

constexpr const char* RowClick = "a click on the layer's row in the layer list makes it current";
constexpr const char* SceneCurrent = "a scene command makes its scene current";

} // namespace

std::vector<Command> TimelineRows()
{
    return {
        // The frame grid's menu on the cell at the playhead.
        {"Insert Frame from the frame grid", Target::Box, OnCurrentCell, nullptr, CellMenu("Insert &Frame"), {}, CellClick},
        {"Remove Frames from the frame grid", Target::Group, OnCurrentCell, nullptr, CellMenu("&Remove Frames"), {}, CellClick},
        {"Clear Keyframe from the frame grid", Target::Instance, OnCurrentCell, AtKeyframe, CellMenu("C&lear Keyframe"),
         {}, CellClick},
        // Clear Keyframe on a block of frames from the playhead on.
        {"Clear Keyframe of a block of frames", Target::Box, OnCurrentCell, AtKeyframe,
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
        {"Remove Motion Tween from the frame grid", Target::Box, OnCurrentCell, AtTweenedFrame,
         CellMenu("Remove Motion Tw&een"), {}, CellClick},
        {"Cut Frames from the frame grid", Target::Oval, OnCurrentCell, nullptr, CellMenu("C&ut Frames"), {}, CellClick},
        {"Copy Frames from the frame grid", Target::Group, ChangesNothing, nullptr, CellMenu("&Copy Frames"), {}, CellClick},
        // Pasted over the cell it was copied from: the paste replaces the
        // cell, and a later one would reach the keyframes after it.
        {"Copy Frames and Paste Frames on the cell", Target::Instance, OnCurrentCell, nullptr,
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
        {"a keyframe dragged in the frame grid", Target::Group, OnCurrentCell, AtKeyframe,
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
         CellClick},
        // The layer list on the element's layer.
        {"Delete Layer from the layer list", Target::Group, OnWholeLayer, nullptr, LayerMenu("&Delete Layer"), {},
         RowClick},
        {"a layer dragged below the others", Target::Box, OnWholeLayer, nullptr,
         [](CommandBench&) { return DropLayerBelow(CommandBench::CurrentLayer(), LayersNow() - 1); }, {}, RowClick},
        {"Guide from the layer list", Target::Oval, OnWholeLayer | LeadsLayersBelow, nullptr, LayerMenu("&Guide"), {},
         RowClick},
        // The oval's layer guided again by the guide above it, after it was
        // released.
        {"Guided from the layer list", Target::Oval, OnWholeLayer | LeadsLayersBelow, nullptr, LayerMenu("G&uided"),
         {}, RowClick,
         [](CommandBench&) { return RunOnLayer(LayerOf(Target::Oval), ID_LAYER_GUIDED); }},
        // A copy of the guided layer pasted above it, under the same guide:
        // its elements follow no path.
        {"Copy Layer and Paste Layer from the layer list", Target::Instance, OnWholeLayer, nullptr,
         [](CommandBench&) {
             TimelineWidgets widgets;
             const int layer = CommandBench::CurrentLayer();
             if (std::string why = widgets.LayerMenu(layer, "&Copy Layer"); !why.empty())
                 return why;
             return widgets.LayerMenu(layer, "&Paste Layer");
         },
         {},
         RowClick},
        {"Insert Folder from the layer list", Target::Group, OnWholeLayer, nullptr,
         LayerMenu("Insert &Folder"), {}, RowClick},
        // Into a folder made above the group's layer and dragged below the
        // others, which leaves the layers where the bench finds them.
        {"a layer dragged into a folder", Target::Group, OnWholeLayer, nullptr,
         [](CommandBench&) { return DropLayerBelow(CommandBench::CurrentLayer(), LayersNow() - 1); }, {}, RowClick,
         [](CommandBench&) {
             const int layer = LayerOf(Target::Group);
             if (std::string why = RunOnLayer(layer, ID_LAYER_INSERT_FOLDER); !why.empty())
                 return why;
             if (!CommandBench::Layer(layer)->IsFolder())
                 return std::string("no folder was made");
             return DropLayerBelow(layer, LayersNow() - 1);
         }},
        // The Scene pane's commands, which name their scene: where the
        // element is plays no part, so they run at one place.
        {"a scene added", Target::Box, 0, AtKeyframe,
         [](CommandBench&) {
             return InsertScene() ? std::string() : std::string("no scene was added");
         },
         {},
         SceneCurrent},
        {"the scene duplicated", Target::Box, 0, AtKeyframe,
         [](CommandBench&) {
             return DuplicateSceneById(CommandBench::Scene()->m_id) ? std::string() : std::string("no copy was made");
         },
         {},
         SceneCurrent},
        {"the second scene deleted", Target::Box, 0, AtKeyframe,
         [](CommandBench&) {
             return RemoveCurrentScene(SceneAt(1)) ? std::string() : std::string("the scene was not removed");
         },
         {},
         SceneCurrent,
         [](CommandBench&) { return SecondScene() ? std::string() : std::string("the scene was not copied"); }},
        // A new scene between the first and its copy.
        {"the last scene moved to second", Target::Box, 0, AtKeyframe,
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

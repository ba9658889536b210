// The command table's rows of the frame grid, the layer list and the
// scenes: each clicks the real frame grid and layer list, whose own click
// makes the clicked layer current, so they run with the element's layer
// current only.

#include "CommandPlaces.h"
#include "CommandTable.h"
#include "TimelineWidgets.h"

#include "editing/LayerCommands.h"
#include "editing/MovieCommandIds.h"
#include "editing/SceneCommands.h"
#include "model/document/CurrentMovie.h"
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

int LayerCount()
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

} // namespace

std::vector<Command> TimelineRows()
{
    return {
        // The frame grid's menu on the cell at the playhead.
        {"Insert Frame from the frame grid", Target::Box, OnCurrentCell, OnlyOwnLayer, CellMenu("Insert &Frame")},
        {"Remove Frames from the frame grid", Target::Group, OnCurrentCell, OnlyOwnLayer, CellMenu("&Remove Frames")},
        {"Clear Keyframe from the frame grid", Target::Instance, OnCurrentCell, AtKeyframeOwnLayer,
         CellMenu("C&lear Keyframe")},
        // Clear Keyframe on a block of frames from the playhead on.
        {"Clear Keyframe of a block of frames", Target::Box, OnCurrentCell, AtKeyframeOwnLayer,
         [](CommandBench&) {
             TimelineWidgets widgets;
             const int layer = CommandBench::CurrentLayer(), frame = Playhead();
             widgets.ClickCell(layer, frame);
             widgets.ClickCell(layer, frame + 3, true);
             return widgets.CellMenu(layer, frame + 1, "C&lear Keyframe");
         }},
        {"Remove Motion Tween from the frame grid", Target::Box, OnCurrentCell, AtTweenedFrameOwnLayer,
         CellMenu("Remove Motion Tw&een")},
        {"Cut Frames from the frame grid", Target::Oval, OnCurrentCell, OnlyOwnLayer, CellMenu("C&ut Frames")},
        {"Copy Frames from the frame grid", Target::Group, ChangesNothing, OnlyOwnLayer, CellMenu("&Copy Frames")},
        {"Copy Frames and Paste Frames two frames on", Target::Instance, OnCurrentCell, OnlyOwnLayer,
         [](CommandBench&) {
             TimelineWidgets widgets;
             const int layer = CommandBench::CurrentLayer(), frame = Playhead();
             if (std::string why = widgets.CellMenu(layer, frame, "&Copy Frames"); !why.empty())
                 return why;
             return widgets.CellMenu(layer, frame + 2, "&Paste Frames");
         }},
        // A keyframe selected by a click, then dragged two frames on.
        {"a keyframe dragged in the frame grid", Target::Group, OnCurrentCell, AtKeyframeOwnLayer,
         [](CommandBench&) {
             TimelineWidgets widgets;
             const int layer = CommandBench::CurrentLayer(), frame = Playhead();
             widgets.ClickCell(layer, frame);
             widgets.DragCell(layer, frame, frame + 2);
             return std::string();
         }},
        // The layer list on the element's layer.
        {"Delete Layer from the layer list", Target::Group, OnWholeLayer, OnlyOwnLayer, LayerMenu("&Delete Layer")},
        {"a layer dragged below the others", Target::Box, OnWholeLayer, OnlyOwnLayer,
         [](CommandBench&) { return DropLayerBelow(CommandBench::CurrentLayer(), LayerCount() - 1); }},
        {"Guide from the layer list", Target::Oval, OnWholeLayer, OnlyOwnLayer, LayerMenu("&Guide")},
        // Guided under a guide layer made of the layer above.
        {"Guided from the layer list", Target::Group, OnWholeLayer, OnlyOwnLayer, LayerMenu("G&uided"),
         [](CommandBench&) { return RunOnLayer(LayerOf(Target::Group) - 1, ID_LAYER_GUIDE); }},
        {"Insert Folder from the layer list", Target::Instance, OnWholeLayer, OnlyOwnLayer,
         LayerMenu("Insert &Folder")},
        // Into a folder made above the bottom layer, which keeps the layers
        // above where the bench finds them.
        {"a layer dragged into a folder", Target::Group, OnWholeLayer, OnlyOwnLayer,
         [](CommandBench&) { return DropLayerBelow(CommandBench::CurrentLayer(), LayerCount() - 2); },
         [](CommandBench&) { return RunOnLayer(LayerCount() - 1, ID_LAYER_INSERT_FOLDER); }},
        // The Scene pane's commands, which name their scene: where the
        // element is plays no part, so they run once.
        {"a scene added", Target::Box, 0, AtKeyframeOwnLayer,
         [](CommandBench&) {
             return InsertScene() ? std::string() : std::string("no scene was added");
         }},
        {"the scene duplicated", Target::Box, 0, AtKeyframeOwnLayer,
         [](CommandBench&) {
             return DuplicateSceneById(CommandBench::Scene()->m_id) ? std::string() : std::string("no copy was made");
         }},
        {"the second scene deleted", Target::Box, 0, AtKeyframeOwnLayer,
         [](CommandBench&) {
             return RemoveCurrentScene(SceneAt(1)) ? std::string() : std::string("the scene was not removed");
         },
         [](CommandBench&) { return SecondScene() ? std::string() : std::string("the scene was not copied"); }},
        // A new scene between the first and its copy.
        {"the last scene moved to second", Target::Box, 0, AtKeyframeOwnLayer,
         [](CommandBench&) {
             return MoveScene(SceneAt(2), 1) ? std::string() : std::string("the scene did not move");
         },
         [](CommandBench&) {
             const bool made = SecondScene() && InsertScene(-1);
             SwitchToScene(CommandBench::Scene()->m_id, false);
             return made ? std::string() : std::string("the scenes were not made");
         }},
    };
}

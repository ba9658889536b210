// A motion guide edited on a real view over a movie document, by the frame
// grid's commands, the Transform pane, the mouse, the arrow keys, the
// Reshape tool and the clipboard, with the guide's layer or the guided one
// current: the guided layer's in-between frames are what a fresh rebuild of
// its tweens makes, in the model and in the export, and Undo and Redo give
// both exports back.

#include "StageMouseFixture.h"

#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/ArrangeCommands.h"
#include "editing/EditScope.h"
#include "editing/FrameClipboard.h"
#include "editing/FrameCommands.h"
#include "editing/LayerCommands.h"
#include "editing/ModifyCommands.h"
#include "editing/MovieCommandIds.h"
#include "editing/SelectionCommands.h"
#include "editing/ToolCommands.h"
#include "editing/TransformValues.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapeModel.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "platform/Document.h"
#include "platform/MessageBox.h"
#include "resources/AppCommands.h"
#include "support/TestData.h"
#include "swf/ui/ExportMovie.h"
#include "veltharn/UndoCaptionIds.h"

#include <QTest>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using ExportedFile = std::vector<char>;

// The client point of a stage point.
QPoint Client(double x, double y)
{
    return QPoint(qRound(x - 78), qRound(y - 78));
}

struct Road
{
    const char* name;
    // Selects what the command acts on (the guide's path or its cells).
    std::function<void()> pick;
    std::function<void()> apply;
    // The command adds to the current layer: it runs with the guide current
    // only.
    bool onCurrentLayer = false;
};

// The guide layer G shows the path (100, 100) -> (200, 100) -> (200, 160)
// at keyframes 1 and 5; the guided layer g below it tweens a box from 1 to
// 5 along it, which places it at (180, 100) on frame 3, where a straight
// tween would place it at (150, 130).
class GuideEdit : public StageMouseFixture
{
protected:
    void SetUp() override
    {
        StageMouseFixture::SetUp();
        CTimelineModel* scene = Scene();
        CLayerModel* guide = scene->GetLayers().GetHead();
        CLayerModel* guided = scene->InsertLayer("g", 0, false);
        ASSERT_EQ(Guided(), guided);
        guide->m_type = CLayerModel::Guide;
        guided->m_type = CLayerModel::Guided;
        guided->m_guideId = guide->m_id;

        auto path = std::make_unique<CShapeModel>();
        CShapePart* part = path->AddPart(std::make_unique<CShapePart>());
        part->m_start = CPointD(100, 100);
        part->AddEdge(CShapeEdge::NewLine(100, 100, 200, 100));
        part->AddEdge(CShapeEdge::NewLine(200, 100, 200, 160));
        path->m_lineStyleId = m_movie->GetLineStyles().FindOrAdd(2.0f, 0, 100);
        PlaceShape(*guide->GetFrame(1), m_movie->AddShape(std::move(path)));
        guide->InsertFrames(2, 4);
        guide->ConvertToKeyFrame(5);

        const int fill = m_movie->GetFillStyles().AddSolid(RGB(0, 0, 255), 100);
        PlaceShape(*guided->GetFrame(1), m_movie->AddShape(MakeRectShape(-5, -5, 5, 5, fill)));
        guided->InsertFrames(2, 4);
        guided->ConvertToKeyFrame(5);
        Attach(guided->GetFrame(1)->GetElements().GetHead(), 1, 100, 100);
        Attach(guided->GetFrame(5)->GetElements().GetHead(), 5, 200, 160);
        guided->CreateMotionTween(1);
        ClearSelection();
        Rebuild();
        AddHistory(UNDO_CAPTION_DRAW);
        m_mark = RecordedSteps().size();
    }

    // The box snapped to the path on the guide's frame at (x, y).
    void Attach(CElementInst* box, int frame, double x, double y) const
    {
        box->m_guideAttached = 1, box->m_guideLayerId = Guide()->m_id, box->m_guideFrame = frame;
        box->m_guideElementId = Guide()->GetFrame(frame)->GetElements().GetHead()->m_elementId;
        box->m_guidePointX = x, box->m_guidePointY = y;
        box->m_translateX = x, box->m_translateY = y;
    }

    // The scene and its layers, found anew: an undo replaces them.
    static CTimelineModel* Scene() { return GetCurrentMovie()->GetTimelineList(CTimelineModel::Scene)->GetHead(); }
    static CLayerModel* Guide() { return Scene()->GetLayers().GetHead(); }
    static CLayerModel* Guided() { return Scene()->GetLayers().GetAt(1); }
    static CElementInst* Path() { return Guide()->GetFrame(1)->GetElements().GetHead(); }

    // The path on the guide's frame 1 alone selected.
    void SelectPath()
    {
        GoToFrame(1);
        SelectElements(Guide()->m_id, 1, &Path()->m_elementId, 1);
        Rebuild();
    }
    // The guide's cells first to last selected in the frame grid.
    static void SelectGuideCells(int first, int last) { SelectCells(Guide(), Guide(), first, last); }
    // Cells first to last of the rows from one layer to another.
    static void SelectCells(const CLayerModel* top, const CLayerModel* bottom, int first, int last)
    {
        CTimelineLayout& layout = Scene()->GetLayout();
        layout.Rebuild(Scene());
        layout.ClearFrameSelection();
        layout.AddFrameRange(0, top->m_row, bottom->m_row, first, last);
    }
    // The selected cells dragged by frames in the frame grid.
    static void DragSelectedFrames(int frameOffset)
    {
        CTimelineLayout& layout = Scene()->GetLayout();
        CEditScope scope(UNDO_CAPTION_MOVE_FRAMES);
        ASSERT_TRUE(MoveFrames(layout, layout.GetFrameSelection(), 0, frameOffset));
        scope.Changed();
    }
    // The places of the movie saved and opened again.
    std::string ReopenedPlaces()
    {
        const std::string path = MakeTestFolder() + "/guide.kvp";
        EXPECT_TRUE(m_document->DoSave(path.c_str()));
        CUntitledDoc reopened;
        EXPECT_TRUE(reopened.OnOpenDocument(path.c_str()));
        const std::string places =
            reopened.GetMovie() ? Places(*reopened.GetMovie()->GetTimelineList(CTimelineModel::Scene)->GetHead())
                                : std::string();
        GetWorkspace().SetCurrentMovie(m_document->GetMovie());
        SetActiveDocument(m_document.get());
        return places;
    }

    // Where the guided layer's box stands on each frame.
    static std::string Places(const CTimelineModel& scene)
    {
        std::ostringstream out;
        out.precision(12);
        for (const CFrameModel* f = scene.GetLayers().GetAt(1)->GetFrames().GetHead(); f; f = f->GetNext())
            for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                out << f->m_number << ": " << e->m_translateX << ", " << e->m_translateY << "; ";
        return out.str();
    }
    // The same with every layer's tweens built afresh, top first.
    static std::string RebuiltPlaces()
    {
        const std::unique_ptr<CMovieModel> copy(GetCurrentMovie()->Clone());
        CTimelineModel* scene = copy->GetTimelineList(CTimelineModel::Scene)->GetHead();
        RetweenAll(*scene);
        return Places(*scene);
    }
    static void RetweenAll(CTimelineModel& scene)
    {
        for (CLayerModel* layer = scene.GetLayers().GetHead(); layer; layer = layer->GetNext()) {
            for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
                f->m_dirty = f->IsKeyFrame();
            layer->UpdateTweens();
        }
    }
    static ExportedFile Export()
    {
        const std::string path = MakeTestFolder() + "/guide.swf";
        CMessageBoxCapture boxes;
        EXPECT_TRUE(ExportMovie(GetCurrentMovie(), path.c_str(), nullptr, 0, 1));
        std::ifstream in(path, std::ios::binary);
        return ExportedFile(std::istreambuf_iterator<char>(in), {});
    }

    size_t m_mark = 0;
};

} // namespace

TEST_F(GuideEdit, AnEditOfTheGuideTweensTheLayersItGuidesAgain)
{
    const Road roads[] = {
        {"Clear Keyframe at the guide's frame 5", [] { SelectGuideCells(5, 5); },
         [] { ClearSelectedKeyframes(&Scene()->GetLayout()); }},
        {"Convert to Blank Keyframe at the guide's frame 5", [] { SelectGuideCells(5, 5); },
         [] { ConvertSelectionToBlankKeyframes(&Scene()->GetLayout()); }},
        {"Remove Frames at the guide's frame 5", [] { SelectGuideCells(5, 5); },
         [] { RemoveSelectedFrames(&Scene()->GetLayout()); }},
        {"Remove Frames at the guide's frame 1", [] { SelectGuideCells(1, 1); },
         [] { RemoveSelectedFrames(&Scene()->GetLayout()); }},
        {"Remove Frames at the guide's frame 1, a keyframe after it showing the path moved",
         [] {
             Guide()->ConvertToKeyFrame(2);
             // Moved as the program's writers move it: its display is
             // built again.
             CElementInst* moved = Guide()->GetFrame(2)->GetElements().GetHead();
             moved->m_translateY += 20;
             moved->InvalidateDisplayItem();
             Guide()->GetFrame(2)->m_dirty = true;
             Guide()->UpdateTweens();
             SelectGuideCells(1, 1);
         },
         [] { RemoveSelectedFrames(&Scene()->GetLayout()); }},
        {"Insert Frame at the guide's frame 3", [] { SelectGuideCells(3, 3); },
         [] { InsertFrameAtSelection(&Scene()->GetLayout()); }},
        {"the path moved down in the Transform pane", [this] { SelectPath(); },
         [] {
             CTransformRequest request;
             ASSERT_TRUE(MeasureSelection(GetSelectionList(), &request.values));
             request.values.y += 20;
             EXPECT_TRUE(ApplyTransformValues(request));
         }},
        {"the path dragged down", [this] { UseTool(ToolTransform); },
         [this] { DragTo(Client(150, 100), Client(150, 120)); }},
        {"the path nudged down by the arrow keys", [this] { SelectPath(); },
         [] { EXPECT_TRUE(NudgeSelectedElements(0, 20)); }},
        // The path Shift-clicked after the box; the box made the one
        // aligned to.
        {"the path aligned left with the box in the Align pane",
         [this] {
             GoToFrame(1);
             SelectElements(Guided()->m_id, 1, &Guided()->GetFrame(1)->GetElements().GetHead()->m_elementId, 1);
             Rebuild();
             QTest::mouseClick(m_view.get(), Qt::LeftButton, Qt::ShiftModifier, Client(150, 100));
             int selected = 0;
             for (CSelEntry* e = GetSelectionList(); e; e = e->GetNext(), ++selected)
                 e->m_primary = e->m_layerId == Guided()->m_id;
             ASSERT_EQ(selected, 2);
         },
         [] {
             EXPECT_TRUE(RunArrangeCommand(ID_ALIGN_LEFT));
             EXPECT_LT(Path()->m_translateX, 0) << "the path moved";
         }},
        {"the path's corner dragged with the Reshape tool",
         [this] {
             UseTool(ToolReshape);
             Click(Client(150, 100));
         },
         [this] { DragTo(Client(200, 100), Client(200, 120)); }},
        {"Delete of the path", [this] { SelectPath(); }, [this] { m_view->OnEditDelete(); }},
        {"Cut of the path", [this] { SelectPath(); }, [this] { m_view->OnEditCut(); }},
        {"Paste in Place onto the guide",
         [this] {
             SelectPath();
             m_view->OnEditCopy();
         },
         [this] { m_view->OnEditPasteInPlace(); }, true},
    };
    ASSERT_NE(Places(*Scene()).find("3: 180, 100;"), std::string::npos) << Places(*Scene());
    for (const Road& road : roads)
        for (const bool guideCurrent : {true, false}) {
            if (road.onCurrentLayer && !guideCurrent)
                continue;
            SCOPED_TRACE(std::string(road.name) +
                         (guideCurrent ? ", the guide current" : ", the guided layer current"));
            TearDown();
            SetUp();
            ASSERT_FALSE(HasFatalFailure());
            const ExportedFile before = Export();
            SetCurrentLayer((guideCurrent ? Guide() : Guided())->m_id);
            road.pick();
            ASSERT_FALSE(HasFatalFailure());
            // A pick that clicks the path makes the guide current; a drag
            // of it does so in any case.
            if (!guideCurrent)
                SetCurrentLayer(Guided()->m_id);
            road.apply();
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_EQ(RecordedSteps().size(), m_mark + 1) << "the command recorded its step";

            const std::string places = Places(*Scene());
            EXPECT_EQ(places, RebuiltPlaces());
            const ExportedFile after = Export();
            UndoAndRefresh(m_document.get(), 1);
            EXPECT_TRUE(Export() == before) << "undone";
            RedoAndRefresh(m_document.get(), 1);
            EXPECT_EQ(Places(*Scene()), places) << "redone";
            EXPECT_TRUE(Export() == after) << "redone";
            RetweenAll(*Scene());
            EXPECT_TRUE(Export() == after) << "the export shows the tweens as a rebuild makes them";
        }
}

// Commands that keep the path and the box where they stand: the tween walks
// the path after them, and so does each copy of it they make, in the stored
// frames as in a rebuild, through Undo, Redo and a save.
TEST_F(GuideEdit, AGuidedTweenWalksOnThroughTheCommandsThatKeepItsPath)
{
    struct Place
    {
        int frame;
        double x, y;
    };
    struct WalkingRoad
    {
        const char* name;
        std::function<void()> apply;
        // Where the box stands on frames the straight way would not take it.
        std::vector<Place> places;
        // Keyframes and the guide frames their attachments name.
        std::vector<std::pair<int, int>> names = {{1, 1}, {5, 5}};
    };
    const auto bothLayers = [](int first, int last) { SelectCells(Guide(), Guided(), first, last); };
    const auto guidedCell = [](int frame) { SelectCells(Guided(), Guided(), frame, frame); };
    const std::vector<Place> walked = {{2, 140, 100}, {3, 180, 100}, {4, 200, 120}};
    // A keyframe at 4: the tween 1 to 4 walks 120 pixels of the path.
    const std::vector<Place> toFour = {{2, 140, 100}, {3, 180, 100}};
    const WalkingRoad roads[] = {
        {"frames 1 to 5 of both layers copied and pasted at frame 11",
         [&] {
             bothLayers(1, 5);
             CopySelectedFrames(&Scene()->GetLayout());
             bothLayers(11, 11);
             PasteOverSelectedFrames(&Scene()->GetLayout());
         },
         {{3, 180, 100}, {12, 140, 100}, {13, 180, 100}, {14, 200, 120}},
         {{1, 1}, {5, 5}, {11, 11}, {15, 15}}},
        {"keyframe 5 of both layers dragged to frame 7",
         [&] {
             bothLayers(5, 5);
             DragSelectedFrames(2);
         },
         {{4, 180, 100}, {6, 200, 100 + 100 / 3.0}},
         {{1, 1}, {7, 7}}},
        {"Guided turned off and on", [] {
             SetCurrentLayer(Guided()->m_id);
             RunLayerCommand(ID_LAYER_GUIDED);
             EXPECT_EQ(Guided()->m_type, CLayerModel::Normal);
             RunLayerCommand(ID_LAYER_GUIDED);
         },
         walked},
        {"the guided layer dragged above its guide and back",
         [] {
             const int id = Guided()->m_id, guide = Guide()->m_id;
             DropSelectedLayers({id}, id, guide, true);
             ASSERT_EQ(Scene()->GetLayers().GetHead()->m_id, id);
             DropSelectedLayers({id}, id, guide, false);
         },
         walked},
        {"Insert Keyframe at frame 4",
         [&] {
             guidedCell(4);
             InsertKeyframeAtSelection(&Scene()->GetLayout());
         },
         toFour, {{1, 1}, {4, 4}, {5, 5}}},
        {"Convert to Keyframe at frame 4",
         [&] {
             guidedCell(4);
             ConvertSelectionToKeyframes(&Scene()->GetLayout());
         },
         toFour, {{1, 1}, {4, 4}, {5, 5}}},
        {"the alpha of the box at frame 4 set in the Transform pane",
         [] {
             GoToFrame(4);
             SetCurrentLayer(Guided()->m_id);
             SelectElements(Guided()->m_id, 4, &Guided()->GetFrame(4)->GetElements().GetHead()->m_elementId, 1);
             CTransformRequest request;
             ASSERT_TRUE(MeasureSelection(GetSelectionList(), &request.values));
             request.colorMode = CTransformRequest::ColorAlpha;
             request.alphaMultiplier = 50;
             EXPECT_TRUE(ApplyTransformValues(request));
         },
         toFour, {{1, 1}, {4, 4}, {5, 5}}},
        // The guide's keyframe 5 showed the path where keyframe 1 does.
        {"Clear Keyframe on the guide's keyframe 5",
         [] {
             SelectGuideCells(5, 5);
             ClearSelectedKeyframes(&Scene()->GetLayout());
         },
         walked},
        {"the guide's keyframe 5 copied and pasted on itself",
         [] {
             SelectGuideCells(5, 5);
             CopySelectedFrames(&Scene()->GetLayout());
             PasteOverSelectedFrames(&Scene()->GetLayout());
         },
         walked},
        {"the guide's frames 1 to 5 copied and pasted on themselves",
         [] {
             SelectGuideCells(1, 5);
             CopySelectedFrames(&Scene()->GetLayout());
             PasteOverSelectedFrames(&Scene()->GetLayout());
         },
         walked},
        {"the guide's keyframe 5 dragged to frame 7",
         [] {
             SelectGuideCells(5, 5);
             DragSelectedFrames(2);
         },
         walked},
        {"the guide's keyframe 5 dragged to frame 4",
         [] {
             SelectGuideCells(5, 5);
             DragSelectedFrames(-1);
         },
         walked},
    };
    for (const WalkingRoad& road : roads) {
        SCOPED_TRACE(road.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const ExportedFile before = Export();
        road.apply();
        ASSERT_FALSE(HasFatalFailure());
        const int steps = int(RecordedSteps().size() - m_mark);
        ASSERT_GT(steps, 0);

        for (const Place& place : road.places) {
            const CFrameModel* frame = Guided()->GetFrame(place.frame);
            ASSERT_TRUE(frame && frame->GetElements().GetHead()) << place.frame;
            EXPECT_NEAR(frame->GetElements().GetHead()->m_translateX, place.x, 1e-6) << place.frame;
            EXPECT_NEAR(frame->GetElements().GetHead()->m_translateY, place.y, 1e-6) << place.frame;
        }
        for (const auto& [number, guideFrame] : road.names) {
            const CFrameModel* keyframe = Guided()->GetFrame(number);
            ASSERT_TRUE(keyframe && keyframe->IsKeyFrame()) << number;
            EXPECT_EQ(keyframe->GetElements().GetHead()->m_guideFrame, guideFrame) << number;
        }
        const std::string places = Places(*Scene());
        EXPECT_EQ(places, RebuiltPlaces());
        const ExportedFile after = Export();
        UndoAndRefresh(m_document.get(), steps);
        EXPECT_TRUE(Export() == before) << "undone";
        RedoAndRefresh(m_document.get(), steps);
        EXPECT_EQ(Places(*Scene()), places) << "redone";
        EXPECT_TRUE(Export() == after) << "redone";
        EXPECT_EQ(ReopenedPlaces(), places) << "saved and opened again";
    }
}

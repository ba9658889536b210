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
#include "editing/FrameCommands.h"
#include "editing/ModifyCommands.h"
#include "editing/SelectionCommands.h"
#include "editing/ToolCommands.h"
#include "editing/TransformValues.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapeModel.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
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
    static void SelectGuideCells(int first, int last)
    {
        CTimelineLayout& layout = Scene()->GetLayout();
        layout.Rebuild(Scene());
        layout.ClearFrameSelection();
        layout.AddFrameRange(0, Guide()->m_row, Guide()->m_row, first, last);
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

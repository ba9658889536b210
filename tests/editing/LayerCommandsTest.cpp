// The layer list's commands in the command layer: when each is offered,
// deleting layers and folders (one step, the last drawing layer kept, the
// shapes only they showed purged), and the stage selection put aside while
// every layer is hidden, brought back after an undo.

#include "EditingFixture.h"
#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/CommandLayer.h"
#include "editing/LayerCommands.h"
#include "editing/LayerSavedSelection.h"
#include "model/document/CurrentMovie.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "veltharn/UndoCaptionIds.h"

#include <string>
#include <vector>

namespace {

// Runs the layer list's commands against a movie built layer by layer, and checks the layers,
// shapes, tweens, selection and recorded steps that result. Append adds at the bottom of the list,
// so the order of its calls decides which mask or guide a layer stands under. Tests that delete by
// row rebuild the layout first, since rows are selected there while layers are otherwise found by
// id or name. Recorded steps are compared as strings made by Step, and Baseline sets the state an
// undo returns to and empties the record.
class LayerCommands : public EditingFixture
{
protected:
    static CTimelineModel* Scene() { return GetCurrentTimeline(); }
    static CLayerModel* Append(const char* name, int type)
    {
        CLayerModel* layer = Scene()->AddLayer(Scene()->GetLayers().GetTail(), std::make_unique<CLayerModel>());
        // Masks, guides and folders are linked by layer id, so each added layer takes a fresh one
        // from the timeline's counter.
        layer->m_id = Scene()->m_nextLayerId++;
        layer->m_name = name;
        layer->m_type = type;
        layer->InsertFrameAtCurrent(true);
        // Rows follow the list order; without this the m_row that later selects a layer in the
        // layout would not match its place.
        Scene()->RenumberLayers();
        return layer;
    }
    static CLayerModel* Named(const std::string& name)
    {
        // Returns the first layer of that name, or null when there is none, which is how a test
        // sees that a layer was deleted.
        for (CLayerModel* p = Scene()->GetLayers().GetHead(); p; p = p->GetNext())
            if (name == p->m_name.GetString())
                return p;
        return nullptr;
    }
    // Every row selected, as a Shift+click from the first to the last does.
    static void SelectAllRows()
    {
        // The layout is rebuilt first so that it knows the layers appended since. Rows count from
        // 1, so the range runs from 1 to the number of layers.
        CTimelineLayout& layout = Scene()->GetLayout();
        layout.Rebuild(Scene());
        layout.ClickRow(0, 1);
        layout.m_anchorRow = 1;
        layout.ClickRow(1, Scene()->GetLayers().GetCount());
    }
    static int ShowNewShape(CLayerModel& layer)
    {
        // The shape goes into the movie and onto frame 1 of the layer; the returned id lets a test
        // ask later whether the movie still holds it.
        const int id = GetCurrentMovie()->AddShape(MakeRectShape(0, 0, 10, 10, 0));
        PlaceShape(*layer.GetFrame(1), id);
        return id;
    }
    // The movie as built so far is the state an undo returns to.
    void Baseline()
    {
        // The history entry comes before the clearing, so it does not itself show up among the
        // steps a test then expects.
        AddHistory(UNDO_CAPTION_INSERT_LAYER);
        m_journal.clear();
    }
    static std::string Step(int caption) { return "AddHistory" + std::to_string(caption); }
};

TEST_F(LayerCommands, EachCommandIsOfferedAndCheckedByTheCurrentLayer)
{
    // With the one layer of a new movie nothing may be deleted.
    for (UINT id : {ID_LAYER_DELETE, ID_LAYER_CUT, ID_LAYER_DELETE_FOLDER, ID_LAYER_PASTE})
        EXPECT_FALSE(GetLayerCommandState(id).enabled) << id;
    for (UINT id : {ID_MOVIE_INSERT_LAYER, ID_LAYER_INSERT_FOLDER, ID_LAYER_RENAME, ID_LAYER_COPY})
        EXPECT_TRUE(GetLayerCommandState(id).enabled) << id;

    // The order of these layers is what the table below tests: "Under masked" stands right below a
    // masked layer and "Under guide" right below a guide, so each can join the group above it.
    // Append sets no links, so mask and guide ids are filled in here.
    const int mask = Append("Mask", CLayerModel::Mask)->m_id;
    Append("Masked", CLayerModel::Masked)->m_maskId = mask;
    Append("Under masked", CLayerModel::Normal);
    const int guide = Append("Guide", CLayerModel::Guide)->m_id;
    Append("Under guide", CLayerModel::Normal);
    Append("Guided", CLayerModel::Guided)->m_guideId = guide;
    Append("Folder", CLayerModel::Folder);
    Append("Note", CLayerModel::Normal)->m_noteLayer = true;
    struct Case
    {
        const char* layer;
        UINT id;
        bool enabled;
        bool checked;
    };
    // Each row makes one layer current and gives the expected state of one command. Layer 1 has
    // nothing above it, so it cannot become masked, while "Under masked" can. A folder refuses the
    // plain delete, cut and copy but accepts Delete Folder, and being open it can be collapsed but
    // not expanded.
    const Case cases[] = {
        {"Layer 1", ID_LAYER_MASKED, false, false},
        {"Mask", ID_LAYER_MASK, true, true},
        {"Mask", ID_LAYER_MASKED, false, false},
        {"Mask", ID_LAYER_GUIDE, false, false},
        {"Masked", ID_LAYER_MASKED, true, true},
        {"Masked", ID_LAYER_MASK, true, false},
        {"Under masked", ID_LAYER_MASKED, true, false},
        {"Under masked", ID_LAYER_GUIDED, false, false},
        {"Guide", ID_LAYER_GUIDE, true, true},
        {"Guide", ID_LAYER_MASK, false, false},
        {"Under guide", ID_LAYER_GUIDED, true, false},
        {"Under guide", ID_LAYER_MASKED, false, false},
        {"Guided", ID_LAYER_GUIDED, true, true},
        {"Guided", ID_LAYER_GUIDE, true, false},
        {"Folder", ID_LAYER_DELETE, false, false},
        {"Folder", ID_LAYER_CUT, false, false},
        {"Folder", ID_LAYER_DELETE_FOLDER, true, false},
        {"Folder", ID_LAYER_COPY, false, false},
        {"Folder", ID_LAYER_NOTE, false, false},
        {"Folder", ID_LAYER_COLLAPSE_FOLDER, true, false},
        {"Folder", ID_LAYER_EXPAND_FOLDER, false, false},
        {"Folder", ID_LAYER_COLLAPSE_ALL, true, false},
        {"Folder", ID_LAYER_EXPAND_ALL, false, false},
        {"Note", ID_LAYER_NOTE, true, true},
        {"Note", ID_LAYER_DELETE, true, false},
        {"Note", ID_LAYER_DELETE_FOLDER, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layer) + " " + std::to_string(c.id));
        SetCurrentLayer(Named(c.layer)->m_id);
        const CLayerCommandState state = GetLayerCommandState(c.id);
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_EQ(state.checked, c.checked);
    }
    // Expand All was off in the table while the only folder was open; collapsing that folder is
    // enough to turn it on.
    Named("Folder")->m_collapsed = true;
    EXPECT_TRUE(GetLayerCommandState(ID_LAYER_EXPAND_ALL).enabled);
    // The loop ends with "Note" current, a layer that can be copied; with "Folder" current the
    // command would be off, as the table shows.
    EXPECT_TRUE(RunLayerCommand(ID_LAYER_COPY));
    EXPECT_TRUE(GetLayerCommandState(ID_LAYER_PASTE).enabled) << "a layer was copied";
    EXPECT_TRUE(RecordedSteps().empty()) << "copying records nothing";
}

TEST_F(LayerCommands, AGuidedLayerLeavingItsGuideWalksItsPathsAgainOnceBackUnderIt)
{
    // Layer 1; guide G, whose path runs (0, 0) to (100, 0) to (100, 60),
    // with the guided layer g tweened from the path's far end to its start
    // over five frames; guide H.
    enum How { GuidedCommand, DraggedToTheTop, DraggedUnderAnotherGuide, GuideTurnedOff };
    for (How how : {GuidedCommand, DraggedToTheTop, DraggedUnderAnotherGuide, GuideTurnedOff}) {
        SCOPED_TRACE(how);
        // Each way of leaving the guide starts from a fresh movie, so the layer pointers below are
        // taken anew on every pass.
        TearDown();
        SetUp();
        CMovieModel* movie = GetCurrentMovie();
        CLayerModel* guide = Append("G", CLayerModel::Guide);
        CLayerModel* guided = Append("g", CLayerModel::Guided);
        guided->m_guideId = guide->m_id;
        const int otherGuide = Append("H", CLayerModel::Guide)->m_id;
        auto path = std::make_unique<CShapeModel>();
        path->m_lineStyleId = movie->GetLineStyles().FindOrAdd(1.0f, 0, 100);
        CShapePart* part = path->AddPart(std::make_unique<CShapePart>());
        part->m_start = CPointD(0, 0);
        part->AddEdge(CShapeEdge::NewLine(0, 0, 100, 0));
        // The path is 160 long: 100 along the top edge, then 60 down.
        part->AddEdge(CShapeEdge::NewLine(100, 0, 100, 60));
        PlaceShape(*guide->GetFrame(1), movie->AddShape(std::move(path)));
        guide->InsertFrames(2, 4);
        // The keyframe at 5 gives the guide an element there too, which attach looks up by frame
        // for the tween's far end.
        guide->ConvertToKeyFrame(5);
        PlaceShape(*guided->GetFrame(1), movie->AddShape(MakeRectShape(0, 0, 10, 10, 0)));
        guided->InsertFrames(2, 4);
        guided->ConvertToKeyFrame(5);
        // Snaps the element on a keyframe to the guide's element on the same frame. The guide
        // point and the element's own position are set alike, so the element really lies where it
        // is said to be attached.
        const auto attach = [&](int frame, double x, double y) {
            CElementInst* e = guided->GetFrame(frame)->GetElements().GetHead();
            e->m_guideAttached = 1, e->m_guideLayerId = guide->m_id, e->m_guideFrame = frame;
            e->m_guideElementId = guide->GetFrame(frame)->GetElements().GetHead()->m_elementId;
            e->m_guidePointX = e->m_translateX = x, e->m_guidePointY = e->m_translateY = y;
        };
        attach(1, 100, 60);
        attach(5, 0, 0);
        // The tween comes after both ends are attached, since its frames in between are worked out
        // from them.
        guided->CreateMotionTween(1);
        // Looked up on each call, so every check reads the element frame 3 holds at that moment,
        // even after the tween was rebuilt.
        const auto middle = [&] { return guided->GetFrame(3)->GetElements().GetHead(); };
        // Frame 3 is halfway between 1 and 5, so 80 of the 160 are covered from (100, 60): 60 up
        // to the corner (100, 0), then 20 to the left, giving (80, 0).
        ASSERT_NEAR(middle()->m_translateX, 80, 1e-6) << "on the path, round its corner";

        if (how == GuidedCommand) {
            SetCurrentLayer(guided->m_id);
            RunLayerCommand(ID_LAYER_GUIDED);
        } else if (how == DraggedToTheTop) {
            DropSelectedLayers({guided->m_id}, guided->m_id, Named("Layer 1")->m_id, true);
        } else if (how == DraggedUnderAnotherGuide) {
            // Dropped below H, the layer stays guided but by H, while its elements are still
            // attached to an element of G.
            DropSelectedLayers({guided->m_id}, guided->m_id, otherGuide, false);
        } else {
            SetCurrentLayer(guide->m_id);
            RunLayerCommand(ID_LAYER_GUIDE);
        }
        EXPECT_EQ(guided->m_type, how == DraggedUnderAnotherGuide ? CLayerModel::Guided : CLayerModel::Normal);
        EXPECT_EQ(guided->m_guideId, how == DraggedUnderAnotherGuide ? otherGuide : 0);
        // Only the guide turned off lets go of its paths.
        for (const CFrameModel* f = guided->GetFrames().GetHead(); f; f = f->GetNext())
            EXPECT_EQ(f->GetElements().GetHead()->IsGuideAttached(), how != GuideTurnedOff) << f->m_number;
        // Off the path, halfway between (100, 60) and (0, 0) is (50, 30).
        EXPECT_NEAR(middle()->m_translateX, 50, 1e-6) << "the tween runs straight";
        EXPECT_NEAR(middle()->m_translateY, 30, 1e-6);

        // Under its guide again.
        if (how == GuidedCommand) {
            // The guided layer is still the current one and still stands right below G, so the
            // same command links it back.
            RunLayerCommand(ID_LAYER_GUIDED);
        } else if (how == GuideTurnedOff) {
            // The guide is still current here, so this turns it on again; the layer below must
            // then be made guided by a command of its own.
            RunLayerCommand(ID_LAYER_GUIDE);
            SetCurrentLayer(guided->m_id);
            RunLayerCommand(ID_LAYER_GUIDED);
        } else {
            DropSelectedLayers({guided->m_id}, guided->m_id, guide->m_id, false);
        }
        ASSERT_EQ(guided->m_type, CLayerModel::Guided);
        ASSERT_EQ(guided->m_guideId, guide->m_id);
        // Where the attachments were kept, the tween returns to (80, 0) with no new snapping.
        // Turning the guide off dropped them, so being guided again is not enough and the tween
        // stays at (50, 30).
        EXPECT_NEAR(middle()->m_translateX, how == GuideTurnedOff ? 50 : 80, 1e-6);
        EXPECT_NEAR(middle()->m_translateY, how == GuideTurnedOff ? 30 : 0, 1e-6);
    }
}

TEST_F(LayerCommands, DeletingEveryRowKeepsOneDrawingLayerInOneStep)
{
    Append("Second", CLayerModel::Normal);
    Append("Empty folder", CLayerModel::Folder);
    Baseline();
    SelectAllRows();
    RunLayerCommand(ID_LAYER_DELETE);
    ASSERT_EQ(Scene()->GetLayers().GetCount(), 1);
    EXPECT_FALSE(Scene()->GetLayers().GetHead()->IsFolder()) << "a folder alone could hold no frames";
    // One entry for all the rows deleted, so one undo brings back all three layers.
    EXPECT_EQ(RecordedSteps(), std::vector<std::string>{Step(UNDO_CAPTION_DELETE_LAYER)});
    UndoAndRefresh(m_document.get(), 1);
    EXPECT_EQ(GetCurrentTimeline()->GetLayers().GetCount(), 3);
}

TEST_F(LayerCommands, DeleteFolderAndDeleteLayerPurgeTheShapesOnlyTheyShowed)
{
    // Layer 1 is never deleted, so its shape shows that the purge spares what is still on show.
    const int kept = ShowNewShape(*Named("Layer 1"));
    CLayerModel* folder = Append("Folder", CLayerModel::Folder);
    CLayerModel* nested = Append("Nested", CLayerModel::Normal);
    // Append makes top-level layers; the parent id and the depth together put this one inside the
    // folder.
    nested->m_parentId = folder->m_id;
    nested->m_depth = 1;
    const int inFolder = ShowNewShape(*nested);
    const int onLayer = ShowNewShape(*Append("Plain", CLayerModel::Normal));

    // Set up before the delete commands run, so that a question they ask is answered with OK
    // instead of waiting for a user.
    CMessageBoxCapture answers(IDOK);
    SetCurrentLayer(folder->m_id);
    Scene()->GetLayout().Rebuild(Scene());
    Scene()->GetLayout().SelectSingleRow(folder->m_row);
    RunLayerCommand(ID_LAYER_DELETE_FOLDER);
    EXPECT_EQ(Named("Nested"), nullptr);
    EXPECT_EQ(FindShape(inFolder), nullptr) << "the folder's shapes go with it";
    EXPECT_NE(FindShape(kept), nullptr);

    SetCurrentLayer(Named("Plain")->m_id);
    // The folder and its nested layer are gone, so "Plain" has moved up from row 4 to row 2; the
    // layout is rebuilt and the row read again before selecting.
    Scene()->GetLayout().Rebuild(Scene());
    Scene()->GetLayout().SelectSingleRow(Named("Plain")->m_row);
    RunLayerCommand(ID_LAYER_DELETE);
    EXPECT_EQ(FindShape(onLayer), nullptr);
    EXPECT_NE(FindShape(kept), nullptr);
    // The folder and the layer in it go in a single step, under the same caption as a plain layer.
    EXPECT_EQ(RecordedSteps(),
              (std::vector<std::string>{Step(UNDO_CAPTION_DELETE_LAYER), Step(UNDO_CAPTION_DELETE_LAYER)}));
}

TEST_F(LayerCommands, ASavedSelectionComesBackOnlyWhereItsElementsStillCanBeEdited)
{
    CLayerModel* first = Named("Layer 1");
    // Ids are kept because the undo below rebuilds the movie, after which the layer pointers taken
    // here must not be used.
    const int firstId = first->m_id;
    ShowNewShape(*first);
    const int kept = first->GetFrame(1)->GetElements().GetHead()->m_elementId;
    // The state with Layer 1 and its shape alone, which the undo returns to; the entry after
    // "Added" is the step it takes back.
    AddHistory(UNDO_CAPTION_INSERT_LAYER);
    CLayerModel* added = Append("Added", CLayerModel::Normal);
    ShowNewShape(*added);
    const int addedId = added->m_id;
    const int gone = added->GetFrame(1)->GetElements().GetHead()->m_elementId;
    AddHistory(UNDO_CAPTION_INSERT_LAYER);
    Scene()->AddSelection(std::make_unique<CSelEntry>(firstId, 1, kept, true));
    Scene()->AddSelection(std::make_unique<CSelEntry>(addedId, 1, gone, false));

    CLayerSavedSelection saved;
    // Saved before the selection is cleared, while both entries are still there to be put aside.
    saved.Save();
    ClearSelection();
    // The undo rebuilds the movie in place: the added layer is gone.
    UndoAndRefresh(m_document.get(), 1);
    ASSERT_EQ(FindLayer(addedId), nullptr);
    // Only the editable bit is cleared, and it is set again below. The refused restore keeps the
    // saved entry, which is why the next one can succeed.
    FindLayer(firstId)->m_flags &= ~CLayerModel::Editable;
    EXPECT_FALSE(saved.Restore()) << "a locked layer takes nothing back";
    FindLayer(firstId)->m_flags |= CLayerModel::Editable;
    EXPECT_TRUE(saved.Restore());
    const CSelEntry* entry = GetCurrentTimeline()->GetSelection().GetHead();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_elementId, kept);
    EXPECT_EQ(entry->GetNext(), nullptr) << "only what still exists";
    ClearSelection();
    EXPECT_FALSE(saved.Restore()) << "a restored entry is forgotten";
}

} // namespace

// Moving layers in the stacking order: a table of drops above and below
// every kind of layer over one fixture, with the refusals, and the
// layer list's multi-row drop.

#include "editing/LayerMoves.h"

#include "LayerBuilder.h"
#include "TestMovie.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapeModel.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"

#include "model/movie/LayerModel.h"
#include "model/movie/TimelineModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// N1; guide G with g1 and g2; mask M with m1; open folder F holding f1 and
// f2; collapsed folder C holding c1; N2.
class LayerMoves : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Add("N1", CLayerModel::Normal);
        const int g = Add("G", CLayerModel::Guide)->m_id;
        Add("g1", CLayerModel::Guided)->m_guideId = g;
        Add("g2", CLayerModel::Guided)->m_guideId = g;
        const int m = Add("M", CLayerModel::Mask)->m_id;
        Add("m1", CLayerModel::Masked)->m_maskId = m;
        CLayerModel* f = Add("F", CLayerModel::Folder);
        Nest(Add("f1", CLayerModel::Normal), f);
        Nest(Add("f2", CLayerModel::Normal), f);
        CLayerModel* c = Add("C", CLayerModel::Folder);
        c->m_collapsed = true;
        Nest(Add("c1", CLayerModel::Normal), c)->m_hidden = true;
        Add("N2", CLayerModel::Normal);
        m_timeline.RenumberLayers();
    }

    CLayerModel* Add(const char* name, int type)
    {
        CLayerModel* layer = m_timeline.AddLayer(m_timeline.GetLayers().GetTail(), std::make_unique<CLayerModel>());
        layer->m_id = m_timeline.m_nextLayerId++;
        layer->m_name = name;
        layer->m_type = type;
        return layer;
    }
    static CLayerModel* Nest(CLayerModel* layer, const CLayerModel* folder)
    {
        layer->m_parentId = folder->m_id;
        layer->m_depth = folder->m_depth + 1;
        return layer;
    }
    CLayerModel* Named(const std::string& name) const
    {
        for (CLayerModel* p = m_timeline.GetLayers().GetHead(); p; p = p->GetNext())
            if (std::string(p->m_name.GetString()) == name)
                return p;
        return nullptr;
    }
    // The layer order (LayerOrder); rows must follow the list.
    std::string Describe() const
    {
        int row = 1;
        for (const CLayerModel* p = m_timeline.GetLayers().GetHead(); p; p = p->GetNext())
            EXPECT_EQ(p->m_row, row++) << "rows renumbered";
        return LayerOrder(m_timeline);
    }
    std::vector<int> Ids(const std::vector<const char*>& names) const
    {
        std::vector<int> ids;
        for (const char* name : names)
            ids.push_back(Named(name)->m_id);
        return ids;
    }
    // The fixture as first built.
    void Reset()
    {
        m_timeline.GetLayers().DeleteAll();
        m_timeline.m_nextLayerId = 1;
        SetUp();
    }

    CTimelineModel m_timeline;
};

const char* const kStart = "N1 G g1>G g2>G M m1>M F f1/F@1 f2/F@1 C c1/C@1~ N2";

TEST_F(LayerMoves, DropsAboveAndBelowEachKindOfLayer)
{
    struct Case
    {
        const char* moved;
        const char* target;
        bool above;
        bool moves;
        const char* after;
    };
    const Case cases[] = {
        // A normal layer takes its kind and folder from its new neighbour.
        {"N2", "G", true, true, "N1 N2 G g1>G g2>G M m1>M F f1/F@1 f2/F@1 C c1/C@1~"},
        {"N2", "G", false, true, "N1 G N2>G g1>G g2>G M m1>M F f1/F@1 f2/F@1 C c1/C@1~"},
        {"N2", "g1", false, true, "N1 G g1>G N2>G g2>G M m1>M F f1/F@1 f2/F@1 C c1/C@1~"},
        {"N2", "m1", true, true, "N1 G g1>G g2>G M N2>M m1>M F f1/F@1 f2/F@1 C c1/C@1~"},
        {"N2", "F", false, true, "N1 G g1>G g2>G M m1>M F N2/F@1 f1/F@1 f2/F@1 C c1/C@1~"},
        {"N2", "C", false, true, "N1 G g1>G g2>G M m1>M F f1/F@1 f2/F@1 C N2/C@1~ c1/C@1~"},
        {"N1", "f2", true, true, "G g1>G g2>G M m1>M F f1/F@1 N1/F@1 f2/F@1 C c1/C@1~ N2"},
        {"g2", "N1", true, true, "g2 N1 G g1>G M m1>M F f1/F@1 f2/F@1 C c1/C@1~ N2"},
        // Guides, masks and folders travel with what they lead or hold.
        {"G", "N2", false, true, "N1 M m1>M F f1/F@1 f2/F@1 C c1/C@1~ N2 G g1>G g2>G"},
        {"G", "F", false, true, "N1 M m1>M F G/F@1 g1/F@1>G g2/F@1>G f1/F@1 f2/F@1 C c1/C@1~ N2"},
        {"G", "m1", false, true, "N1 M m1>M G g1>G g2>G F f1/F@1 f2/F@1 C c1/C@1~ N2"},
        {"F", "N1", true, true, "F f1/F@1 f2/F@1 N1 G g1>G g2>G M m1>M C c1/C@1~ N2"},
        {"F", "C", false, true, "N1 G g1>G g2>G M m1>M C F/C@1~ f1/F@2~ f2/F@2~ c1/C@1~ N2"},
        {"M", "g2", false, true, kStart},
        // Refused: a group may not split another or land inside itself.
        {"G", "M", false, false, kStart},
        {"M", "G", false, false, kStart},
        {"F", "g1", false, false, kStart},
        {"M", "g2", true, false, kStart},
        {"F", "f1", true, false, kStart},
        {"G", "g1", true, false, kStart},
        {"f1", "f1", true, false, kStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moved) + (c.above ? " above " : " below ") + c.target);
        Reset();
        ASSERT_EQ(Describe(), kStart);
        EXPECT_EQ(MoveLayer(m_timeline, Named(c.moved), Named(c.target), c.above), c.moves);
        EXPECT_EQ(Describe(), c.after);
    }
}

TEST_F(LayerMoves, AGuideLeavingItsFolderTakesItsGuidedLayersOut)
{
    ASSERT_TRUE(MoveLayer(m_timeline, Named("G"), Named("F"), false));
    ASSERT_TRUE(MoveLayer(m_timeline, Named("G"), Named("N1"), true));
    EXPECT_EQ(Describe(), "G g1>G g2>G N1 M m1>M F f1/F@1 f2/F@1 C c1/C@1~ N2");
}

TEST_F(LayerMoves, ADropMovesEachGroupOnceAndReportsWhetherAnythingChanged)
{
    // The guided layers are selected with their guide: they move with it.
    EXPECT_TRUE(DropLayers(m_timeline, Ids({"G", "g1", "g2"}), Named("N2")->m_id, false));
    EXPECT_EQ(Describe(), "N1 M m1>M F f1/F@1 f2/F@1 C c1/C@1~ N2 G g1>G g2>G");
    // Dropped on one of themselves: those above go above it, those below
    // below, taking their kind from it.
    EXPECT_TRUE(DropLayers(m_timeline, Ids({"N1", "M", "N2"}), Named("M")->m_id, false));
    EXPECT_EQ(Describe(), "N1 M N2>M m1>M F f1/F@1 f2/F@1 C c1/C@1~ G g1>G g2>G");
    EXPECT_FALSE(DropLayers(m_timeline, Ids({"M"}), Named("G")->m_id, false)) << "a refused drop changes nothing";
    EXPECT_FALSE(DropLayers(m_timeline, Ids({"N1"}), Named("M")->m_id, true)) << "already there";
    EXPECT_EQ(Describe(), "N1 M N2>M m1>M F f1/F@1 f2/F@1 C c1/C@1~ G g1>G g2>G");
}

// The layer list asks before a drop whether it would change anything: the
// answer is the drop's own, and asking changes nothing, not even the frames
// of a guided layer that the drop would release from its guide.
TEST_F(LayerMoves, TheDropCheckAnswersAsTheDropDoesAndChangesNothing)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> dropped;
        const char* target;
        bool above;
        bool changes;
    };
    const Case cases[] = {
        {"a guide group with its layers below the last layer", {"G", "g1", "g2"}, "N2", false, true},
        {"a guided layer above the first, leaving its guide", {"g2"}, "N1", true, true},
        {"a guide group into a folder", {"G"}, "F", false, true},
        {"layers dropped on one of themselves", {"N1", "M", "N2"}, "M", false, true},
        {"a mask group inside a guided group", {"M"}, "g1", false, false},
        {"a mask group below a guide", {"M"}, "G", false, false},
        {"a folder above a guided layer", {"F"}, "g2", true, false},
        {"a folder into itself", {"F"}, "f1", false, false},
        {"a mask above its masked layer", {"M"}, "m1", true, false},
        {"a layer where it stands", {"N1"}, "G", true, false},
        {"two layers whose moves undo each other", {"f1", "f2"}, "F", false, false},
        {"nothing dropped", {}, "N1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        CLayerModel* guided = Named("g2");
        CElementInst* onPath = PlaceShape(*guided->AppendFrame(true), 1);
        onPath->m_guideAttached = 1;
        onPath->m_guideLayerId = guided->m_guideId;
        const std::vector<int> ids = Ids(c.dropped);
        const int target = Named(c.target)->m_id;
        EXPECT_EQ(CanDropLayers(m_timeline, ids, target, c.above), c.changes);
        EXPECT_EQ(Describe(), kStart);
        EXPECT_TRUE(onPath->IsGuideAttached());
        EXPECT_EQ(DropLayers(m_timeline, ids, target, c.above), c.changes);
    }
}

// A layer dropped under a guide walks the guide's paths that its elements
// are snapped to, as a rebuild of its tweens does.
using LayerMovedUnderAGuide = ModelTwoLayerScene;

TEST_F(LayerMovedUnderAGuide, WalksThePathItsElementsAreSnappedTo)
{
    // The top layer a guide showing (0, 0) -> (100, 0) -> (100, 60) on
    // keyframes 1 and 5; a normal layer between it and the bottom one.
    auto corner = std::make_unique<CShapeModel>();
    CShapePart* part = corner->AddPart(std::make_unique<CShapePart>());
    part->AddEdge(CShapeEdge::NewLine(0, 0, 100, 0));
    part->AddEdge(CShapeEdge::NewLine(100, 0, 100, 60));
    corner->m_lineStyleId = m_movie->GetLineStyles().FindOrAdd(1.0f, 0, 100);
    PlaceShape(*m_top->GetFrame(1), m_movie->AddShape(std::move(corner)));
    m_top->InsertFrames(2, 4);
    m_top->ConvertToKeyFrame(5);
    m_scene->SetCurrentLayer(m_top->m_id);
    ASSERT_EQ(m_scene->MakeCurrentLayerGuide(), m_top);
    m_scene->SetCurrentLayer(m_bottom->m_id);
    m_scene->InsertLayer("", 0, false);

    // The bottom layer tweens a shape 1 -> 5 whose ends are snapped to the
    // path (as frames pasted from a guided layer are): straight while it
    // follows no guide.
    PlaceShape(*m_bottom->GetFrame(1), 7);
    m_bottom->InsertFrames(2, 4);
    m_bottom->ConvertToKeyFrame(5);
    const double ends[2][3] = {{1, 0, 0}, {5, 100, 60}};
    for (const auto& [frame, x, y] : ends) {
        CElementInst* e = m_bottom->GetFrame(int(frame))->GetElements().GetHead();
        e->m_guideAttached = 1, e->m_guideLayerId = m_top->m_id, e->m_guideFrame = int(frame);
        e->m_guideElementId = m_top->GetFrame(int(frame))->GetElements().GetHead()->m_elementId;
        e->m_guidePointX = x, e->m_guidePointY = y;
        e->m_translateX = x, e->m_translateY = y;
    }
    m_bottom->CreateMotionTween(1);
    const auto third = [this] { return m_bottom->GetFrame(3)->GetElements().GetHead(); };
    ASSERT_NEAR(third()->m_translateX, 50, 1e-9);

    ASSERT_TRUE(MoveLayer(*m_scene, m_bottom, m_top, false));
    ASSERT_EQ(m_bottom->m_guideId, m_top->m_id);
    EXPECT_NEAR(third()->m_translateX, 80, 1e-9);
    EXPECT_NEAR(third()->m_translateY, 0, 1e-9);
}

} // namespace

/*
 * Exercises the layers of a timeline: where new ones land, how they are named and numbered, and
 * what deleting, retyping, nesting, collapsing and searching do to them. Each test starts from a
 * new scene with one layer, drives the timeline, and then compares row order, links and flag bits.
 * Many calls act on the current layer, and an insertion makes the new layer current, so the order
 * of InsertLayer, SetCurrentLayer and the Make calls matters. A guide or mask has to exist above a
 * layer before that layer can join it. Refusals show up as a null result, in some cases with a
 * captured message.
 */
#include "LayerBuilder.h"
#include "LayerInvariants.h"
#include "TestMovie.h"

#include "model/movie/ItemRef.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ModelTimelineLayers : public ModelWithCurrentMovie
{
protected:
    void SetUp() override
    {
        // This override replaces the base's SetUp, so the base has to be called by hand, and
        // before m_movie is used.
        ModelWithCurrentMovie::SetUp();
        m_scene = m_movie->NewScene("");
    }

    // Names from the top, a folder's contents after ">" per depth level.
    std::string Rows() const
    {
        std::string text;
        for (const CLayerModel* l = m_scene->GetLayers().GetHead(); l; l = l->GetNext()) {
            if (!text.empty())
                text += "|";
            // The depth gives the number of marks, so a layer "Inner" at depth 1 under "Folder 1"
            // reads "Folder 1|>Inner".
            text += std::string(l->m_depth, '>') + l->m_name.GetString();
        }
        return text;
    }

    // A folder at the top holding the named layers (inserted below it).
    CLayerModel* NestInFolder(CLayerModel* folder, CLayerModel* layer)
    {
        // Only the link and the depth are set; the row stays as it is, so the caller must already
        // have put the layer below the folder. The depth builds on the folder's own, so nest from
        // the outside in: outer 0, inner 1, deep 2.
        layer->m_parentId = folder->m_id;
        layer->m_depth = folder->m_depth + 1;
        return layer;
    }

    CTimelineModel* m_scene = nullptr;
    // Lives as long as the fixture, so it gathers the texts of a whole test; a test that counts
    // messages after several steps has to clear it or allow for the earlier ones.
    CMessageBoxCapture m_boxes;
};

TEST_F(ModelTimelineLayers, ANewSceneHasOneLayerAndNewLayersGoAboveTheCurrentOne)
{
    CLayerModel* first = m_scene->GetLayers().GetHead();
    ASSERT_EQ(m_scene->GetLayers().GetCount(), 1);
    EXPECT_EQ(first->m_name, "Layer 1");
    EXPECT_EQ(Pattern(*first), "E");
    // The later tests show two of these bits: hiding a layer clears 0x001 and locking it clears
    // 0x010.
    EXPECT_EQ(first->m_flags, 0x111);
    EXPECT_EQ(first->m_ownerId, m_scene->m_id);
    EXPECT_EQ(m_scene->GetCurrentFrame(), 1);
    EXPECT_EQ(m_scene->GetCurrentLayer(), first);
    // Five frames here give the new layer a length to match; with one frame the check of its
    // pattern would prove little.
    first->InsertFrame(5);

    // Rows count from 1. Taking the row of the first layer pushes that layer down to row 2.
    CLayerModel* second = m_scene->InsertLayer("", first->m_row, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Rows(), "Layer 2|Layer 1");
    EXPECT_EQ(m_scene->GetCurrentLayer(), second);
    EXPECT_EQ(first->m_row, 2);
    // The new layer spans the timeline.
    EXPECT_EQ(Pattern(*second), "E____");
    EXPECT_TRUE(LayerIsConsistent(*second));
    // No Rebuild has run, so the insertion itself must have moved the row selection: one selected
    // row, with the current and the anchor row on it.
    const CTimelineLayout& layout = m_scene->GetLayout();
    ASSERT_EQ(layout.GetSelectedRows().size(), 1u);
    EXPECT_EQ(layout.GetSelectedRows()[0].row, 1);
    EXPECT_EQ(layout.GetSelectedRows()[0].flag, 0);
    EXPECT_EQ(layout.m_currentRow, 1);
    EXPECT_EQ(layout.m_anchorRow, 1);
}

TEST_F(ModelTimelineLayers, ANewLayerJoinsTheGuideOrMaskOfTheRowItTakes)
{
    CLayerModel* guided = m_scene->GetLayers().GetHead();
    // The new layer becomes current, so the next call turns this one into the guide.
    CLayerModel* guide = m_scene->InsertLayer("Guide", 1, true);
    m_scene->MakeCurrentLayerGuide();
    m_scene->SetCurrentLayer(guided->m_id);
    m_scene->MakeCurrentLayerGuided();
    // The rows come from the layout, which the views rebuild.
    m_scene->GetLayout().Rebuild(m_scene);
    ASSERT_EQ(m_scene->GetLayout().GetRowLayerId(2), guided->m_id);
    // Row 2 belongs to the guided layer, so the newcomer gets the same type and the same guide id,
    // although it was never made guided itself.
    CLayerModel* added = m_scene->InsertLayer("", 2, true);
    EXPECT_EQ(added->m_type, CLayerModel::Guided);
    EXPECT_EQ(added->m_guideId, guide->m_id);
    // A row with no layer gives -1 instead of an id.
    EXPECT_EQ(m_scene->GetLayout().GetRowLayerId(9), -1);
}

TEST_F(ModelTimelineLayers, ButtonTimelinesHaveWideFrameCells)
{
    EXPECT_EQ(m_scene->GetLayout().m_cellWidth, 8);
    EXPECT_EQ(m_movie->NewTimeline(CTimelineModel::Button, "")->GetLayout().m_cellWidth, 48);
}

TEST_F(ModelTimelineLayers, PlacementByPosition)
{
    // Starting from "Layer 1", position 2 is past the end and puts B last, and 9 does the same for
    // C. Position 0 puts D just below the first row, giving "Layer 1|D|B|C", and position 1 puts A
    // on top.
    m_scene->InsertLayer("B", 2, true);
    m_scene->InsertLayer("C", 9, true);
    m_scene->InsertLayer("D", 0, true);
    m_scene->InsertLayer("A", 1, true);
    EXPECT_EQ(Rows(), "A|Layer 1|D|B|C");
}

TEST_F(ModelTimelineLayers, FoldersDoNotUseUpLayerNumbers)
{
    m_scene->InsertLayer("", 1, true);
    EXPECT_EQ(m_scene->NewLayerFolder("")->m_name, "Folder 1");
    EXPECT_EQ(m_scene->NewLayerFolder("")->m_name, "Folder 2");
    // Layers and folders share one id counter: the two layers took 1 and 2, the folders 3 and 4.
    // The next layer is still called "Layer 3", which is the counter 5 less the 2 folders.
    EXPECT_EQ(m_scene->m_nextLayerId, 5);
    EXPECT_EQ(m_scene->m_folderCount, 2);
    EXPECT_EQ(m_scene->InsertLayer("", 1, true)->m_name, "Layer 3");
    // Folders have no frames and go above the current layer.
    EXPECT_EQ(Rows(), "Layer 3|Folder 2|Folder 1|Layer 2|Layer 1");
    // Id 3 is "Folder 1", the first id handed out after the two layers.
    EXPECT_EQ(m_scene->FindLayer(3)->GetFrameCount(), 0);
}

TEST_F(ModelTimelineLayers, DefaultNamesAvoidNamesTakenInAnyCase)
{
    // The lower-case name already blocks "Layer 2" as a default, so a suffix is added. Names given
    // by the caller are compared with case, as the next test shows.
    m_scene->InsertLayer("layer 2", 1, true);
    EXPECT_EQ(m_scene->MakeLayerName(2), "Layer 2_1");
    EXPECT_EQ(m_scene->MakeFolderName(1), "Folder 1");
}

TEST_F(ModelTimelineLayers, ExplicitNamesMustDifferExactly)
{
    // Layers and folders share one set of names, so a folder cannot take a layer's name either.
    EXPECT_EQ(m_scene->InsertLayer("Layer 1", 1, true), nullptr);
    EXPECT_EQ(m_scene->NewLayerFolder("Layer 1"), nullptr);
    EXPECT_NE(m_scene->InsertLayer("LAYER 1", 1, true), nullptr);
    // Two texts for the two refused calls; the name that differs in case adds none.
    const std::vector<CString> expected(2, "The name already exists! Can't Create the layer.(error 0x00010) ");
    EXPECT_EQ(m_boxes.Texts(), expected);
    EXPECT_EQ(m_scene->GetLayers().GetCount(), 2);
}

TEST_F(ModelTimelineLayers, LayerIdLimits)
{
    // The limits differ: default-named layers are refused from 0x3FFFFFFF on, folders from 0x7FFF
    // on. Read without sign, -5 is 0xFFFFFFFB and so lies above the limit.
    const struct
    {
        int nextId;
        bool folder;
        bool named;
        bool made;
    } cases[] = {
        {0x3FFFFFFE, false, false, true},
        {0x3FFFFFFF, false, false, false},
        {0x3FFFFFFF, false, true, true}, // only default names test the limit
        {0x7FFE, true, false, true},
        {0x7FFF, true, false, false},
        {-5, false, false, false}, // compared without sign
    };
    for (const auto& c : cases) {
        m_boxes.Clear();
        m_scene->m_nextLayerId = c.nextId;
        // An empty name asks for a default one, which is the path that tests the counter.
        const CString name = c.named ? CString("Named") : CString();
        CLayerModel* layer = c.folder ? m_scene->NewLayerFolder(name) : m_scene->InsertLayer(name, 1, true);
        EXPECT_EQ(layer != nullptr, c.made) << c.nextId;
        // A layer that was made is deleted again, so the next case starts from the single first
        // layer. A refusal must leave exactly one message, which is why the texts are cleared for
        // each case.
        if (layer)
            m_scene->DeleteLayer(layer->m_id);
        else
            EXPECT_EQ(m_boxes.Texts(), std::vector<CString>{"Too many layers! Can't Create any more.(error 0x00010) "});
    }
}

TEST_F(ModelTimelineLayers, NoFolderOnAGuidedOrMaskedLayer)
{
    m_scene->InsertLayer("", 1, true);
    m_scene->MakeCurrentLayerMask();
    // Id 1 is the scene's first layer, now in row 2 below the mask.
    m_scene->SetCurrentLayer(1);
    ASSERT_NE(m_scene->MakeCurrentLayerMasked(), nullptr);
    // This refusal is silent, unlike those for a taken name or a used-up counter.
    EXPECT_EQ(m_scene->NewLayerFolder(""), nullptr);
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(ModelTimelineLayers, DeletingKeepsTheLastLayerAndAsksBeforeAFolderWithContents)
{
    // The only layer of a timeline is not deleted; the call leaves the rows as they were.
    m_scene->DeleteLayer(1);
    EXPECT_EQ(Rows(), "Layer 1");

    CLayerModel* folder = m_scene->NewLayerFolder("");
    NestInFolder(folder, m_scene->InsertLayer("Inner", 2, true));
    m_scene->InsertLayer("Below", 3, true);
    ASSERT_EQ(Rows(), "Folder 1|>Inner|Below|Layer 1");
    // With this answer the deletion must change nothing, neither the folder nor the layer inside
    // it.
    m_boxes.SetAnswer(IDCANCEL);
    m_scene->DeleteLayer(folder->m_id);
    EXPECT_EQ(Rows(), "Folder 1|>Inner|Below|Layer 1");
    ASSERT_EQ(m_boxes.Texts().size(), 1u);
    EXPECT_EQ(m_boxes.Texts()[0],
              "Deleting this layer folder will also delete the layers nested within it.Are you sure you want to "
              "delete this layer folder?");
    m_boxes.SetAnswer(IDOK);
    m_scene->DeleteLayer(folder->m_id);
    EXPECT_EQ(Rows(), "Below|Layer 1");
    // "Below" moves up into row 1, which the deleted folder held, and becomes current.
    EXPECT_EQ(m_scene->GetCurrentLayer()->m_name, "Below");
    EXPECT_EQ(m_scene->GetLayout().m_currentRow, 1);
    // The last row's deletion makes the row above current.
    m_scene->DeleteLayer(1);
    EXPECT_EQ(m_scene->GetCurrentLayer()->m_name, "Below");
}

TEST_F(ModelTimelineLayers, DeletingAFirstRowFolderHoldingEverythingKeepsItsLastLayer)
{
    CLayerModel* last = m_scene->GetLayers().GetHead();
    m_scene->InsertLayer("Guide", 1, true);
    m_scene->MakeCurrentLayerGuide();
    m_scene->SetCurrentLayer(last->m_id);
    m_scene->MakeCurrentLayerGuided();
    // The guide is made current first, because a folder is refused while a layer held by a guide
    // or mask is current.
    m_scene->SetCurrentLayer(m_scene->GetLayers().GetHead()->m_id);
    CLayerModel* folder = m_scene->NewLayerFolder("");
    // Puts both remaining layers into the folder and hides them, so deleting the folder would
    // leave the timeline without a layer.
    for (CLayerModel* l = folder->GetNext(); l; l = l->GetNext())
        NestInFolder(folder, l)->m_hidden = true;
    m_scene->DeleteLayer(folder->m_id);
    ASSERT_EQ(Rows(), "Layer 1");
    // The survivor must lose its ties to what was deleted. A leftover type or parent id would
    // refer to a layer that is gone, and a leftover hidden flag would leave the timeline with no
    // visible row.
    EXPECT_EQ(last->m_type, CLayerModel::Normal);
    EXPECT_EQ(last->m_parentId, 0);
    EXPECT_FALSE(last->m_hidden);
    EXPECT_EQ(m_scene->GetCurrentLayer(), last);
    EXPECT_EQ(last->m_row, 1);
}

TEST_F(ModelTimelineLayers, RemovingAGuideReleasesItsGuidedLayers)
{
    CLayerModel* guided = m_scene->GetLayers().GetHead();
    BuildLayer(*guided, "K..");
    CLayerModel* guide = m_scene->InsertLayer("", 1, true);
    m_scene->MakeCurrentLayerGuide();
    m_scene->SetCurrentLayer(guided->m_id);
    ASSERT_EQ(m_scene->MakeCurrentLayerGuided(), guided);
    EXPECT_EQ(guided->m_guideId, guide->m_id);
    CElementInst* attached = guided->GetFrame(1)->GetElements().GetHead();
    // The attachment is set by hand, with a layer id, a frame and a point, so that there is
    // something for the deletion to undo.
    attached->m_guideAttached = 1, attached->m_guideLayerId = guide->m_id, attached->m_guideFrame = 1;
    attached->m_guidePointX = attached->m_guidePointY = 5;
    m_scene->DeleteLayer(guide->m_id);
    EXPECT_EQ(guided->m_type, CLayerModel::Normal);
    EXPECT_EQ(guided->m_guideId, 0);
    // The release has to reach all three frames, not just the keyframe. Cleared values differ by
    // field: frame numbers start at 1, so 0 means none, while the point goes back to -1.
    for (const CFrameModel* f = guided->GetFrames().GetHead(); f; f = f->GetNext()) {
        const CElementInst* e = f->GetElements().GetHead();
        EXPECT_FALSE(e->IsGuideAttached()) << f->m_number;
        EXPECT_EQ(e->m_guideFrame, 0) << f->m_number;
        EXPECT_EQ(e->m_guidePointX, -1.0) << f->m_number;
    }
    EXPECT_TRUE(LayerIsConsistent(*guided));
}

TEST_F(ModelTimelineLayers, GuidedElementsKeepTheirGuideFramesWhenTheGuideIsRenumbered)
{
    CLayerModel* guided = m_scene->GetLayers().GetHead();
    BuildLayer(*guided, "K");
    CLayerModel* guide = m_scene->InsertLayer("", 1, true);
    BuildLayer(*guide, "K.K.K");
    m_scene->MakeCurrentLayerGuide();
    m_scene->SetCurrentLayer(guided->m_id);
    ASSERT_EQ(m_scene->MakeCurrentLayerGuided(), guided);
    // One element on the guide's frame 3, one on frame 5, one on another
    // layer's frame 3.
    auto attach = [&](int layerId, int frame) {
        // The frame takes ownership of the element; the returned pointer is only for watching it
        // and is valid while the element stays in the frame.
        auto e = std::make_unique<CElementInst>();
        e->AddRef(CElementRef::Shape, 1);
        e->m_guideAttached = 1, e->m_guideLayerId = layerId, e->m_guideFrame = frame;
        return guided->GetFrame(1)->AddElement(std::move(e));
    };
    CElementInst* onThree = attach(guide->m_id, 3);
    CElementInst* onFive = attach(guide->m_id, 5);
    // This id is not the guide's, so renumbering the guide must leave the element's frame alone.
    CElementInst* elsewhere = attach(guide->m_id + 100, 3);
    // Two frames go in ahead of both elements: 3 becomes 5 and 5 becomes 7. Removing frame 2 then
    // takes one off each, giving 4 and 6.
    guide->InsertFrames(2, 2);
    EXPECT_EQ(onThree->m_guideFrame, 5);
    EXPECT_EQ(onFive->m_guideFrame, 7);
    EXPECT_EQ(elsewhere->m_guideFrame, 3);
    guide->RemoveFrame(2);
    EXPECT_EQ(onThree->m_guideFrame, 4);
    EXPECT_EQ(onFive->m_guideFrame, 6);

    // Frames added after them and past the guide's end move none of them:
    // a new frame takes the place of no frame that moved.
    CElementInst* onOne = attach(guide->m_id, 1);
    // The guide has 6 frames here. Inserting at 5 moves the element on frame 6 to 7 and leaves
    // those on 1 and 4. Frame 12 lies past the end, so it lengthens the guide without shifting
    // anything.
    guide->InsertFrame(5);
    guide->InsertFrame(12);
    EXPECT_EQ(onOne->m_guideFrame, 1);
    EXPECT_EQ(onThree->m_guideFrame, 4);
    EXPECT_EQ(onFive->m_guideFrame, 7);
}

// Layer types: the two rows are the layer above and the current layer.
TEST_F(ModelTimelineLayers, TypeChangesFollowTheLayerAbove)
{
    // The values index the results array below, so both must keep the same order.
    enum Op { Mask, ClearMask, Masked, ReleaseMasked, Guide, ClearGuide, Guided, ReleaseGuided };
    // In the type columns 0 is Normal, 1 Guide, 2 Guided, 3 Mask and 4 Masked. A case that does
    // not act keeps its type and flags. Becoming a mask or masked clears 0x010, so 0x111 turns
    // into 0x101, while the guide types leave the flags as they are.
    const struct
    {
        int aboveType;
        int currentType;
        Op op;
        bool acts;
        int type;
        int flags;
    } cases[] = {
        {0, 0, Mask, true, CLayerModel::Mask, 0x101},
        {3, 4, Mask, true, CLayerModel::Mask, 0x101},
        {0, 1, Mask, false, CLayerModel::Guide, 0x111},
        {0, 3, ClearMask, true, CLayerModel::Normal, 0x111},
        {3, 0, Masked, true, CLayerModel::Masked, 0x101},
        {4, 0, Masked, true, CLayerModel::Masked, 0x101},
        {1, 0, Masked, false, CLayerModel::Normal, 0x111},
        {3, 4, ReleaseMasked, true, CLayerModel::Normal, 0x111},
        {0, 0, Guide, true, CLayerModel::Guide, 0x111},
        {1, 2, Guide, true, CLayerModel::Guide, 0x111},
        {0, 4, Guide, false, CLayerModel::Masked, 0x111},
        {0, 1, ClearGuide, true, CLayerModel::Normal, 0x111},
        {1, 0, Guided, true, CLayerModel::Guided, 0x111},
        {2, 0, Guided, true, CLayerModel::Guided, 0x111},
        {3, 0, Guided, false, CLayerModel::Normal, 0x111},
        {1, 2, ReleaseGuided, true, CLayerModel::Normal, 0x111},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aboveType << " " << c.currentType << " op " << c.op);
        CLayerModel* current = m_scene->GetLayers().GetHead();
        CLayerModel* above = m_scene->InsertLayer("", 1, true);
        above->m_type = c.aboveType;
        // 77 and 78 are made-up ids. A layer joining below a masked or guided one must copy that
        // layer's link, not point at the layer itself, and these values tell the two apart.
        above->m_maskId = c.aboveType == CLayerModel::Masked ? 77 : 0;
        above->m_guideId = c.aboveType == CLayerModel::Guided ? 78 : 0;
        current->m_type = c.currentType;
        current->m_flags = 0x111;
        m_scene->SetCurrentLayer(current->m_id);
        CTimelineModel& t = *m_scene;
        // Just the entry that matches the case makes its call; the others stay null, so one
        // operation runs per case.
        CLayerModel* const results[] = {
            c.op == Mask ? t.MakeCurrentLayerMask() : nullptr,
            c.op == ClearMask ? t.ClearCurrentLayerMask() : nullptr,
            c.op == Masked ? t.MakeCurrentLayerMasked() : nullptr,
            c.op == ReleaseMasked ? t.ReleaseMaskedLayers() : nullptr,
            c.op == Guide ? t.MakeCurrentLayerGuide() : nullptr,
            c.op == ClearGuide ? t.ClearCurrentLayerGuide() : nullptr,
            c.op == Guided ? t.MakeCurrentLayerGuided() : nullptr,
            c.op == ReleaseGuided ? t.ReleaseGuidedLayers() : nullptr,
        };
        // A call that acts returns the current layer, and one that refuses returns something else.
        EXPECT_EQ(results[c.op] == current, c.acts);
        EXPECT_EQ(current->m_type, c.type);
        EXPECT_EQ(current->m_flags, c.flags);
        if (c.type == CLayerModel::Masked && c.acts) {
            EXPECT_EQ(current->m_maskId, c.aboveType == CLayerModel::Mask ? above->m_id : 77);
        }
        if (c.type == CLayerModel::Guided && c.acts) {
            EXPECT_EQ(current->m_guideId, c.aboveType == CLayerModel::Guide ? above->m_id : 78);
        }
        // Leaves the first layer alone in the scene again, so the next case finds it at the head.
        m_scene->DeleteLayer(above->m_id);
    }
}

TEST_F(ModelTimelineLayers, AMaskTakesOverTheMaskedLayersBelowIt)
{
    CLayerModel* bottom = m_scene->GetLayers().GetHead();
    CLayerModel* middle = m_scene->InsertLayer("", 1, true);
    CLayerModel* top = m_scene->InsertLayer("", 1, true);
    m_scene->MakeCurrentLayerMask();
    // Goes from the top down: bottom gets the mask's id through middle, the masked layer right
    // above it, so middle has to be masked first.
    for (CLayerModel* l : {middle, bottom}) {
        m_scene->SetCurrentLayer(l->m_id);
        m_scene->MakeCurrentLayerMasked();
        EXPECT_EQ(l->m_maskId, top->m_id);
    }
    m_scene->SetCurrentLayer(middle->m_id);
    // Middle was masked itself. Once it is a mask, the masked layer below it changes from top's id
    // to middle's.
    m_scene->MakeCurrentLayerMask();
    EXPECT_EQ(bottom->m_maskId, middle->m_id);
    // Clearing the mask unlocks what it masked.
    m_scene->ClearCurrentLayerMask();
    EXPECT_EQ(bottom->m_type, CLayerModel::Normal);
    EXPECT_EQ(bottom->m_flags, 0x111);
}

TEST_F(ModelTimelineLayers, EyeAndLockReachEveryNestedLayer)
{
    CLayerModel* outer = m_scene->NewLayerFolder("");
    // An ordinary layer is inserted at row 2 and its type changed by hand, since NewLayerFolder
    // would place the folder above the current layer instead of below outer.
    CLayerModel* inner = NestInFolder(outer, m_scene->InsertLayer("", 2, true));
    inner->m_type = CLayerModel::Folder;
    CLayerModel* deep = NestInFolder(inner, m_scene->InsertLayer("", 3, true));
    CLayerModel* outside = m_scene->GetLayers().GetTail();
    m_scene->SetLayerVisible(outer, false);
    // Hiding clears 0x001 in the folder and in both levels under it. Locking then clears 0x010 as
    // well, which leaves 0x100.
    EXPECT_EQ(outer->m_flags, 0x110);
    EXPECT_EQ(inner->m_flags, 0x110);
    EXPECT_EQ(deep->m_flags, 0x110);
    EXPECT_EQ(outside->m_flags, 0x111);
    m_scene->SetLayerEditable(outer, false);
    EXPECT_EQ(deep->m_flags, 0x100);
    m_scene->SetLayerVisible(outer, true);
    m_scene->SetLayerEditable(outer, true);
    EXPECT_EQ(deep->m_flags, 0x111);
}

TEST_F(ModelTimelineLayers, FoldersThatContainEachOtherDoNotLoop)
{
    // Possible only in a damaged file: two folders, each the other's parent.
    CLayerModel* a = m_scene->NewLayerFolder("");
    CLayerModel* b = m_scene->NewLayerFolder("");
    a->m_parentId = b->m_id;
    b->m_parentId = a->m_id;
    // Going down from a reaches b, whose contents include a again. The walk has to stop there, or
    // this call would not return.
    m_scene->SetLayerVisible(a, false);
    EXPECT_EQ(b->m_flags, 0x110);
    m_scene->ExpandFolder(a);
    m_scene->CollapseFolder(a, true);
    EXPECT_TRUE(b->m_hidden);
    EXPECT_TRUE(a->ContainsLayer(b));
    EXPECT_FALSE(a->ContainsLayer(m_scene->GetLayers().GetTail()));
}

TEST_F(ModelTimelineLayers, CollapsingHidesRowsAndKeepsNestedFoldersState)
{
    CLayerModel* outer = m_scene->NewLayerFolder("");
    CLayerModel* inner = NestInFolder(outer, m_scene->InsertLayer("", 2, true));
    inner->m_type = CLayerModel::Folder;
    CLayerModel* deep = NestInFolder(inner, m_scene->InsertLayer("", 3, true));
    // Set before outer is collapsed, to see whether the inner folder's own state outlasts closing
    // and opening the outer one.
    inner->m_collapsed = true;
    m_scene->CollapseFolder(outer, true);
    EXPECT_TRUE(outer->m_collapsed);
    EXPECT_TRUE(inner->m_hidden);
    EXPECT_TRUE(deep->m_hidden);
    // Hidden rows are not counted: of the four layers, outer and the scene's first layer remain.
    EXPECT_EQ(m_scene->CountRowsFromTop(), 2);
    // Expanding stops at a collapsed child folder.
    m_scene->ExpandFolder(outer);
    EXPECT_FALSE(inner->m_hidden);
    EXPECT_TRUE(deep->m_hidden);
    EXPECT_TRUE(inner->m_collapsed);
    // Unlike ExpandFolder, this also opens the folders nested inside.
    m_scene->ExpandAllFolders();
    EXPECT_FALSE(deep->m_hidden);
    EXPECT_FALSE(inner->m_collapsed);
    m_scene->CollapseAllFolders();
    EXPECT_TRUE(inner->m_hidden && deep->m_hidden && outer->m_collapsed);
}

TEST_F(ModelTimelineLayers, ANewLayerFollowsItsOwnTimelinesLength)
{
    m_scene->GetLayers().GetHead()->InsertFrame(12);
    // The new scene becomes the movie's current timeline. A length taken from there would give 1
    // for the first insertion instead of 12.
    CTimelineModel* other = m_movie->NewScene("");
    ASSERT_EQ(m_movie->GetCurrentTimeline(), other);
    EXPECT_EQ(m_scene->InsertLayer("", 1, false)->GetFrameCount(), 12);
    EXPECT_EQ(other->InsertLayer("", 1, false)->GetFrameCount(), 1);
}

TEST_F(ModelTimelineLayers, FrameCountAndLabels)
{
    CLayerModel* first = m_scene->GetLayers().GetHead();
    first->InsertFrame(5);
    CLayerModel* second = m_scene->InsertLayer("", 1, true);
    second->InsertFrame(12);
    second->ConvertToKeyFrame(7);
    second->GetFrame(7)->m_label = "Loop";
    // The count is that of the longest layer, here 12 against 5.
    EXPECT_EQ(m_scene->GetFrameCount(), 12);
    EXPECT_EQ(m_scene->FindFrameByLabel("Loop"), 7);
    // Labels are compared with case, and 0 means not found, as frames count from 1.
    EXPECT_EQ(m_scene->FindFrameByLabel("loop"), 0);
}

TEST_F(ModelTimelineLayers, SymbolSearchesLookAtKeyframesOnly)
{
    CTimelineModel* clip = m_movie->NewTimeline(CTimelineModel::MovieClip, "Clip");
    CLayerModel* layer = m_scene->GetLayers().GetHead();
    // AddElement hands back the stored element, so the reference is added after the frame has
    // taken it over.
    layer->GetFrame(1)->AddElement(std::make_unique<CElementInst>())->AddRef(CElementRef::MovieClip, clip->m_id);
    // Stretches the layer to three frames with one keyframe; the search must still report one
    // instance, on frame 1.
    layer->InsertFrame(3);
    std::vector<CItemRef> refs;
    EXPECT_EQ(m_scene->CollectSymbolInstances(CElementRef::MovieClip, clip->m_id, refs), 1);
    CItemRef ref;
    ASSERT_TRUE(m_scene->FindSymbolInstance(CElementRef::MovieClip, clip->m_id, &ref));
    EXPECT_EQ(ref.GetFrameNumber(), 1);
}

TEST_F(ModelTimelineLayers, ContainsSymbolFollowsNestingAndEndsOnLoops)
{
    CTimelineModel* outer = m_movie->NewTimeline(CTimelineModel::MovieClip, "Outer");
    CTimelineModel* inner = m_movie->NewTimeline(CTimelineModel::Graphic, "Inner");
    CTimelineModel* other = m_movie->NewTimeline(CTimelineModel::Button, "Other");
    outer->GetLayers().GetHead()->GetFrame(1)->AddElement(std::make_unique<CElementInst>())->AddRef(CElementRef::Graphic, inner->m_id);
    m_scene->GetLayers().GetHead()->GetFrame(1)->AddElement(std::make_unique<CElementInst>())->AddRef(CElementRef::MovieClip,
                                                                                     outer->m_id);
    // Found two levels down: the scene holds the clip, and the clip holds the graphic.
    EXPECT_TRUE(m_scene->ContainsSymbol(CElementRef::Graphic, inner->m_id, *m_movie));
    // Nothing placed inside outer refers to it at this point, so a symbol counts as containing
    // itself.
    EXPECT_TRUE(outer->ContainsSymbol(CElementRef::MovieClip, outer->m_id, *m_movie));
    EXPECT_FALSE(m_scene->ContainsSymbol(CElementRef::Button, other->m_id, *m_movie));
    // A crafted file: the graphic holds the clip that holds it.
    inner->GetLayers().GetHead()->GetFrame(1)->AddElement(std::make_unique<CElementInst>())->AddRef(CElementRef::MovieClip,
                                                                                   outer->m_id);
    // Searching for a symbol that is placed nowhere is the hard case, as no match ends the walk
    // early; it has to notice timelines it has already visited.
    EXPECT_FALSE(inner->ContainsSymbol(CElementRef::Button, other->m_id, *m_movie));
    EXPECT_TRUE(inner->ContainsSymbol(CElementRef::MovieClip, outer->m_id, *m_movie));
}

} // namespace

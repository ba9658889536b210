/*
 * Copies, cuts and pastes whole layers through the workspace's clipboard, within one movie and
 * into a second one. The tests follow what a paste brings along, such as symbols, sounds and new
 * ids, and how the layer above the landing place decides the pasted layer's type and leaders. A
 * copy takes the timeline's current layer and a paste lands directly above it, so each test sets
 * the current layer first.
 */
#include "ComponentFixture.h"
#include "TestMovie.h"

#include "model/clipboard/ClipContents.h"
#include "model/document/Workspace.h"

namespace {

class LayerClipboard : public ModelWithCurrentMovie
{
protected:
    void SetUp() override
    {
        ModelWithCurrentMovie::SetUp();
        m_ids = BuildSymbolMovie(*m_movie);
    }
    void TearDown() override
    {
        // The clipboard outlives a single test and remembers its source movie, so it is emptied
        // before the base class takes that movie down.
        GetWorkspace().ClearLayerClip();
        ModelWithCurrentMovie::TearDown();
    }

    SymbolMovieIds m_ids;
};

TEST_F(LayerClipboard, PasteIntoAnotherMovieMergesWhatTheLayerShows)
{
    CTimelineModel* scene = m_movie->NewScene("");
    CLayerModel* layer = scene->GetLayers().GetHead();
    layer->m_name = "Walk";
    CFrameModel& frame = *layer->GetFrame(1);
    frame.m_sound.Set(m_ids.sound, CFrameSound::Event, 1, CFrameSound::NoEffect);
    PlaceItem(frame, CElementRef::MovieClip, m_ids.movieClip);
    scene->SetCurrentLayer(layer->m_id);
    ASSERT_EQ(scene->CopyCurrentLayer(), 1);
    EXPECT_EQ(GetWorkspace().GetClipSourceMovie(), m_movie);

    CMovieModel target;
    GetWorkspace().AddMovie(&target);
    // Raises the target's element counter well above the ids in use, so that an id over 5000 below
    // shows that the pasted element was numbered by the target movie.
    target.m_lastElementId = 5000;
    CTimelineModel* targetScene = target.NewScene("");
    std::vector<CString> names;
    for (int i = 0; i < 3; ++i) {
        // Pasting the same clip three times must give three different names. With the layer the
        // scene began with, that makes four layers.
        targetScene->PasteLayer();
        names.push_back(targetScene->GetCurrentLayer()->m_name);
    }
    EXPECT_EQ(names, (std::vector<CString>{"Walk", "Walk copy", "Walk copy 1"}));
    EXPECT_EQ(targetScene->GetLayers().GetCount(), 4);
    // Each paste merges into the movie: the clip and its graphic once.
    EXPECT_EQ(target.GetLibrarySymbols().GetCount(), 2);

    const CLayerModel* pasted = targetScene->GetCurrentLayer();
    const CFrameModel& record = *pasted->GetFrame(1);
    EXPECT_EQ(record.m_layerId, pasted->m_id);
    // The sound is found by the id it has in the target movie, which need not be the id it had in
    // the source.
    EXPECT_EQ(record.m_sound.m_soundId, target.GetSounds().GetHead()->m_id);
    const CElementInst* element = record.GetElements().GetHead();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_layerId, pasted->m_id);
    EXPECT_GT(element->m_elementId, 5000);
    EXPECT_NE(target.FindTimeline(CTimelineModel::MovieClip, element->GetFirstRef()->m_id), nullptr);
    // The target is a local object, so the workspace has to let go of it before it is destroyed.
    GetWorkspace().RemoveMovie(&target);
}

TEST_F(LayerClipboard, PastedLayerTakesItsTypeFromTheLayerAbove)
{
    struct Expected
    {
        int type, guideId, maskId, parentId, depth;
    };
    constexpr int Top = -100; // the id of the layer above
    struct Case
    {
        int aboveType;
        bool hasAbove;
        Expected expected;
    };
    // A guide or mask above becomes the leader of the pasted layer; a guided or masked layer above
    // passes on its own leader, 77 or 88. A folder above passes on its ids and depth but not its
    // type. Below a normal layer nothing of top's 77, 88, 5 and 2 is taken over, and with no layer
    // above the three ids come out as -1.
    const Case cases[] = {
        {CLayerModel::Guide, true, {CLayerModel::Guided, Top, -1, 5, 2}},
        {CLayerModel::Guided, true, {CLayerModel::Guided, 77, -1, 5, 2}},
        {CLayerModel::Mask, true, {CLayerModel::Masked, -1, Top, 5, 2}},
        {CLayerModel::Masked, true, {CLayerModel::Masked, -1, 88, 5, 2}},
        {CLayerModel::Folder, true, {CLayerModel::Normal, 77, 88, 5, 2}},
        {CLayerModel::Normal, true, {CLayerModel::Normal, 0, 0, 0, 0}},
        {CLayerModel::Normal, false, {CLayerModel::Normal, -1, -1, -1, 0}},
    };
    for (const Case& c : cases) {
        CTimelineModel* scene = m_movie->NewScene("");
        CLayerModel* bottom = scene->GetLayers().GetHead();
        bottom->m_maskId = bottom->m_guideId = bottom->m_parentId = bottom->m_depth = 0;
        CLayerModel* top = scene->InsertLayer("", 1, true);
        top->m_type = c.aboveType;
        top->m_guideId = 77, top->m_maskId = 88, top->m_parentId = 5, top->m_depth = 2;
        scene->SetCurrentLayer(bottom->m_id);
        ASSERT_EQ(scene->CopyCurrentLayer(), 1);
        // With bottom current the paste lands between the two layers and has top above it; with
        // top current it becomes the first layer and has none.
        scene->SetCurrentLayer(c.hasAbove ? bottom->m_id : top->m_id);
        scene->PasteLayer();

        const CLayerModel& pasted = *scene->GetCurrentLayer();
        // The id of top is known only once the scene is built, so the table's placeholder is
        // exchanged here, while numbers such as 77 pass through unchanged.
        const auto id = [&](int value) { return value == Top ? top->m_id : value; };
        EXPECT_EQ(pasted.m_type, c.expected.type) << c.aboveType << c.hasAbove;
        EXPECT_EQ(pasted.m_guideId, id(c.expected.guideId)) << c.aboveType << c.hasAbove;
        EXPECT_EQ(pasted.m_maskId, id(c.expected.maskId)) << c.aboveType << c.hasAbove;
        EXPECT_EQ(pasted.m_parentId, c.expected.parentId) << c.aboveType << c.hasAbove;
        EXPECT_EQ(pasted.m_depth, c.expected.depth) << c.aboveType << c.hasAbove;
        EXPECT_EQ(pasted.GetNext(), c.hasAbove ? bottom : top);
    }
}

TEST_F(LayerClipboard, CutRemovesTheLayerAndKeepsItOnTheClipboard)
{
    CTimelineModel* scene = m_movie->NewScene("");
    CLayerModel* top = scene->InsertLayer("Cut me", 1, true);
    scene->SetCurrentLayer(top->m_id);
    // The clipboard must hold a layer that can still be read after the timeline has dropped its
    // own.
    scene->CutCurrentLayer();
    EXPECT_FALSE(scene->HasLayerNamedExactly("Cut me"));
    ASSERT_NE(GetWorkspace().GetLayerClip(), nullptr);
    EXPECT_EQ(GetWorkspace().GetLayerClip()->m_layer->m_name, CString("Cut me"));
}

} // namespace

/*
 * Checks which items a paste takes from the movie it goes into and which it adds. A test copies an
 * item into a CClipBundle through CClipExporter, often changes something or picks another movie,
 * and then lets a CPasteMerger for that movie and bundle paste an element showing the item.
 * PasteElement returns the id the item has in the receiving movie, and the tests compare that id
 * and the movie's list counts with those before. The bundle keeps the state at the time of the
 * copy, so the order of copy, change and paste decides what is tested.
 */
#include "ComponentFixture.h"
#include "TestMovie.h"

#include "model/clipboard/ClipContents.h"
#include "model/clipboard/ClipExporter.h"
#include "model/clipboard/PasteMerger.h"

#include <functional>
#include <memory>

namespace {

// Where a timeline shows several elements, this is the head of the list, which need not be the one
// placed first.
const CElementInst* FirstElement(const CTimelineModel& timeline)
{
    return FirstFrame(timeline).GetElements().GetHead();
}

// An element showing the item, as a stage copy would hold it.
std::unique_ptr<CElementInst> Showing(int kind, int id)
{
    // Kind and id are set and the rest stays at its defaults. Callers pass the result as
    // *Showing(...): the temporary owner lives until the end of that full expression, so the
    // element outlasts the PasteElement call but not the statement.
    auto element = std::make_unique<CElementInst>();
    element->AddRef(kind, id);
    return element;
}

// Gives each test a fresh symbol movie in m_movie and the ids of its items in m_ids. In it the
// movie clip shows the graphic, so copying the clip brings the graphic along.
class PasteMerge : public ModelWithCurrentMovie
{
protected:
    void SetUp() override
    {
        // The base goes first, because the symbols are built into the movie it provides.
        ModelWithCurrentMovie::SetUp();
        m_ids = BuildSymbolMovie(*m_movie);
    }

    // The exporter ends with this call and the bundle lives on. Later changes to the movie do not
    // reach the bundle, so a test that wants a change copied must make it before calling this.
    std::unique_ptr<CClipBundle> Copy(int kind, int id)
    {
        CClipExporter exporter(m_movie);
        exporter.AddItem(kind, id);
        auto bundle = std::make_unique<CClipBundle>();
        exporter.FillBundle(*bundle);
        return bundle;
    }

    // Looks the timeline up by id at each call, so nothing here holds a pointer to it between
    // calls.
    CTimelineModel* Graphic() const { return m_movie->FindTimeline(CTimelineModel::Graphic, m_ids.graphic); }

    SymbolMovieIds m_ids;
};

TEST_F(PasteMerge, UnchangedSymbolPastedBackIsReused)
{
    const auto bundle = Copy(CElementRef::MovieClip, m_ids.movieClip);
    // Counted after the copy and before the merger runs, so any item the paste adds shows as a
    // difference.
    const int symbols = m_movie->GetLibrarySymbols().GetCount();
    const int shapes = m_movie->GetShapes().GetCount();
    CPasteMerger merger(m_movie, bundle.get());
    EXPECT_EQ(merger.PasteElement(*Showing(CElementRef::MovieClip, m_ids.movieClip)), m_ids.movieClip);
    // The graphic also lies inside the clip just pasted; asked for directly, it must give the same
    // answer as when it was reached through the clip.
    EXPECT_EQ(merger.PasteElement(*Showing(CElementRef::Graphic, m_ids.graphic)), m_ids.graphic);
    EXPECT_EQ(m_movie->GetLibrarySymbols().GetCount(), symbols);
    EXPECT_EQ(m_movie->GetShapes().GetCount(), shapes);
}

// A change after the copy in any of these makes the copied graphic, and the
// movie clip around it, different symbols: the paste adds both.
TEST_F(PasteMerge, ContentThatDiffersIsNotReused)
{
    using Change = std::function<void(CMovieModel&, const SymbolMovieIds&)>;
    // Turns a change of one element into a change of a movie, applied to the first element in the
    // graphic's first frame. The inner lambda captures change by value, since the parameter is
    // gone by the time a case runs it.
    auto onPlaced = [](std::function<void(CElementInst&)> change) -> Change {
        return [change](CMovieModel& movie, const SymbolMovieIds& ids) {
            change(*FirstFrame(*movie.FindTimeline(CTimelineModel::Graphic, ids.graphic)).GetElements().GetHead());
        };
    };
    struct Case
    {
        const char* name;
        Change change;
        // True when the change lies in the graphic or in what it shows; the clip around it then
        // differs as well. The sound case changes a frame of the clip itself and sets this to
        // false.
        bool graphicDiffers = true;
    };
    const Case cases[] = {
        {"instance script", onPlaced([](CElementInst& e) { e.m_instanceScript = "on (press) { play(); }"; })},
        {"instance name", onPlaced([](CElementInst& e) { e.m_instanceName = "wheel"; })},
        {"registration point", onPlaced([](CElementInst& e) { e.m_registrationX = 3; })},
        {"translation", onPlaced([](CElementInst& e) { e.m_translateY = 7; })},
        {"effect", onPlaced([](CElementInst& e) { e.m_effect.m_kind = 1; })},
        {"linkage",
         [](CMovieModel& movie, const SymbolMovieIds& ids) {
             movie.FindLibrarySymbolByRef(CElementRef::Graphic, ids.graphic)
                 ->m_linkage.Set(CLinkageInfo::Export, "Wheel", "", "", 1);
         }},
        {"frame count",
         [](CMovieModel& movie, const SymbolMovieIds& ids) {
             movie.FindTimeline(CTimelineModel::Graphic, ids.graphic)->GetLayers().GetHead()->InsertFrame(2);
         }},
        {"part style",
         [](CMovieModel& movie, const SymbolMovieIds& ids) {
             movie.GetFillStyles().Find(ids.partFill)->m_color = 0x64FF0000;
         }},
        {"sound settings",
         [](CMovieModel& movie, const SymbolMovieIds& ids) {
             FirstFrame(*movie.FindTimeline(CTimelineModel::MovieClip, ids.movieClip)).m_sound.m_loops = 4;
         },
         false},
        {"missing bitmap", [](CMovieModel& movie, const SymbolMovieIds& ids) { movie.DeleteBitmap(ids.bitmap); }},
    };
    for (const auto& [name, change, graphicDiffers] : cases) {
        // Each case builds its own movie, so one change cannot add to the next. The movie is local
        // to the loop body, which is why it is taken out of the workspace again before the body
        // ends.
        CMovieModel movie;
        GetWorkspace().AddMovie(&movie);
        const SymbolMovieIds ids = BuildSymbolMovie(movie);
        CClipExporter exporter(&movie);
        exporter.AddItem(CElementRef::MovieClip, ids.movieClip);
        CClipBundle bundle;
        exporter.FillBundle(bundle);
        // Must come after FillBundle: the bundle then holds the old content and the movie the new,
        // which is the difference the merger has to find. Done earlier, both would agree and the
        // symbols would be reused.
        change(movie, ids);

        const int symbols = movie.GetLibrarySymbols().GetCount();
        CPasteMerger merger(&movie, &bundle);
        const int pasted = merger.PasteElement(*Showing(CElementRef::MovieClip, ids.movieClip));
        EXPECT_NE(pasted, ids.movieClip) << name;
        // With a changed graphic the paste adds two symbols, the graphic and the clip; with a
        // changed clip alone it adds one.
        EXPECT_EQ(movie.GetLibrarySymbols().GetCount(), symbols + (graphicDiffers ? 2 : 1)) << name;
        const CTimelineModel* clip = movie.FindTimeline(CTimelineModel::MovieClip, pasted);
        ASSERT_NE(clip, nullptr) << name;
        // The new clip must show a new graphic if the graphic changed, and the movie's own graphic
        // if it did not.
        EXPECT_EQ(FirstElement(*clip)->GetFirstRef()->m_id != ids.graphic, graphicDiffers) << name;
        GetWorkspace().RemoveMovie(&movie);
    }
}

TEST_F(PasteMerge, BitmapIsReusedByContentWithTheFillsSignAndShapesAreAlwaysNew)
{
    const auto bundle = Copy(CElementRef::Shape, m_ids.shape);
    CMovieModel target;
    // Two other images go in first, so that the matching one is neither the first bitmap nor the
    // one a lookup finds by luck.
    target.AddBitmap(MakeBitmap(0x0000FF));
    target.AddBitmap(MakeBitmap(0x00FFFF));
    const int sameImage = target.AddBitmap(MakeBitmap(0xFF0000));
    target.m_lastElementId = 5000;

    CPasteMerger merger(&target, bundle.get());
    const int first = merger.PasteElement(*Showing(CElementRef::Shape, m_ids.shape));
    // The same merger is asked twice, and still the second shape gets an id of its own; bitmaps,
    // texts and symbols instead return the id of the first paste.
    const int second = merger.PasteElement(*Showing(CElementRef::Shape, m_ids.shape));
    EXPECT_NE(first, second);
    EXPECT_EQ(target.GetBitmaps().GetCount(), 3);
    const CShapeModel* shape = target.FindShape(first);
    ASSERT_NE(shape, nullptr);
    const CFillStyle* fill = target.GetFillStyles().Find(shape->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    // The fill refers to its bitmap by a negative id, and the merger has to put in the new id
    // without losing the sign. Pasting the bitmap itself, as below, returns the plain positive id.
    EXPECT_EQ(fill->m_bitmapId, -sameImage);
    EXPECT_EQ(merger.PasteElement(*Showing(CElementRef::Bitmap, m_ids.bitmap)), sameImage);
    const CFillStyle* partFill = target.GetFillStyles().Find(shape->GetParts().GetTail()->m_fillStyleId);
    ASSERT_NE(partFill, nullptr);
    // Compared by content, because a style may have another id in the other movie.
    EXPECT_TRUE(partFill->IsEqual(*m_movie->GetFillStyles().Find(m_ids.partFill)));
    const CLineStyle* line = target.GetLineStyles().Find(shape->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsEqual(*m_movie->GetLineStyles().Find(m_ids.line)));

    // Pasted back into its own movie, the shape is new as well.
    const int shapes = m_movie->GetShapes().GetCount();
    // A merger is tied to one receiving movie, so pasting back takes a second one over the same
    // bundle.
    CPasteMerger back(m_movie, bundle.get());
    EXPECT_NE(back.PasteElement(*Showing(CElementRef::Shape, m_ids.shape)), m_ids.shape);
    EXPECT_EQ(m_movie->GetShapes().GetCount(), shapes + 1);
}

// A hairline and no line of one colour are different styles: the pasted
// shape keeps the one it had in its movie.
TEST_F(PasteMerge, AHairlineAndNoLineEachKeepTheirOwnStyle)
{
    const struct
    {
        const char* name;
        float copied, held;
    } cases[] = {{"hairline beside no line", CLineStyle::HairlineWidth, 0.0f},
                 {"no line beside a hairline", 0.0f, CLineStyle::HairlineWidth}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Copy, so that the bundle carries this width.
        m_movie->GetLineStyles().Find(m_ids.line)->m_width = c.copied;
        const auto bundle = Copy(CElementRef::Shape, m_ids.shape);
        CMovieModel target;
        // The target already has the other width in the same colour. A lookup that took the two
        // for one style would return this id, and the shape would change its look.
        const int held = target.GetLineStyles().Add(c.held, 0x0000FF, 100);
        CPasteMerger merger(&target, bundle.get());
        const CShapeModel* shape = target.FindShape(merger.PasteElement(*Showing(CElementRef::Shape, m_ids.shape)));
        ASSERT_NE(shape, nullptr);
        EXPECT_NE(shape->m_lineStyleId, held);
        const CLineStyle* line = target.GetLineStyles().Find(shape->m_lineStyleId);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_width, c.copied);
        EXPECT_EQ(line->m_color, 0x640000FF);
    }
}

TEST_F(PasteMerge, IntoAnotherMovieEachSymbolIsAddedOnceWithNewElementIds)
{
    const auto bundle = Copy(CElementRef::MovieClip, m_ids.movieClip);
    CMovieModel target;
    // Ids given out from here on are above 5000, so an element that kept its old, lower id would
    // be noticed below.
    target.m_lastElementId = 5000;
    CPasteMerger merger(&target, bundle.get());
    const int clipId = merger.PasteElement(*Showing(CElementRef::MovieClip, m_ids.movieClip));
    EXPECT_EQ(merger.PasteElement(*Showing(CElementRef::MovieClip, m_ids.movieClip)), clipId);
    // The graphic came in with the clip, so pasting it by itself must return the one the new clip
    // shows and add nothing.
    EXPECT_EQ(merger.PasteElement(*Showing(CElementRef::Graphic, m_ids.graphic)),
              FirstElement(*target.FindTimeline(CTimelineModel::MovieClip, clipId))->GetFirstRef()->m_id);
    EXPECT_EQ(target.GetLibrarySymbols().GetCount(), 2);
    EXPECT_EQ(target.GetShapes().GetCount(), 2);
    EXPECT_EQ(target.GetSounds().GetCount(), 1);
    // The frame's sound id must name the sound added to the target, not the id it had in the
    // source movie.
    EXPECT_EQ(FirstFrame(*target.FindTimeline(CTimelineModel::MovieClip, clipId)).m_sound.m_soundId,
              target.GetSounds().GetHead()->m_id);
    for (const CTimelineModel* t = target.GetTimelineList(CTimelineModel::MovieClip)->GetHead(); t; t = t->GetNext())
        for (const CElementInst* e = FirstElement(*t); e; e = e->GetNext())
            EXPECT_GT(e->m_elementId, 5000);
    // The three pastes together use eight element ids, 5001 to 5008.
    EXPECT_EQ(target.m_lastElementId, 5008u);
}

TEST_F(PasteMerge, TextsAreReusedWhenEqualAndAddedOnceOtherwise)
{
    auto text = std::make_unique<CTextField>();
    text->m_variableName = "score";
    // AddText takes over the text and returns its id; the library element is then made from that
    // id, so the text has to go in first.
    const int textId = m_movie->AddText(std::move(text));
    m_movie->AddLibrarySymbol(Showing(CElementRef::Text, textId));
    const auto bundle = Copy(CElementRef::Text, textId);

    const int symbols = m_movie->GetLibrarySymbols().GetCount();
    CPasteMerger back(m_movie, bundle.get());
    EXPECT_EQ(back.PasteElement(*Showing(CElementRef::Text, textId)), textId);
    EXPECT_EQ(m_movie->GetLibrarySymbols().GetCount(), symbols);

    CMovieModel target;
    auto other = std::make_unique<CTextField>();
    // A text with another variable name must not be taken for the pasted one, so the target ends
    // with two symbols.
    other->m_variableName = "lives";
    target.AddLibrarySymbol(Showing(CElementRef::Text, target.AddText(std::move(other))));
    CPasteMerger merger(&target, bundle.get());
    const int pasted = merger.PasteElement(*Showing(CElementRef::Text, textId));
    EXPECT_EQ(merger.PasteElement(*Showing(CElementRef::Text, textId)), pasted);
    ASSERT_NE(target.FindText(pasted), nullptr);
    EXPECT_EQ(target.FindText(pasted)->m_variableName, CString("score"));
    EXPECT_EQ(target.GetLibrarySymbols().GetCount(), 2);
}

TEST_F(PasteMerge, SymbolWithoutItsLibraryElementPastesAsZero)
{
    // Filled by hand with the timeline alone. For a graphic that is not enough, and 0 means that
    // nothing was pasted; a group in the same state does paste, as the next test shows.
    CClipBundle bundle;
    bundle.AddTimeline(*Graphic());
    CPasteMerger merger(m_movie, &bundle);
    EXPECT_EQ(merger.PasteElement(*Showing(CElementRef::Graphic, m_ids.graphic)), 0);
}

// An edit inside a group that other elements show too gives those a copy
// of the group with no library element; copied and pasted, such a copy is a
// new group showing the movie's own items, with no library element either.
TEST_F(PasteMerge, AGroupWithoutALibraryElementPastesAsACopyOfItsTimeline)
{
    const CTimelineModel* group = m_movie->NewTimeline(CTimelineModel::Group, CString());
    PlaceItem(FirstFrame(*group), CElementRef::Graphic, m_ids.graphic);
    const auto bundle = Copy(CElementRef::Group, group->m_id);
    const int symbols = m_movie->GetLibrarySymbols().GetCount();
    CPasteMerger merger(m_movie, bundle.get());
    const int pasted = merger.PasteElement(*Showing(CElementRef::Group, group->m_id));
    const CTimelineModel* copy = m_movie->FindTimeline(CTimelineModel::Group, pasted);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(pasted, group->m_id);
    // The group is new, but the unchanged graphic in it is matched with the movie's own and
    // reused.
    EXPECT_EQ(FirstElement(*copy)->GetFirstRef()->m_id, m_ids.graphic);
    EXPECT_EQ(m_movie->GetLibrarySymbols().GetCount(), symbols);
}

TEST_F(PasteMerge, SelfContainingSymbolsEndTheMergeAndTheComparison)
{
    // Makes two loops: the graphic shows itself, and it shows the clip that shows the graphic.
    // Merging or comparing by plain recursion would never return.
    PlaceItem(FirstFrame(*Graphic()), CElementRef::Graphic, m_ids.graphic);
    PlaceItem(FirstFrame(*Graphic()), CElementRef::MovieClip, m_ids.movieClip);
    const auto bundle = Copy(CElementRef::MovieClip, m_ids.movieClip);

    CMovieModel target;
    CPasteMerger merger(&target, bundle.get());
    const int clipId = merger.PasteElement(*Showing(CElementRef::MovieClip, m_ids.movieClip));
    const CTimelineModel* graphic = target.GetTimelineList(CTimelineModel::Graphic)->GetHead();
    ASSERT_NE(graphic, nullptr);
    // The loops must close on the new ids: the copied graphic shows the copied clip, then itself.
    EXPECT_EQ(FirstElement(*graphic)->GetFirstRef()->m_id, clipId);
    EXPECT_EQ(FirstElement(*graphic)->GetNext()->GetFirstRef()->m_id, graphic->m_id);

    const int symbols = m_movie->GetLibrarySymbols().GetCount();
    CPasteMerger back(m_movie, bundle.get());
    // Here the comparison runs round the same loops and has to end by finding the symbols equal,
    // so nothing is added.
    EXPECT_EQ(back.PasteElement(*Showing(CElementRef::MovieClip, m_ids.movieClip)), m_ids.movieClip);
    EXPECT_EQ(m_movie->GetLibrarySymbols().GetCount(), symbols);
}

} // namespace

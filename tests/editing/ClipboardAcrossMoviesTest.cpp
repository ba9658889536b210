// The element, frame and layer clipboards between two movies: what a copy
// shows (symbols, the shape's fill and line styles, the tiled bitmap, the
// symbol's and the frame's sound) comes into the other movie once, a second
// paste reuses it, and pasting back into the source adds nothing; at the
// movie's timeline id limit every road that brings symbols in takes free ids
// or changes nothing.

#include "EditingFixture.h"
#include "ArchiveBytes.h"
#include "ComponentFixture.h"
#include "LayerBuilder.h"

#include "ShapeBuilder.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/ElementEditCommands.h"
#include "editing/FrameClipboard.h"
#include "editing/FrameCommands.h"
#include "editing/LayerCommands.h"
#include "editing/LibraryTreeCommands.h"
#include "editing/MovieCommandIds.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineKinds.h"
#include "model/movie/TimelineModel.h"
#include "platform/MessageBox.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the library holds: symbols, bitmaps, sounds, fill and line styles.
std::array<int, 5> LibraryCounts(const CMovieModel& movie)
{
    return {movie.GetLibrarySymbols().GetCount(), movie.GetBitmaps().GetCount(), movie.GetSounds().GetCount(),
            movie.GetFillStyles().GetCount(), movie.GetLineStyles().GetCount()};
}

// The first row of the current timeline, as a frame block of frame 1.
std::vector<CFrameBlock> FirstCell()
{
    CTimelineModel* scene = GetCurrentTimeline();
    scene->GetLayout().Rebuild(scene);
    return {{1, 1, 1}};
}

// Every symbol that an element or a library entry shows is a timeline of the
// movie.
bool EverySymbolShownIsThere(const CMovieModel& movie)
{
    auto there = [&movie](const CElementInst& e) {
        const CElementRef* ref = e.GetFirstRef();
        return !ref || !CElementRef::IsSymbolKind(ref->m_kind)
            || movie.FindTimeline(ElementKindToTimelineKind(ref->m_kind), ref->m_id);
    };
    bool all = !movie.GetLibrarySymbols().FindIf([&](const CElementInst& e) { return !there(e); });
    movie.ForEachTimeline([&](const CTimelineModel& timeline) {
        for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
            for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
                all = all && !f->GetElements().FindIf([&](const CElementInst& e) { return !there(e); });
        return !all;
    });
    return all;
}

class ClipboardAcrossMovies : public EditingFixture
{
protected:
    void TearDown() override
    {
        GetWorkspace().ClearElementClip();
        GetWorkspace().ClearFramesClip();
        GetWorkspace().ClearLayerClip();
        EditingFixture::TearDown();
    }
};

TEST_F(ClipboardAcrossMovies, WhatACopyShowsComesOnceAndIsReusedByTheNextPaste)
{
    struct Case
    {
        const char* clipboard;
        std::function<bool()> copy;
        std::function<bool()> paste;
    };
    const Case cases[] = {
        {"elements",
         [] {
             const CElementInst* e = GetCurrentLayer()->GetFrame(1)->GetElements().GetHead();
             GetCurrentTimeline()->ClearSelection();
             GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(e->m_layerId, 1, e->m_elementId, true));
             return CopySelectionToClipboard();
         },
         [] { return PasteClipboard(true) == 1; }},
        {"frames", [] { return CopyFrames(GetCurrentTimeline()->GetLayout(), FirstCell(), false); },
         [] { return PasteFrames(GetCurrentTimeline()->GetLayout(), FirstCell(), true, false, 0, 0); }},
        {"layers", [] { return GetCurrentTimeline()->CopyCurrentLayer() == 1; },
         [] {
             GetCurrentTimeline()->PasteLayer();
             return true;
         }},
    };
    CMovieModel* source = m_document->GetMovie();
    const SymbolMovieIds ids = BuildSymbolMovie(*source);
    CFrameModel& record = *GetCurrentLayer()->GetFrame(1);
    PlaceItem(record, CElementRef::MovieClip, ids.movieClip);
    record.m_sound.Set(ids.sound, CFrameSound::Event, 1, CFrameSound::NoEffect);
    const auto sourceCounts = LibraryCounts(*source);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        GetWorkspace().SetCurrentMovie(source);
        ASSERT_TRUE(c.copy());

        auto other = NewDocument();
        CMovieModel* target = other->GetMovie();
        GetWorkspace().SetCurrentMovie(target);
        ASSERT_TRUE(c.paste());
        const auto once = LibraryCounts(*target);
        EXPECT_EQ(once[0], 2) << "the movie clip and its graphic";
        EXPECT_EQ(once[1], 1) << "the bitmap the shape tiles";
        EXPECT_EQ(once[2], 1) << "one sound, however many places name it";
        ASSERT_TRUE(c.paste());
        EXPECT_EQ(LibraryCounts(*target), once) << "the second paste reuses every item";

        GetWorkspace().SetCurrentMovie(source);
        ASSERT_TRUE(c.paste());
        EXPECT_EQ(LibraryCounts(*source), sourceCounts) << "pasted back, the source's own items serve";
        GetWorkspace().SetCurrentMovie(source);
    }
}

// At the timeline id limit a road that adds symbols takes the free ids
// below it; with too few it tells the user and changes nothing. The copied
// clip (id 2) shows a graphic of id 3, and the free ids are 2 and 3: the
// clip's copy takes 2, so its content must not pass for naming id 3 in use
// while the graphic's copy takes its id.
TEST_F(ClipboardAcrossMovies, AtTheTimelineIdLimitEachRoadTakesFreeIdsOrChangesNothing)
{
    CMovieModel* source = m_document->GetMovie();
    const CTimelineModel* clip = NewSymbol(*source, CTimelineModel::MovieClip);
    const CTimelineModel* graphic = NewSymbol(*source, CTimelineModel::Graphic);
    ASSERT_EQ(graphic->m_id, clip->m_id + 1);
    PlaceItem(FirstFrame(*graphic), CElementRef::Shape, source->AddShape(MakeRectShape(0, 0, 10, 10, 0)));
    PlaceItem(FirstFrame(*clip), CElementRef::Graphic, graphic->m_id);
    PlaceItem(*GetCurrentLayer()->GetFrame(1), CElementRef::MovieClip, clip->m_id);
    const int clipEntry = source->FindLibrarySymbolByRef(CElementRef::MovieClip, clip->m_id)->m_elementId;
    const std::string component = MakeTestFolder() + "/clip.kvc";
    int targetEntry = 0;

    struct Road
    {
        const char* name;
        int ids;
        std::function<bool()> copy;
        std::function<void()> act;
        // What the target holds before its ids run out.
        std::function<void(CMovieModel&)> prepare = [](CMovieModel&) {};
    };
    const Road roads[] = {
        {"elements pasted", 2,
         [] {
             const CElementInst* e = GetCurrentLayer()->GetFrame(1)->GetElements().GetHead();
             GetCurrentTimeline()->ClearSelection();
             GetCurrentTimeline()->AddSelection(std::make_unique<CSelEntry>(e->m_layerId, 1, e->m_elementId, true));
             return CopySelectionToClipboard();
         },
         [] { EditPaste(true); }},
        {"frames pasted", 2, [] { return CopyFrames(GetCurrentTimeline()->GetLayout(), FirstCell(), false); },
         [] {
             CTimelineLayout& layout = GetCurrentTimeline()->GetLayout();
             FirstCell();
             layout.SelectCell(1, 1);
             PasteOverSelectedFrames(&layout);
         }},
        {"a layer pasted", 2, [] { return GetCurrentTimeline()->CopyCurrentLayer() == 1; },
         [] { RunLayerCommand(ID_LAYER_PASTE); }},
        {"library items pasted", 2,
         [&] {
             CopyLibraryItems({{CElementRef::MovieClip, clipEntry}});
             return CanPasteLibraryItems();
         },
         [] { PasteLibraryItems(); }},
        {"a component imported", 2,
         [&] { return source->ExportComponent(component.c_str(), CElementRef::MovieClip, clip->m_id) == 1; },
         [&] { GetCurrentMovie()->ImportComponent(component.c_str(), nullptr, nullptr); }},
        {"a symbol's type changed", 1, [] { return true; },
         [&] { ChangeSymbolKind(targetEntry, CElementRef::MovieClip); },
         [&](CMovieModel& target) {
             const CTimelineModel* own = NewSymbol(target, CTimelineModel::Graphic);
             targetEntry = target.FindLibrarySymbolByRef(CElementRef::Graphic, own->m_id)->m_elementId;
         }},
    };
    for (const Road& road : roads)
        for (const int freeIds : {road.ids - 1, road.ids}) {
            SCOPED_TRACE(testing::Message() << road.name << " with " << freeIds << " free ids");
            GetWorkspace().SetCurrentMovie(source);
            ASSERT_TRUE(road.copy());
            auto other = NewDocument();
            CMovieModel& target = *other->GetMovie();
            GetWorkspace().SetCurrentMovie(&target);
            road.prepare(target);
            // Empty graphics take every id up to the limit; the first ones
            // are freed again.
            std::vector<int> fillers;
            while (target.m_lastTimelineId < CMovieModel::MaxTimelineId) {
                auto filler = std::make_unique<CTimelineModel>();
                filler->m_kind = CTimelineModel::Graphic;
                fillers.push_back(target.AddTimeline(std::move(filler))->m_id);
            }
            const std::vector<int> freed(fillers.begin(), fillers.begin() + freeIds);
            for (const int id : freed)
                target.DeleteTimeline(id);
            const Bytes before = MovieBytes(target);
            const size_t steps = RecordedSteps().size();

            CMessageBoxCapture boxes;
            road.act();
            EXPECT_EQ(target.m_lastTimelineId, CMovieModel::MaxTimelineId);
            if (freeIds < road.ids) {
                EXPECT_EQ(MovieBytes(target), before) << "nothing changed";
                EXPECT_EQ(RecordedSteps().size(), steps);
                ASSERT_EQ(boxes.Texts().size(), 1u);
                EXPECT_NE(boxes.Texts()[0].Find("Too many symbols"), -1);
            } else {
                EXPECT_TRUE(boxes.Texts().empty());
                EXPECT_TRUE(EverySymbolShownIsThere(target));
                for (const int id : freed)
                    EXPECT_NE(target.FindTimelineById(id), nullptr) << id << " taken";
            }
            GetWorkspace().SetCurrentMovie(source);
        }
}

} // namespace

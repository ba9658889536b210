// The element, frame and layer clipboards between two movies: what a copy
// shows (symbols, the shape's fill and line styles, the tiled bitmap, the
// symbol's and the frame's sound) comes into the other movie once, a second
// paste reuses it, and pasting back into the source adds nothing.

#include "EditingFixture.h"
#include "ComponentFixture.h"
#include "LayerBuilder.h"

#include "editing/ClipboardCommands.h"
#include "editing/CommandLayer.h"
#include "editing/FrameClipboard.h"
#include "model/document/CurrentMovie.h"
#include "model/document/Workspace.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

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

} // namespace

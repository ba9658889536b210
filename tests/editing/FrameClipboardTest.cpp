// Copy, paste and cut of timeline frames over a real movie: what a block
// copies, how a paste replaces the target range, and what a cut leaves.

#include "ArchiveBytes.h"
#include "EditingFixture.h"
#include "LayerBuilder.h"
#include "ShapeBuilder.h"

#include "editing/EditScope.h"
#include "editing/ElementAdders.h"
#include "editing/FrameClipboard.h"
#include "editing/FrameCommands.h"
#include "model/clipboard/ClipContents.h"
#include "model/document/CurrentMovie.h"
#include "model/document/ProjectHeader.h"
#include "model/document/Workspace.h"
#include "model/geometry/ShapeModel.h"
#include "model/movie/BitmapItem.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FillStyleTable.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/LineStyleTable.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "model/movie/TimelineLayout.h"
#include "model/movie/TimelineModel.h"
#include "platform/Types.h"
#include "veltharn/UndoCaptionIds.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

class FrameClipboard : public EditingFixture
{
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        GetWorkspace().ClearFramesClip();
        CTimelineModel* scene = GetCurrentTimeline();
        m_source = scene->GetLayers().GetHead();
        m_target = scene->InsertLayer("", 1, true);
        ASSERT_NE(m_source, m_target);
    }
    void TearDown() override
    {
        GetWorkspace().ClearFramesClip();
        EditingFixture::TearDown();
    }
    // The layout row that shows the layer.
    int RowOf(const CLayerModel* layer)
    {
        m_layout.Rebuild(GetCurrentTimeline());
        for (int row = 1; row <= int(m_layout.GetRows().size()); ++row)
            if (m_layout.GetRowLayerId(row) == layer->m_id)
                return row;
        return -1;
    }
    bool Copy(const CLayerModel* layer, int first, int last)
    {
        return CopyFrames(m_layout, {{first, last, RowOf(layer)}}, false);
    }
    bool Paste(const CLayerModel* layer, int first, int last, bool firstIsKey = true)
    {
        return PasteFrames(m_layout, {{first, last, RowOf(layer)}}, firstIsKey, false, 0, 0);
    }
    // Both layers afresh with the patterns, and an empty frame clipboard.
    void Reset(const std::string& source, const std::string& target)
    {
        GetWorkspace().ClearFramesClip();
        for (CLayerModel* layer : {m_source, m_target}) {
            layer->GetFrames().DeleteAll();
            layer->AppendFrame(true);
        }
        BuildLayer(*m_source, source);
        BuildLayer(*m_target, target);
    }
    // Each keyframe's element shows a shape of the movie, of a size of its
    // own; a paste copies such a shape.
    static void GiveShapes(CLayerModel& layer)
    {
        for (CFrameModel* f = layer.GetFrames().GetHead(); f; f = f->GetNext())
            if (CElementInst* e = f->IsKeyFrame() ? f->GetElements().GetHead() : nullptr)
                e->GetFirstRef()->m_id = GetCurrentMovie()->AddShape(MakeRectShape(0, 0, f->m_number, layer.m_id, 0));
        layer.RebuildTweens();
    }
    const CFrameModel* ClipRecord(int index) const
    {
        return GetWorkspace().GetFramesClip()->GetLayers().GetHead()->GetFrames().GetAt(index);
    }

    CTimelineLayout m_layout;
    CLayerModel* m_source = nullptr;
    CLayerModel* m_target = nullptr;
};

TEST_F(FrameClipboard, CopyTakesEveryFrameOfTheBlockAndEmptyRecordsPastTheLayersEnd)
{
    BuildLayer(*m_source, "KK");
    ASSERT_TRUE(Copy(m_source, 4, 2)) << "the frame fields may come in either order";
    const CModelList<CFrameModel>& frames = GetWorkspace().GetFramesClip()->GetLayers().GetHead()->GetFrames();
    ASSERT_EQ(frames.GetCount(), 3);
    EXPECT_TRUE(frames.GetAt(0)->HasContent());
    EXPECT_TRUE(frames.GetAt(1)->IsEmpty() && !frames.GetAt(1)->IsKeyFrame());
    EXPECT_TRUE(frames.GetAt(2)->IsEmpty() && !frames.GetAt(2)->IsKeyFrame());
}

TEST_F(FrameClipboard, ACopyThatFindsNoLayerKeepsTheClipboardItHeld)
{
    BuildLayer(*m_source, "K");
    ASSERT_TRUE(Copy(m_source, 1, 1));
    const CFramesClip* held = GetWorkspace().GetFramesClip();
    EXPECT_FALSE(CopyFrames(m_layout, {{1, 1, 99}}, false));
    EXPECT_EQ(GetWorkspace().GetFramesClip(), held);
}

TEST_F(FrameClipboard, PasteReplacesTheTargetRangeWithTheClip)
{
    struct Case
    {
        int first, last;
        const char* result;
    };
    // A clip of three (key, plain, key) into five frames removes the two
    // left over; into two it overwrites two and inserts the third. The frame
    // after the block, which showed frame 1, becomes a keyframe holding it.
    for (const Case& c : {Case{2, 6, "KK.KK."}, Case{2, 3, "KK.KK...."}}) {
        SCOPED_TRACE(c.result);
        BuildLayer(*m_source, "K.K");
        m_target->GetFrames().DeleteAll();
        m_target->AppendFrame(true);
        BuildLayer(*m_target, "K.......");
        ASSERT_TRUE(Copy(m_source, 1, 3));
        ASSERT_TRUE(Paste(m_target, c.first, c.last));
        EXPECT_EQ(Pattern(*m_target), c.result);
        m_source->GetFrames().DeleteAll();
        m_source->AppendFrame(true);
    }
}

TEST_F(FrameClipboard, ALeftOverKeyframeLeavesWithItsRangeAndTheFramesAfterItKeepTheirContent)
{
    BuildLayer(*m_source, "K");
    BuildLayer(*m_target, "K..K....");
    m_target->GetFrame(4)->m_label = "replaced";
    ASSERT_TRUE(Copy(m_source, 1, 1));
    ASSERT_TRUE(Paste(m_target, 2, 5));
    // Frames 3 to 5 left; frame 6, shown by the keyframe that left, is now
    // frame 3 and a keyframe of its own.
    EXPECT_EQ(Pattern(*m_target), "KKK..");
    for (const CFrameModel* f = m_target->GetFrames().GetHead(); f; f = f->GetNext())
        EXPECT_NE(f->m_label, "replaced") << "frame " << f->m_number;
    EXPECT_EQ(m_target->GetFrame(3)->GetElements().GetHead()->GetFirstRef()->m_id, 400)
        << "the content that frame 6 showed";
}

TEST_F(FrameClipboard, KeyframeContentPastedOverAnInBetweenFrameStaysAsAKeyframe)
{
    BuildLayer(*m_source, "KK");
    BuildLayer(*m_target, "K...");
    ASSERT_TRUE(Copy(m_source, 2, 2));
    ASSERT_TRUE(Paste(m_target, 3, 3, false));
    EXPECT_EQ(Pattern(*m_target), "K.KK") << "frame 4 shows frame 1's content still";
    EXPECT_EQ(m_target->GetFrame(3)->GetElementCount(), 1) << "the tween rebuild kept the pasted content";
}

TEST_F(FrameClipboard, PastingWithTheFirstAsKeyLeavesTheClipboardAsCopied)
{
    BuildLayer(*m_source, "K..");
    BuildLayer(*m_target, "K...");
    ASSERT_TRUE(Copy(m_source, 2, 3));
    ASSERT_TRUE(Paste(m_target, 3, 4));
    EXPECT_EQ(Pattern(*m_target), "K.K.");
    EXPECT_FALSE(ClipRecord(0)->IsKeyFrame());
    // Again the first record is written as a keyframe; the in-between
    // record after it shows its content in place of keyframe 3.
    ASSERT_TRUE(Paste(m_target, 2, 3));
    EXPECT_EQ(Pattern(*m_target), "KK..");
    EXPECT_FALSE(ClipRecord(0)->IsKeyFrame());
}

TEST_F(FrameClipboard, PastedElementsTakeNewIds)
{
    BuildLayer(*m_source, "K", 2);
    ASSERT_TRUE(Copy(m_source, 1, 1));
    ASSERT_TRUE(Paste(m_target, 1, 1));
    ASSERT_TRUE(Paste(m_target, 2, 2));
    std::set<int> ids;
    int count = 0;
    for (const CLayerModel* layer : {m_source, m_target})
        for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext())
            if (f->IsKeyFrame())
                for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext(), ++count)
                    ids.insert(e->m_elementId);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(int(ids.size()), count);
}

// An element tweened 1 -> 5 -> 9, its keyframes' elements copies of
// frame 1's: a paste of frame 1 over itself, or onto another layer's
// frame 1 and back, leaves both tweens moving. The pasted element is a
// copy of the copied one; as a new element of its own, it took frame 5's
// element for its partner by position and cut it off from frame 9's.
TEST_F(FrameClipboard, AFramePastedOverItselfLeavesTheTweensOnBothSidesOfTheNextKeyframe)
{
    const auto middle = [this](int frame) { return m_source->GetFrame(frame)->GetElements().GetHead()->m_translateX; };
    const std::pair<const char*, std::function<void()>> pastes[] = {
        {"frame 1 pasted over itself",
         [this] {
             ASSERT_TRUE(Copy(m_source, 1, 1));
             ASSERT_TRUE(Paste(m_source, 1, 1));
         }},
        {"frame 1 pasted onto another layer and that copy pasted back",
         [this] {
             ASSERT_TRUE(Copy(m_source, 1, 1));
             ASSERT_TRUE(Paste(m_target, 1, 1));
             ASSERT_TRUE(Copy(m_target, 1, 1));
             ASSERT_TRUE(Paste(m_source, 1, 1));
         }},
    };
    for (const auto& [name, paste] : pastes) {
        SCOPED_TRACE(name);
        Reset("K........", "K");
        m_source->ConvertToKeyFrame(5);
        m_source->ConvertToKeyFrame(9);
        for (const auto& [frame, x] : {std::pair(1, 0.0), std::pair(5, 40.0), std::pair(9, 120.0)}) {
            m_source->GetFrame(frame)->GetElements().GetHead()->m_translateX = x;
            m_source->GetFrame(frame)->m_dirty = true;
        }
        m_source->CreateMotionTween(1);
        m_source->CreateMotionTween(5);
        ASSERT_NEAR(middle(3), 20.0, 1e-9);
        ASSERT_NEAR(middle(7), 80.0, 1e-9);
        paste();
        EXPECT_NEAR(middle(3), 20.0, 1e-9);
        EXPECT_NEAR(middle(7), 80.0, 1e-9);
    }
}

TEST_F(FrameClipboard, CutLeavesTheRangeAsAnEmptyKeyframeAndInBetweenFrames)
{
    BuildLayer(*m_source, "K.......");
    ASSERT_TRUE(CutFrames(m_layout, {{5, 8, RowOf(m_source)}}));
    EXPECT_EQ(Pattern(*m_source), "K...E___");
    EXPECT_EQ(GetWorkspace().GetFramesClip()->GetLayers().GetHead()->GetFrames().GetCount(), 4);
}

TEST_F(FrameClipboard, MovingFramesEmptiesTheSourceAndKeepsFrameOneAKeyframe)
{
    BuildLayer(*m_source, "K.K.");
    ASSERT_TRUE(MoveFrames(m_layout, {{1, 2, RowOf(m_source)}}, 0, 4));
    EXPECT_EQ(Pattern(*m_source), "E_K.K.");
    EXPECT_EQ(GetWorkspace().GetFramesClip(), nullptr) << "the frames clipboard is not touched";
}

// A keyframe dragged along its own row, the animator's way to slow a tween
// down or speed it up: the tween stretches or shrinks to meet it, the frames
// it passes over and those that followed it belong to the keyframe before
// them, no other frame becomes a keyframe, and the tween is marked working
// (the drag breaks it for a moment).
TEST_F(FrameClipboard, AKeyframeDraggedAlongItsRowRetimesItsTweenAndMakesNoOtherKeyframe)
{
    const struct
    {
        const char* pattern;
        int from, to;
        // Each keyframe, "t" after a working tween's start, "b" after a
        // broken one's.
        const char* keyframes;
        // The frame the box reaches its end at, and stays at after.
        int end;
    } drags[] = {
        {"K.........__________", 10, 8, "1t 8", 8},         {"K.........__________", 10, 12, "1t 12", 12},
        {"K.........__________", 10, 25, "1t 25", 25},      {"K.........__________", 1, 3, "1 3t 10", 10},
        {"K.........", 10, 14, "1t 14", 14},                {"K.........__________", 10, 5, "1t 5", 5},
        {"K.........____K.....", 10, 12, "1t 12 15", 12},
    };
    const auto marks = [](const CLayerModel& layer) {
        std::string text;
        for (const CFrameModel* f = layer.GetFrames().GetHead(); f; f = f->GetNext())
            if (f->IsKeyFrame())
                text += (text.empty() ? "" : " ") + std::to_string(f->m_number) +
                        (f->m_tweenState == 2 ? "t" : f->m_tweenState == 1 ? "b" : "");
        return text;
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(std::string(drag.pattern) + " " + std::to_string(drag.from) + " to " + std::to_string(drag.to));
        Reset(drag.pattern, "K");
        // Keyframe 10 holds the box of keyframe 1 moved 300 pixels right.
        CFrameModel* end = m_source->MakeKeyFrameAt(10);
        end->CopyElementsFrom(m_source->GetFrame(1)->GetElements(), true);
        end->GetElements().GetHead()->m_translateX += 300;
        end->m_dirty = true;
        m_source->CreateMotionTween(1);
        const double startX = m_source->GetFrame(1)->GetElements().GetHead()->m_translateX;
        ASSERT_TRUE(MoveFrames(m_layout, {{drag.from, drag.from, RowOf(m_source)}}, 0, drag.to - drag.from));
        EXPECT_EQ(marks(*m_source), drag.keyframes);
        double last = -1e9;
        for (int n = drag.to == 3 ? 3 : 1; n <= std::min(m_source->GetFrameCount(), 20); ++n) {
            const CFrameModel* f = m_source->GetFrame(n);
            if (n > drag.end && f->IsKeyFrame())
                break;
            const CElementInst* box = f->GetElements().GetHead();
            ASSERT_NE(box, nullptr) << "frame " << n;
            EXPECT_GE(box->m_translateX, last) << "frame " << n << " steps back";
            if (n >= drag.end) {
                EXPECT_DOUBLE_EQ(box->m_translateX, startX + 300) << "frame " << n;
            }
            last = box->m_translateX;
        }
        if (drag.to == 3) {
            EXPECT_TRUE(m_source->GetFrame(1)->IsKeyFrame() && !m_source->GetFrame(1)->HasContent() &&
                        !m_source->GetFrame(2)->HasContent())
                << "frame 1 is left an empty keyframe, and frame 2 empty";
        }
    }
}

// A keyframe written over frames that exist arrives whole: script with its
// kept bytes, tween settings, label and sound. What moved or was cut leaves
// none of it behind (no tween either), the frames it showed show the
// keyframe before them, and a scene holds a label once.
TEST_F(FrameClipboard, AKeyframeWrittenOverFramesThatExistArrivesWhole)
{
    struct Road
    {
        const char* name;
        // The keyframe of the source's "K........K....." that holds it all.
        int keyframe;
        std::function<bool()> run;
        CLayerModel* layer;
        int frame;
        bool labelArrives;
        // Keyframes of the scene that hold the script and the sound after.
        int holders;
        const char* source;
        const char* target;
    };
    const auto move = [this](int frame, int rows, int frames) {
        return MoveFrames(m_layout, {{frame, frame, RowOf(m_source)}}, rows, frames);
    };
    const Road roads[] = {
        {"dragged 5 frames left", 10, [&] { return move(10, 0, -5); }, m_source, 5, true, 1, "K...K..........",
         "K.............."},
        {"dragged onto the other layer", 10, [&] { return move(10, RowOf(m_target) - RowOf(m_source), 0); },
         m_target, 10, true, 1, "K.........K....", "K........KK...."},
        {"frame 1 dragged 2 frames right", 1, [&] { return move(1, 0, 2); }, m_source, 3, true, 1,
         "E_K......K.....", "K.............."},
        {"cut with the frames around it, pasted over another layer", 10,
         [this] { return CutFrames(m_layout, {{9, 11, RowOf(m_source)}}) && Paste(m_target, 3, 5); }, m_target, 4,
         true, 1, "K.......E__K...", "K.KKKK........."},
        {"copied, pasted over another layer", 10, [this] { return Copy(m_source, 10, 10) && Paste(m_target, 5, 5); },
         m_target, 5, false, 2, "K........K.....", "K...KK........."},
        {"copied, pasted over itself", 10, [this] { return Copy(m_source, 10, 10) && Paste(m_source, 10, 10); },
         m_source, 10, true, 1, "K........K.....", "K.............."},
    };
    auto sound = std::make_unique<CSoundItem>();
    sound->m_name = "beat";
    const int soundId = GetCurrentMovie()->AddSound(std::move(sound));
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        for (CLayerModel* layer : {m_source, m_target}) {
            layer->GetFrames().DeleteAll();
            layer->AppendFrame(true);
        }
        BuildLayer(*m_source, "K........K.....");
        BuildLayer(*m_target, "K..............");
        GiveShapes(*m_source);
        GiveShapes(*m_target);
        CFrameModel& key = *m_source->GetFrame(road.keyframe);
        key.m_actions = "play();";
        key.m_keptActions = {"play();", {0x06, 0x00}};
        key.m_tweenState = 2;
        key.m_moveEase = 40;
        key.m_rotations = 3;
        key.m_scaleMode = 0;
        key.m_label = "Loop";
        key.m_sound.m_soundId = soundId;
        key.m_dirty = true;
        m_source->UpdateTweens();

        ASSERT_TRUE(road.run());
        EXPECT_EQ(Pattern(*m_source), road.source);
        EXPECT_EQ(Pattern(*m_target), road.target);
        const CFrameModel* arrived = road.layer->GetFrame(road.frame);
        ASSERT_NE(arrived, nullptr);
        EXPECT_TRUE(arrived->HasContent());
        EXPECT_EQ(arrived->m_actions, "play();");
        EXPECT_NE(arrived->m_keptActions.For(arrived->m_actions), nullptr) << "the kept action bytes";
        EXPECT_TRUE(arrived->IsTweened());
        EXPECT_EQ(arrived->m_moveEase, 40);
        EXPECT_EQ(arrived->m_rotations, 3);
        EXPECT_EQ(arrived->m_scaleMode, 0);
        EXPECT_EQ(arrived->m_label, road.labelArrives ? "Loop" : "");
        EXPECT_EQ(arrived->m_sound.m_soundId, soundId);
        int scripts = 0, sounds = 0, labels = 0, emptyTweens = 0;
        for (const CLayerModel* layer : {m_source, m_target})
            for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
                scripts += f->IsKeyFrame() && f->m_actions == "play();";
                sounds += f->m_sound.m_soundId == soundId;
                labels += f->m_label == "Loop";
                emptyTweens += f->IsKeyFrame() && !f->HasContent() && f->IsTweened();
            }
        EXPECT_EQ(scripts, road.holders);
        EXPECT_EQ(sounds, road.holders);
        EXPECT_EQ(labels, 1);
        EXPECT_EQ(emptyTweens, 0) << "a keyframe emptied by the command keeps no tween";
    }
}

// A keyframe's shape pasted on a plain frame that showed the keyframe: the
// frame after shows the same still and stays plain, whatever the shape's
// fill and line. The stage drew the keyframe after its plain frames took
// their copies, and some rows' movies hold a style that a looser match
// would take for the shape's. Recoloured once pasted, the shape shows
// other colours than the clip's: pasted again, the frame after keeps them
// in a keyframe of its own.
TEST_F(FrameClipboard, APastedShapeShowsWhatItsKeyframeShowedWhateverItsFillAndLine)
{
    CMovieModel& movie = *GetCurrentMovie();
    CFillStyleTable& fills = movie.GetFillStyles();
    CLineStyleTable& lines = movie.GetLineStyles();
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(200, 10, 10));
    const int bitmap = movie.AddBitmap(CreateBitmapItemFromImage(picture));
    picture.fill(qRgb(10, 10, 200));
    const int otherBitmap = movie.AddBitmap(CreateBitmapItemFromImage(picture));
    const int ratios[] = {0, 255};
    const COLORREF colors[] = {0x64FFFFFF, 0x640000FF};
    const COLORREF lineColor = RGB(0, 0, 128);
    // The current fill and line the shape is drawn with.
    const auto styles = [&](int fillType, int bitmapId, float width) {
        return [&, fillType, bitmapId, width] {
            GetWorkspace().SetCurrentFill(fillType, RGB(200, 0, 0), 100, 2, ratios, colors, bitmapId, false);
            GetWorkspace().SetCurrentLine(width > 0, width, lineColor, 100, false);
        };
    };
    // The shape's fill made another style, changed.
    const auto otherFill = [&](std::function<void(CFillStyle&)> change) {
        return [&fills, change](CShapeModel& shape) {
            std::unique_ptr<CFillStyle> style = fills.Find(shape.m_fillStyleId)->Clone();
            change(*style);
            shape.m_fillStyleId = fills.Add(std::move(style));
        };
    };
    const auto recolourSolid = otherFill([](CFillStyle& style) { style.m_color ^= 0xFF00FF; });
    const auto recolourGradient = otherFill([](CFillStyle& style) {
        const CGradientStop stops[] = {{0, 0x6400FF00}, {255, 0x64000000}};
        style.m_gradient.SetStops(2, stops);
    });
    const auto recolourBitmap =
        otherFill([&](CFillStyle& style) { style.m_bitmapId = style.m_bitmapId < 0 ? -otherBitmap : otherBitmap; });
    const auto recolourLine = [&lines](CShapeModel& shape) {
        shape.m_lineStyleId = lines.Add(lines.Find(shape.m_lineStyleId)->m_width, 0x00FF00, 100);
    };
    const struct
    {
        const char* name;
        std::function<void()> styles;
        // Before the copy: a look-alike of one of the shape's styles.
        std::function<void(CShapeModel&)> lookAlike;
        std::function<void(CShapeModel&)> recolour;
    } rows[] = {
        {"a solid fill and a line of 1 pixel", styles(CFillStyle::Solid, 0, 1.0f), nullptr, recolourSolid},
        {"a linear gradient without a line", styles(CFillStyle::LinearGradient, 0, 0.0f), nullptr, recolourGradient},
        {"a radial gradient and a hairline", styles(CFillStyle::RadialGradient, 0, CLineStyle::HairlineWidth),
         nullptr, recolourGradient},
        {"a fitted bitmap and a line of 2.5 pixels", styles(CFillStyle::Bitmap, bitmap, 2.5f), nullptr,
         recolourBitmap},
        {"a tiled bitmap and a line of 10 pixels", styles(CFillStyle::Bitmap, -bitmap, 10.0f), nullptr,
         recolourBitmap},
        {"a line of 4 pixels without a fill", styles(CFillStyle::None, 0, 4.0f), nullptr, recolourLine},
        {"a radial gradient with a spread that an older one of its stops lacks",
         styles(CFillStyle::RadialGradient, 0, 1.0f),
         otherFill([](CFillStyle& style) { style.m_gradient.m_mode1 = 1; }), recolourGradient},
        {"a line of 2.1 pixels beside a newer one of 2",
         styles(CFillStyle::Solid, 0, 2.1f), [&](CShapeModel&) { lines.Add(2.0f, lineColor, 100); }, recolourLine},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Reset("E...", "K");
        SetCurrentLayer(m_source->m_id);
        SetCurrentFrame(1);
        row.styles();
        const CElementInst* drawn = AddRectangleElement(10, 10, 70, 50, DrawShapesPlain);
        ASSERT_NE(drawn, nullptr);
        CShapeModel* shape = movie.FindShape(drawn->GetFirstRef()->m_id);
        if (row.lookAlike)
            row.lookAlike(*shape);
        ASSERT_EQ(Pattern(*m_source), "K...");
        GoToFrame(1);
        ASSERT_TRUE(Copy(m_source, 1, 1));
        ASSERT_TRUE(Paste(m_source, 2, 2));
        const std::string pasted = Pattern(*m_source);
        EXPECT_EQ(pasted, "KK..") << "frame 3 shows what it showed";
        if (pasted != "KK..")
            continue;
        const int copyId = m_source->GetFrame(3)->GetElements().GetHead()->GetFirstRef()->m_id;
        ASSERT_NE(copyId, shape->m_id) << "a pasted shape is a copy";
        row.recolour(*movie.FindShape(copyId));
        ASSERT_TRUE(Paste(m_source, 2, 2));
        EXPECT_EQ(Pattern(*m_source), "KKK.");
        EXPECT_EQ(m_source->GetFrame(3)->GetElements().GetHead()->GetFirstRef()->m_id, copyId)
            << "frame 3 keeps the recoloured shape";
    }
}

// A frame that becomes a keyframe starts without a script: the one it held
// as an in-between frame was its keyframe's copy, and in a keyframe of its
// own it would run a second time. A keyframe copied with its frames keeps
// its own; a keyframe that leaves hands its script to the frames it showed.
TEST_F(FrameClipboard, AFrameThatBecomesAKeyframeBringsNoCopyOfItsKeyframesScript)
{
    struct Road
    {
        const char* name;
        std::function<void()> run;
        const char* source;
        const char* target;
        // Keyframes that hold the script after the road.
        int holders;
    };
    const auto row = [this](const CLayerModel* layer) { return RowOf(layer); };
    const Road roads[] = {
        {"frames 4-6 copied, pasted over another layer's",
         [&] { ASSERT_TRUE(Copy(m_source, 4, 6) && Paste(m_target, 4, 6)); }, "K.........", "K..K..K...", 1},
        {"the same pasted past the other layer's end",
         [&] { ASSERT_TRUE(Copy(m_source, 4, 6) && Paste(m_target, 14, 16)); }, "K.........", "K............K..",
         1},
        {"frames 4-6 dragged onto another layer",
         [&] { ASSERT_TRUE(MoveFrames(m_layout, {{4, 6, row(m_source)}}, row(m_target) - row(m_source), 0)); },
         "K.........", "K..K..K...", 1},
        {"cut, which leaves the frame after the cut a keyframe",
         [&] { ASSERT_TRUE(CutFrames(m_layout, {{4, 6, row(m_source)}})); }, "K..E__K...", "K.........", 1},
        {"insert keyframe past the layer's end", [this] { m_source->InsertKeyFrame(20, 0); },
         "K..................K", "K.........", 1},
        {"insert keyframe on an in-between frame", [this] { m_source->InsertKeyFrame(5, 0); }, "K...K.....",
         "K.........", 1},
        {"convert to keyframe", [this] { m_source->ConvertToKeyFrame(5); }, "K...K.....", "K.........", 1},
        {"insert blank keyframe", [this] { m_source->InsertBlankKeyFrame(5, 0); }, "K...E_____", "K.........", 1},
        {"an element edited on an in-between frame",
         [this] {
             SetCurrentLayer(m_source->m_id);
             SetCurrentFrame(5);
             ASSERT_NE(EnsureKeyFrameAtPlayhead(m_source->m_id), nullptr);
         },
         "K...K.....", "K.........", 1},
        {"frame 1 removed: the script stays with the frames it showed", [this] { m_source->RemoveFrame(1); },
         "K........", "K.........", 1},
        {"the keyframe copied with its frames", [&] { ASSERT_TRUE(Copy(m_source, 1, 3) && Paste(m_target, 4, 6)); },
         "K.........", "K..K..K...", 2},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        GetWorkspace().ClearFramesClip();
        for (CLayerModel* layer : {m_source, m_target}) {
            layer->GetFrames().DeleteAll();
            layer->AppendFrame(true);
            BuildLayer(*layer, "K.........");
        }
        CFrameModel& key = *m_source->GetFrame(1);
        key.m_actions = "stop();";
        key.m_keptActions = {"stop();", {0x07, 0x00}};
        key.m_dirty = true;
        m_source->UpdateTweens();
        ASSERT_EQ(m_source->GetFrame(5)->m_actions, "stop();") << "the span's frames hold the keyframe's copy";

        road.run();
        EXPECT_EQ(Pattern(*m_source), road.source);
        EXPECT_EQ(Pattern(*m_target), road.target);
        int holders = 0;
        for (const CLayerModel* layer : {m_source, m_target})
            for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
                if (!f->IsKeyFrame())
                    continue;
                if (f->m_actions == "stop();") {
                    ++holders;
                    EXPECT_NE(f->m_keptActions.For(f->m_actions), nullptr) << "frame " << f->m_number;
                } else {
                    EXPECT_EQ(f->m_actions, "") << "frame " << f->m_number;
                    EXPECT_EQ(f->m_keptActions, CKeptActions{}) << "frame " << f->m_number;
                }
            }
        EXPECT_EQ(holders, road.holders);
    }
}

// Clear Keyframe leaves frame 5's label "menu" and its sound on the plain
// frame it becomes, and keyframe 8 takes the label. Whatever road makes a
// frame that holds them a keyframe again, the label stays keyframe 8's alone
// and the sound is gone.
TEST_F(FrameClipboard, AFrameMadeAKeyframeAfterClearKeyframeBringsNoLabelOrSoundBack)
{
    struct Road
    {
        const char* name;
        std::function<void()> run;
        // The record the road made a keyframe.
        CLayerModel* layer;
        int frame;
    };
    const auto row = [this](const CLayerModel* layer) { return RowOf(layer); };
    const Road roads[] = {
        {"insert keyframe", [this] { m_source->InsertKeyFrame(5, 0); }, m_source, 5},
        {"insert keyframe over a range", [this] { m_source->InsertKeyFrame(5, 1); }, m_source, 5},
        {"convert to keyframe", [this] { m_source->ConvertToKeyFrame(5); }, m_source, 5},
        {"convert to blank keyframe", [this] { m_source->ConvertToBlankKeyFrame(5); }, m_source, 5},
        {"insert blank keyframe", [this] { m_source->InsertBlankKeyFrame(5, 0); }, m_source, 5},
        {"an element edited there",
         [this] {
             SetCurrentLayer(m_source->m_id);
             SetCurrentFrame(5);
             ASSERT_NE(EnsureKeyFrameAtPlayhead(m_source->m_id), nullptr);
         },
         m_source, 5},
        {"an element edit that names the frame", [this] { MakeKeyFrameAt(m_source->m_id, 5); }, m_source, 5},
        {"frames pasted onto it", [this] { ASSERT_TRUE(Copy(m_target, 2, 3) && Paste(m_source, 5, 6)); }, m_source,
         5},
        {"a cut that leaves it a keyframe", [this] { ASSERT_TRUE(CutFrames(m_layout, {{2, 4, RowOf(m_source)}})); },
         m_source, 5},
        {"the cleared frame pasted onto another layer",
         [this] { ASSERT_TRUE(Copy(m_source, 5, 5) && Paste(m_target, 5, 5)); }, m_target, 5},
        {"the cleared frame dragged onto another layer",
         [&] { ASSERT_TRUE(MoveFrames(m_layout, {{5, 5, row(m_source)}}, row(m_target) - row(m_source), 0)); },
         m_target, 5},
    };
    auto sound = std::make_unique<CSoundItem>();
    sound->m_name = "beat";
    const int soundId = GetCurrentMovie()->AddSound(std::move(sound));
    const CTimelineModel& timeline = *GetCurrentTimeline();
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Reset("K...K..K..", "K.........");
        CFrameModel& cleared = *m_source->GetFrame(5);
        cleared.m_label = "menu";
        cleared.m_sound.Set(soundId, CFrameSound::Event, 1, CFrameSound::NoEffect);
        m_source->ClearKeyFrame(5);
        ASSERT_FALSE(cleared.IsKeyFrame());
        ASSERT_EQ(cleared.m_label, "menu") << "the record keeps the bytes";
        m_source->GetFrame(8)->m_label = "menu";
        ASSERT_EQ(timeline.FindFrameByLabel("menu"), 8);

        road.run();
        ASSERT_TRUE(road.layer->GetFrame(road.frame)->IsKeyFrame());
        std::vector<std::string> labels;
        int sounds = 0;
        for (const CLayerModel* layer : {m_source, m_target})
            for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
                if (!f->GetLabel().IsEmpty())
                    labels.push_back(layer->m_name.Str() + std::string(":") + std::to_string(f->m_number) + " " +
                                     f->GetLabel().Str());
                sounds += !f->GetSound().IsEmpty();
            }
        EXPECT_EQ(labels, std::vector<std::string>{m_source->m_name.Str() + std::string(":8 menu")});
        EXPECT_EQ(sounds, 0);
        EXPECT_EQ(timeline.FindFrameByLabel("menu"), 8);
    }
}

// A label names one frame of its timeline, and a plain frame names none: a
// pasted frame labelled "menu" keeps its label when the only other "menu"
// was left on a frame by Clear Keyframe, and loses it beside a keyframe's;
// the frame that Clear Keyframe left, copied, brings no label.
TEST_F(FrameClipboard, APastedLabelIsRefusedOnlyForAKeyframesLabel)
{
    const struct
    {
        const char* name;
        bool clearBeforeCopy, clearAfterCopy;
        const char* pastedLabel;
        int menuFrame; // FindFrameByLabel("menu") after the paste
    } cases[] = {
        {"the other label on a keyframe", false, false, "", 5},
        {"the other label cleared", false, true, "menu", 3},
        {"the cleared frame copied", true, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset("K...K.....", "K.........");
        m_source->GetFrame(5)->m_label = "menu";
        if (c.clearBeforeCopy)
            m_source->ClearKeyFrame(5);
        ASSERT_TRUE(Copy(m_source, 5, 5));
        if (c.clearAfterCopy)
            m_source->ClearKeyFrame(5);
        ASSERT_TRUE(Paste(m_target, 3, 3));
        const CFrameModel* pasted = m_target->GetFrame(3);
        ASSERT_TRUE(pasted->IsKeyFrame());
        EXPECT_EQ(pasted->GetLabel().Str(), c.pastedLabel);
        EXPECT_EQ(GetCurrentTimeline()->FindFrameByLabel("menu"), c.menuFrame);
    }
}

// Every frame command and drop is done in full, or refused with nothing
// changed; what changed the movie is one undo step. The rows: a folder,
// layer A "K...K..K.." with a tween from frame 1 to 5, and layer B
// "K....K....", the last row; each keyframe has a script, a label and an
// element of its own. After each road every one of them stands in exactly
// one keyframe, unless the road copied it (a pasted label comes without the
// label that another frame holds), cut it, pasted over it, or left it shown
// by the frame after the frames it was given, which shows what it showed;
// one Undo gives the layers back byte for byte.
TEST_F(FrameClipboard, EveryFrameRoadLandsWholeOrChangesNothingAndIsOneUndoStep)
{
    CTimelineModel* scene = GetCurrentTimeline();
    scene->InsertLayer("", 1, true);
    constexpr int F = 1, A = 2, B = 3;
    const auto row = [this](int r) {
        m_layout.Rebuild(GetCurrentTimeline());
        return FindLayer(m_layout.GetRowLayerId(r));
    };
    ASSERT_NE(row(B), nullptr);
    ASSERT_EQ(m_layout.GetRows().size(), 3u);
    row(F)->m_type = CLayerModel::Folder;

    struct Key
    {
        int row, frame;
        double x;
        std::string Tag() const { return (row == A ? "A" : "B") + std::to_string(frame); }
    };
    const Key keys[] = {{A, 1, 1000}, {A, 5, 1400}, {A, 8, 1700}, {B, 1, 2000}, {B, 6, 2500}};
    const auto build = [&] {
        for (int r : {A, B}) {
            row(r)->GetFrames().DeleteAll();
            row(r)->AppendFrame(true);
        }
        BuildLayer(*row(A), "K...K..K..");
        BuildLayer(*row(B), "K....K....");
        // The tween pairs frame 5's copy of frame 1's element with it.
        row(A)->GetFrame(5)->CopyElementsFrom(row(A)->GetFrame(1)->GetElements(), true);
        for (const Key& key : keys) {
            CFrameModel* f = row(key.row)->GetFrame(key.frame);
            f->m_actions = (key.Tag() + "();").c_str();
            f->m_label = key.Tag().c_str();
            f->GetElements().GetHead()->m_translateX = key.x;
            f->m_dirty = true;
        }
        row(B)->UpdateTweens();
        row(A)->CreateMotionTween(1);
    };
    // Per tag: keyframes holding its script, its label, its element.
    using Census = std::map<std::string, std::array<int, 3>>;
    const auto census = [&] {
        Census counts;
        for (const Key& key : keys)
            counts[key.Tag()] = {0, 0, 0};
        for (int r : {A, B})
            for (const CFrameModel* f = row(r)->GetFrames().GetHead(); f; f = f->GetNext()) {
                if (!f->IsKeyFrame())
                    continue;
                if (!f->m_actions.IsEmpty())
                    ++counts[f->m_actions.Str().substr(0, f->m_actions.Str().find('('))][0];
                if (!f->m_label.IsEmpty())
                    ++counts[f->m_label.Str()][1];
                for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                    for (const Key& key : keys)
                        counts[key.Tag()][2] += e->m_translateX == key.x;
            }
        return counts;
    };
    const auto layerBytes = [&] {
        std::vector<Bytes> bytes;
        for (CLayerModel* l = GetCurrentTimeline()->GetLayers().GetHead(); l; l = l->GetNext())
            bytes.push_back(StoreBytes(*l, ProjectDataVersion));
        return bytes;
    };
    const auto select = [this](int firstRow, int lastRow, int first, int last) {
        m_layout.ClearFrameSelection();
        m_layout.AddFrameRange(0, firstRow, lastRow, first, last);
    };
    // As the grid drops: a step only when the frames moved.
    const auto move = [this](std::vector<CFrameBlock> blocks, int rows, int frames) {
        CEditScope scope(UNDO_CAPTION_MOVE_FRAMES);
        if (MoveFrames(m_layout, blocks, rows, frames))
            scope.Changed();
    };
    const auto cut = [&](int firstRow, int lastRow, int first, int last) {
        select(firstRow, lastRow, first, last);
        CutSelectedFrames(&m_layout);
    };
    const auto copy = [&](int firstRow, int lastRow, int first, int last) {
        select(firstRow, lastRow, first, last);
        CopySelectedFrames(&m_layout);
    };
    const auto paste = [&](int firstRow, int lastRow, int first, int last) {
        select(firstRow, lastRow, first, last);
        PasteOverSelectedFrames(&m_layout);
    };

    struct Road
    {
        const char* name;
        std::function<void()> prepare, run;
        bool refused;
        const char* a;
        const char* b;
        // Tags that do not stand once: "A5:2/1/2" (scripts, labels, elements).
        const char* counts;
    };
    const std::function<void()> none = [] {};
    const Road roads[] = {
        {"moved within a row", none, [&] { move({{5, 6, A}}, 0, 1); }, false, "K....K.K..", "K....K....", ""},
        {"moved to the row below", none, [&] { move({{5, 5, A}}, 1, 0); }, false, "K....K.K..", "K...KK....",
         "A5:1/1/2"},
        {"moved with the folder row above, 5 frames left", none, [&] { move({{8, 9, F}, {8, 9, A}}, 0, -5); },
         false, "K.K.K.....", "K....K....", ""},
        {"moved past the layer's end", none, [&] { move({{8, 9, A}}, 0, 10); }, false, "K...K............K.",
         "K....K....", ""},
        {"moved into a tweened span on the row above", none, [&] { move({{6, 6, B}}, -1, -3); }, false,
         "K.KKK..K..", "K.....K...", "B6:1/1/2"},
        {"frame 1 moved into its own span", none, [&] { move({{1, 2, A}}, 0, 1); }, false, "EKK.K..K..",
         "K....K....", ""},
        {"two rows moved below the last row", none, [&] { move({{5, 6, A}, {5, 6, B}}, 1, 0); }, true,
         "K...K..K..", "K....K....", ""},
        {"the folder row moved onto a layer's", none, [&] { move({{2, 3, F}, {2, 3, A}}, 1, 0); }, true,
         "K...K..K..", "K....K....", ""},
        {"cut, the frame after it showing what was cut", none, [&] { cut(A, A, 5, 6); }, false, "K...E_KK..",
         "K....K....", "A5:0/0/1"},
        {"cut inside a tweened span", none, [&] { cut(A, A, 2, 3); }, false, "KE_KK..K..", "K....K....", ""},
        {"cut, pasted on the row below", [&] { cut(A, A, 5, 6); }, [&] { paste(B, B, 2, 3); }, false, "K...E_KK..",
         "KK.K.K....", "A5:1/1/2 B1:1/1/2"},
        {"copied, pasted over a keyframe", [&] { copy(A, A, 5, 6); }, [&] { paste(B, B, 6, 7); }, false,
         "K...K..K..", "K....K.K..", "A5:2/1/2 B6:0/0/1"},
        {"copied, pasted past the end", [&] { copy(B, B, 6, 7); }, [&] { paste(A, A, 13, 14); }, false,
         "K...K..K....K.", "K....K....", "B6:2/1/2"},
        {"copied with the folder row, pasted over both", [&] { copy(F, A, 8, 8); }, [&] { paste(F, A, 3, 3); },
         false, "K.KKK..K..", "K....K....", "A8:2/1/2"},
        {"copied, pasted over a longer tweened range", [&] { copy(B, B, 6, 6); }, [&] { paste(A, A, 2, 4); },
         false, "KKK..K..", "K....K....", "B6:2/1/2"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        GetWorkspace().ClearFramesClip();
        build();
        road.prepare();
        AddHistory(UNDO_CAPTION_INSERT_LAYER);
        const std::vector<Bytes> before = layerBytes();
        m_journal.clear();

        road.run();
        EXPECT_EQ(Pattern(*row(A)), road.a);
        EXPECT_EQ(Pattern(*row(B)), road.b);
        Census expected;
        for (const Key& key : keys)
            expected[key.Tag()] = {1, 1, 1};
        std::istringstream overrides(road.counts);
        for (std::string entry; overrides >> entry;) {
            std::array<int, 3>& n = expected[entry.substr(0, entry.find(':'))];
            std::sscanf(entry.c_str() + entry.find(':') + 1, "%d/%d/%d", &n[0], &n[1], &n[2]);
        }
        EXPECT_EQ(census(), expected);
        if (road.refused) {
            EXPECT_TRUE(RecordedSteps().empty());
            EXPECT_EQ(layerBytes(), before);
            continue;
        }
        EXPECT_EQ(RecordedSteps().size(), 1u);
        ASSERT_TRUE(m_document->Undo(1));
        EXPECT_EQ(layerBytes(), before);
    }
}

// The grid's frame commands need no timeline view: on the current timeline's
// layout each is one undo step with its caption, and a missing layout or a
// folder's row changes nothing.
TEST_F(FrameClipboard, TheFrameCommandsRunOnTheLayoutWithoutAViewEachOneStep)
{
    struct Case
    {
        const char* name;
        void (*command)(CTimelineLayout*);
        int first, last;
        const char* pattern;
        int caption;
    };
    const Case cases[] = {
        {"insert keyframe", InsertKeyframeAtSelection, 2, 2, "KKK.", UNDO_CAPTION_INSERT_KEYFRAME},
        {"clear keyframe", ClearSelectedKeyframes, 3, 3, "K...", UNDO_CAPTION_CLEAR_KEYFRAME},
        {"remove frames, the frame after them keeps what it shows", RemoveSelectedFrames, 2, 3, "KK",
         UNDO_CAPTION_REMOVE_FRAMES},
        {"cut frames", CutSelectedFrames, 3, 4, "K.E_", UNDO_CAPTION_CUT_FRAMES},
    };
    CTimelineModel* scene = GetCurrentTimeline();
    CTimelineLayout& layout = scene->GetLayout();
    CLayerModel* layer = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer = scene->InsertLayer("", 1, true);
        BuildLayer(*layer, "K.K.");
        layout.Rebuild(scene);
        layout.ClearFrameSelection();
        layout.AddFrameRange(0, RowOf(layer), RowOf(layer), c.first, c.last);
        m_journal.clear();
        c.command(nullptr);
        EXPECT_TRUE(RecordedSteps().empty()) << "no layout, no step";
        c.command(&layout);
        EXPECT_EQ(Pattern(*layer), c.pattern);
        EXPECT_EQ(RecordedSteps(), std::vector<std::string>{"AddHistory" + std::to_string(c.caption)});
    }

    // What the cut took is pasted back over the same frames.
    ASSERT_TRUE(CanPasteFrames());
    m_journal.clear();
    PasteOverSelectedFrames(&layout);
    EXPECT_EQ(Pattern(*layer), "K.K.");
    EXPECT_EQ(RecordedSteps(), std::vector<std::string>{"AddHistory" + std::to_string(UNDO_CAPTION_PASTE_FRAMES)});

    layer->m_type = CLayerModel::Folder;
    m_journal.clear();
    InsertFrameAtSelection(&layout);
    CreateSelectionMotionTweens(&layout);
    EXPECT_TRUE(RecordedSteps().empty()) << "a folder's row takes no frames";
}

} // namespace

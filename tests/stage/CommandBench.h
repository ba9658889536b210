#pragma once

// A movie of five layers, three of them with their own keyframes and an
// eased motion tween, one masked and one following a motion guide, on a
// shown stage over a movie document, with what a command must keep: the
// layers it does not act on, the frames before the playhead and after the
// edited span, the tweens as a fresh rebuild makes them, and an undo, a redo
// and a save that give back the exports before and after it. The command
// table, the command sequences and their fuzz target share it; it reports
// what it finds as text, so that each can say where it was.
//
// The layers, top first:
//   0 a mask over layer 1: a rectangle over the top of the box's way,
//     keyframes 1 and 8, shown to 20;
//   1 a box, keyframes 1 and 10 (moved right), tweened 1 -> 10 with ease
//     -100, shown to 20;
//   2 a group and a text, keyframes 1, 5 and 15 (the group moved right),
//     tweened 5 -> 15 with ease +50, shown to 20;
//   3 a motion guide for layer 4: a curved path, keyframes 1 and 12, shown
//     to 20;
//   4 an oval and an instance of the graphic symbol "Star", keyframes 1
//     and 12 (the instance moved down), tweened 1 -> 12 with ease -50, shown
//     to 20, the instance snapped to the path at both keyframes, so that its
//     in-betweens follow the curve.
// The mask and its masked layer are unlocked, so that the stage picks what
// they show.

#include "CountingViews.h"

#include "platform/MessageBox.h"

#include <QPoint>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawView;
class CElementInst;
class CLayerModel;
class CMovieModel;
class CTimelineModel;
class CUntitledDoc;

using SwfBytes = std::vector<uint8_t>;

// The elements a command acts on, by the layer that holds them.
enum class Target { Box, Group, Text, Oval, Instance, Path, MaskShape };
constexpr int TargetCount = 7;
constexpr int LayerCount = 5;
int LayerOf(Target target);
// The layer made current for a command's other-layer half: the group's, or
// for the group's own the box's.
int OtherLayerThan(int layer);
const char* NameOf(Target target);

// Where on its layer's timeline the element is when the command runs; the
// walked guide frame is the first keyframe of the tween the layer leads or
// has, on the guide the frame whose path the guided tween walks.
enum class Place { Keyframe, PlainFrame, TweenedFrame, WalkedGuideFrame };
const char* NameOf(Place place);
// The frame of that kind on the layer; on the guide and the mask, which
// have no tween, the tweened frame is a plain frame where the layer they
// lead tweens.
int FrameOf(int layer, Place place);

// A tween, by its timeline, its layer and its ends: each end's element by
// the origin its copies carry and by where it stands (a tween cut from it or
// copied from it has one of these ends); and whether it walks its layer's
// guide.
struct WalkedTween
{
    int timelineKind, timelineId, layerId;
    int startOrigin, endOrigin;
    double startX, startY, endX, endY;
    bool walks;
};

// Makes a program folder in the folder whose effect wizard answers without
// a window with a fade of 30 frames, as the environment set here tells it;
// its path, or empty with why in error.
std::string MakeEffectsProgramFolder(const std::string& folder, std::string* error);

// What a command's checks allow beyond its selection's layers.
enum CommandFlags : unsigned {
    // Adds to the current layer (paste, drawing, placing from the Library).
    AddsToCurrent = 1,
    // Acts on the current layer's cell at the playhead, not on the selection
    // (the Insert menu's frame commands).
    OnCurrentCell = 2,
    // Writes the span the element's keyframe owns, frames before the
    // playhead too: Delete and Cut at a plain frame take the element from
    // the keyframe that owns the span; the colour mixer and the Properties
    // pane (its text panel too) write the whole span; Create Motion Tween
    // tweens the span its cell lies in; Convert to Symbol's conversion of
    // the symbol itself writes the keyframe that owns it.
    WritesSpan = 4,
    // Changes the view state only (Copy, Select All): no step, no change.
    ChangesNothing = 8,
    // Acts on the current layer as a whole (the layer list's commands):
    // every frame of it may change, and the other layers, matched by id,
    // keep what they show.
    OnWholeLayer = 16,
    // Changes what the guided layers below a guided current layer follow:
    // Guide makes them follow it from then on, walking none of the old
    // guide's paths; Guided releases them with it.
    LeadsLayersBelow = 32,
    // Moves, reshapes or removes a guide's path or the guide's frames: a
    // tween that walked it may walk straight from then on.
    MovesGuidePath = 64,
    // Moves a guided tween's snapped end off the path.
    MovesSnappedEnd = 128,
    // Takes a guided layer off its guide, or makes a copy of it that
    // follows no path (Paste Layer).
    TakesOffGuide = 256,
    // Also runs at the guide frame that the guided tween walks.
    AtWalkedGuideFrame = 512,
    // May make the frame after the playhead a keyframe: Insert Keyframe and
    // Insert Blank Keyframe at a keyframe make it one, and Cut Frames makes
    // it one holding what it showed.
    MakesKeyframeAfter = 1024,
    // Opens the element at the playhead by a double-click, edits inside it
    // and goes back to the scene: three undo steps, which Undo and Redo
    // take together.
    EditsInsideGroup = 2048,
};
// The flags that let a command stop a guided tween walking its path.
constexpr unsigned StopsWalking = MovesGuidePath | MovesSnappedEnd | TakesOffGuide;

class CommandBench
{
public:
    // The movie built in a new document on a stage of its own; the folder
    // takes the exports and the saved projects. effectsFolder, when not
    // empty, is a program folder whose effect wizard answers without a
    // window.
    CommandBench(const std::string& folder, const std::string& effectsFolder);
    ~CommandBench();
    CommandBench(const CommandBench&) = delete;
    CommandBench& operator=(const CommandBench&) = delete;

    // Why the movie could not be built; empty when it was.
    const std::string& BuildError() const { return m_buildError; }
    bool HasEffects() const { return !m_effectsFolder.empty(); }
    // Back to the movie as built, its project opened again (no undo steps,
    // the playhead at 1, the first layer current, nothing selected).
    std::string Reset();

    CDrawView& View() const { return *m_view; }
    CUntitledDoc& Document() const { return *m_document; }
    static CTimelineModel* Scene();
    static CLayerModel* Layer(int index);
    // The target's element at the frame; null when the frame shows none.
    static CElementInst* ElementAt(Target target, int frame);
    // The symbol in the library.
    int SymbolId() const { return m_symbolId; }

    // The stage's items rebuilt for the current frame.
    void Rebuild();
    void UseTool(int type, int subKind = 0);
    void Mouse(int type, QPoint p, int button = 1, bool shift = false);
    void Click(QPoint p, bool shift = false);
    void DoubleClick(QPoint p);
    void Drag(QPoint from, QPoint to);
    void RightClick(QPoint p);
    // A point of the element's outline box, as fractions of its width and
    // height, in client pixels; and its handle i (corners from the top
    // left, clockwise).
    QPoint OnBox(const CElementInst& element, double fx, double fy);
    QPoint Handle(const CElementInst& element, int i);
    // A point where the stage finds the element; null point when none.
    QPoint OnElement(const CElementInst& element);
    // The playhead moved, the selection cleared.
    void GoTo(int frame);
    // The target's element at the playhead picked by a click with the arrow
    // tool; empty when it was.
    std::string Pick(Target target);
    // The target's element at the playhead added to the selection by a
    // Shift-click.
    std::string AddToPick(Target target);
    // As a click on the layer's cell at the playhead leaves it.
    static void MakeCurrent(int layer);
    static int CurrentLayer();
    // The undo steps recorded since the bench was made.
    size_t Steps() const { return m_steps; }
    // The layer current when the last of them was recorded (-1 for none).
    int StepLayer() const { return m_stepLayer; }
    std::vector<std::string> BoxTexts() const;
    void ClearBoxes() { m_boxes.Clear(); }

    // The movie exported as an SWF file, read back; empty with the reason
    // in error.
    SwfBytes Export(CMovieModel* movie, std::string* error) const;
    // The bench's scene exported alone with the layer alone: every other
    // layer left out as a guide is, every other scene left out.
    SwfBytes ExportLayerAlone(int layer, std::string* error) const;
    // The same with the layers given alone.
    SwfBytes ExportLayersAlone(const std::vector<int>& layers, std::string* error) const;
    // The movie saved and opened again, then exported.
    SwfBytes ExportReopened(std::string* error);

    // Per layer of the scene, what it shows frame by frame: keyframes,
    // tweens, each element's kind, refs, matrix and colour, and the shapes
    // and groups it shows.
    static std::vector<std::string> LayerDigests();
    // Every layer's stored in-between frames, in every scene and symbol,
    // against a fresh rebuild of its tweens; empty when they agree, else the
    // first difference.
    static std::string CheckTweens();
    // Every layer's tween marks, in every scene and symbol, as stored (and
    // saved) and as the frame grid draws them: a tween's frames say working
    // where a fresh rebuild's end keyframe holds a partner its in-betweens
    // move to, and broken where it holds none; a span that is not tweened
    // carries no mark. Empty, or the first frame whose mark says otherwise.
    static std::string CheckTweenStates();
    // The tweens, in every scene and symbol, whose ends stand apart, each
    // with whether it walks its path: both ends attached to the layer's
    // guide, and each in-between's transformation point within a pixel and a
    // half of a path the guide shows at that frame (past the guide's end, at
    // the start's guide frame).
    static std::vector<WalkedTween> WalkedTweens();
    // Every tween that starts or ends as one of those that walked did (the
    // same tween, a part of it cut by a keyframe, or a copy; on its own
    // layer, where one started or ended so there) walks its path,
    // unless its ends stand at one point, it is one that did not walk (a
    // copy released from its guide before), or leftGuidePassed and its layer
    // follows no guide or another than the one its start names (a layer
    // walks only the guide it follows now; a start that names none was let
    // go of, and walks); empty, or the first that does not, with why.
    static std::string CheckWalking(const std::vector<WalkedTween>& walked, bool leftGuidePassed);
    // The movie's export clips each masked layer as the stage masks it, in
    // every scene: one clipping object per mask frame covering exactly its
    // masked layers, one of no outline where the mask shows nothing or has
    // ended; empty, or the first frame that does not.
    std::string CheckMaskClips() const;
    // Every guided layer, in every scene and symbol, names a guide of its
    // timeline, and every masked layer a mask; empty, or the first that
    // does not.
    static std::string CheckLayerLinks();
    // What frames 1 to last of two exports show; empty when they agree.
    static std::string CompareShown(const SwfBytes& before, const SwfBytes& after, int last);
    // Two exports byte for byte; empty when they agree, else the first
    // tag that differs.
    static std::string CompareBytes(const SwfBytes& before, const SwfBytes& after);
    // The last frame before the playhead that no change of the layer at the
    // frame may reach: the frame before it, or the start of the tween that
    // the frame lies in or ends (or that a keyframe made there would end).
    static int UntouchedUpTo(int layer, int frame);

private:
    std::string Build();
    std::string BuildMask();
    std::string BuildGuide();

    std::string m_folder, m_effectsFolder, m_buildError;
    Journal m_journal;
    FakeTimeline m_timeline{m_journal};
    FakeLayers m_layers{m_journal};
    std::unique_ptr<CUntitledDoc> m_document;
    std::unique_ptr<CDrawView> m_view;
    CMessageBoxCapture m_boxes;
    size_t m_steps = 0;
    int m_stepLayer = -1;
    int m_symbolId = 0;
    std::string m_project;
};

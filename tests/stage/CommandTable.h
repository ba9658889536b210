#pragma once

// Every command that changes elements or frames, each a named row with the
// element it acts on and how the user gives it, run on the five-layer
// movie of CommandBench with the checks each must pass; and sequences of
// them with undo, redo, frame commands, playhead and layer changes and
// groups opened and left, read from bytes, ending with Undo back to the
// start and Redo to the end.

#include "CommandBench.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Frames from to to of a layer that a frame-grid row on blocks holds to
// what frames of a layer showed before it, from asFrom on, each layer
// exported alone: the frames outside the blocks it writes, shifted by what
// it inserts or removes, and pasted frames as the copied ones.
struct ShownAs
{
    int layer, from, to;
    int asLayer, asFrom;
};

// A frame of a layer, as the movie is built.
struct KeyAt
{
    int layer, frame;
};

// A frame-grid row on blocks of one or more layers: the frame the playhead
// stands at, the first it writes (0 for a row on the cell at the playhead);
// the layers it writes beyond the current one; the frames it must keep or
// show as others; and the keyframes it makes, held on the movie as built
// only.
struct FrameBlocks
{
    int playhead = 0;
    std::vector<int> layers = {};
    std::vector<ShownAs> shown = {};
    std::vector<KeyAt> keyframes = {};
};

struct Command
{
    // The row's code in a sequence's bytes: given once, never reused or
    // changed, so that a saved sequence keeps naming the same rows.
    uint8_t code;
    const char* name;
    Target target;
    unsigned flags;
    // Whether the command is offered there; null: at every place but the
    // walked guide frame (see Offered).
    bool (*offered)(Place place, bool ownLayerCurrent);
    // Gives the command on the selection; empty, or why it could not be
    // given.
    std::function<std::string(CommandBench&)> give;
    // Elements Shift-clicked into the selection after the target, before
    // another layer is made current.
    std::vector<Target> alsoPicked = {};
    // Why the other-layer half repeats the first: a click of the command's
    // own (a right-click for the stage's menu, a paint tool's click) makes
    // the element's layer current. Null when another layer stays current.
    const char* ownClick = nullptr;
    // What the command needs in the movie before the element is picked (a
    // second scene, a guide layer above); the checks start from what it
    // leaves. Null: nothing.
    std::function<std::string(CommandBench&)> prepare = nullptr;
    FrameBlocks blocks = {};
};

const std::vector<Command>& Commands();
// The rows of the frame grid, the layer list and the scenes
// (CommandTableFrames.cpp); and of the panes, the dialogs and the
// selections on two layers (CommandTablePanes.cpp).
std::vector<Command> TimelineRows();
std::vector<Command> PaneRows();

// A command where it runs, for messages: "name / place / own|other".
std::string RowKey(const Command& command, Place place, bool ownLayerCurrent);

// Whether the row is given at the place: where its offered says, and at the
// walked guide frame only when its flags ask for it.
bool Offered(const Command& command, Place place, bool ownLayerCurrent);

// Why the row is not run there with the layer current as asked; empty when
// it is.
std::string SkipReason(const Command& command, bool ownLayerCurrent);

// The movie reset, the playhead at the place on the target's layer, the
// target and the elements picked with it picked by clicks, another layer
// made current unless ownLayerCurrent (the command's own clicks must not
// make the element's layer current again), then the command and its
// checks: (a) only the layers of the selection change, and the current
// layer for a command that adds to it, and the layers a changed guide
// guides; (b) the frames before the playhead export as before; (c) the
// stored in-between frames, in every scene and symbol, equal a fresh
// rebuild of the tweens; (d) Undo
// gives the export back, Redo and a save and reopen the export after the
// command; (e) each of those layers, alone, exports its frames from its
// next keyframe after the playhead on as before, shifted by the frames the
// command added to it or took from it; (f) each guided tween that walked
// its path before the command (before what the row prepares) walks it
// after, and so does each part or copy of it, unless the row's flags say it
// moves the path or a snapped end or takes the layer off its guide; (g) each
// mask's frames clip its masked layers in the export as the stage does; (h)
// every guided and masked layer names a guide or mask of its timeline; (i)
// a keyframe appears on a layer only at the playhead, where the row names
// one, or where one stood before the frames the command added or took;
// (j) every tween's frames are marked, as stored and as the frame grid
// draws them, working where a fresh rebuild's in-betweens move to a
// partner at its end and broken where they cannot. A frame-grid row on
// blocks runs with the playhead at the first frame it writes, and (e) holds
// the frames its blocks name. Empty, or the first failure with where.
std::string RunChecked(CommandBench& bench, const Command& command, Place place, bool ownLayerCurrent);

// Steps read from the bytes, from the movie as built, each checked for (c),
// (f) and undo and redo (and (a), (b) and (e) for a command at the scene),
// each Undo and Redo of the sequence against the export recorded after the
// step it returns to, then Undo all the way back to the movie as built and
// Redo all the way to the end, each export checked likewise: empty, or the
// first failure with the steps.
//
// Each step is a byte, its code, and the byte after it for a step that takes
// one: 0 Undo, 1 Redo, 2 the playhead (to 1 + byte % 20), 3 the current
// layer (byte % LayerCount), 4 a click on an element (Target(byte %
// TargetCount)), 5 the group opened, 6 back to the scene; 7 to 15 are kept
// for other such steps; FirstRowCode + a row's code runs that row with
// layer byte % LayerCount current. A byte that names no step is passed over,
// so that rows added or removed leave what the bytes of a saved input mean.
// The bytes after MaxSequenceSteps steps are not read.
constexpr int FirstRowCode = 16;
constexpr int MaxSequenceSteps = 64;
std::string RunSequence(CommandBench& bench, const uint8_t* data, size_t size);

// A sequence from the seed, of at most maxSize bytes, whose every step is
// one that RunSequence runs, each with a byte below the number of values
// the step tells apart where it takes one: the steps other than rows about
// as often as all the rows together, and no more steps than it reads.
// Random bytes would mostly name rows or nothing.
std::vector<uint8_t> RandomSequence(unsigned seed, size_t maxSize);

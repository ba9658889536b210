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

struct Command
{
    const char* name;
    Target target;
    unsigned flags;
    // Whether the command is offered there; null: everywhere.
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
};

const std::vector<Command>& Commands();
// The rows of the frame grid, the layer list and the scenes
// (CommandTableFrames.cpp); and of the panes, the dialogs and the
// selections on two layers (CommandTablePanes.cpp).
std::vector<Command> TimelineRows();
std::vector<Command> PaneRows();

// A command where it runs, for messages: "name / place / own|other".
std::string RowKey(const Command& command, Place place, bool ownLayerCurrent);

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
// stored in-between frames equal a fresh rebuild of the tweens; (d) Undo
// gives the export back, Redo and a save and reopen the export after the
// command; (e) each of those layers, alone, exports its frames from its
// next keyframe after the playhead on as before, shifted by the frames the
// command added to it or took from it. Empty, or the first failure with
// where.
std::string RunChecked(CommandBench& bench, const Command& command, Place place, bool ownLayerCurrent);

// Steps read from the bytes, from the movie as built, each checked for (c)
// and undo and redo (and (a), (b) and (e) for a command at the scene), then
// Undo all the way back to the movie as built and Redo all the way to the
// end, each export checked: empty, or the first failure with the steps.
std::string RunSequence(CommandBench& bench, const uint8_t* data, size_t size);

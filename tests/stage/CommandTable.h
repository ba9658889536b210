#pragma once

// Every command that changes elements or frames, each a named row with the
// element it acts on and how the user gives it, run on the three-layer
// movie of CommandBench with the checks each must pass; and sequences of
// them with undo, redo, frame commands, playhead and layer changes and
// groups opened and left, read from bytes.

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

// The movie reset, the playhead at the place on the target's layer, the
// target picked by a click, another layer made current unless
// ownLayerCurrent, then the command and its checks: (a) only the layers of
// the selection change, and the current layer for a command that adds to
// it; (b) the frames before the playhead export as before; (c) the stored
// in-between frames equal a fresh rebuild of the tweens; (d) Undo gives the
// export back, Redo and a save and reopen the export after the command.
// Empty, or the first failure with where.
std::string RunChecked(CommandBench& bench, const Command& command, Place place, bool ownLayerCurrent);

// Steps read from the bytes, from the movie as built, each checked for (c)
// and undo and redo (and (a) and (b) for a command at the scene): empty, or
// the first failure with the steps.
std::string RunSequence(CommandBench& bench, const uint8_t* data, size_t size);

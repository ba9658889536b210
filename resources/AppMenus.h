#pragma once

// The main frame's menu bar, accelerator table and toolbar. Menu texts are
// kept as stored, with the key after a tab; the keys that work are those of
// the accelerator table.

#include "platform/Types.h"

#include <cstddef>

enum class MenuEntryKind
{
    Popup,     // text opens a sub-menu up to the matching End
    Item,      // a command
    Check,     // a command with a check mark
    Separator,
    Recent,    // where the recent files are listed
    End,
};

struct MenuEntry
{
    MenuEntryKind kind;
    UINT id;
    const char* text;
};

struct AcceleratorEntry
{
    UINT id;
    const char* key; // in QKeySequence's portable form
};

struct ToolbarEntry
{
    UINT id; // 0: separator
    const char* tip;
};

const MenuEntry* GetMainMenu(size_t& count);
const AcceleratorEntry* GetMainAccelerators(size_t& count);
const ToolbarEntry* GetMainToolbar(size_t& count);
// The one item of the undo or redo button's drop-down: the placeholder of
// its step list.
const MenuEntry& GetHistoryMenuEntry(bool redo);
// The Output pane's context menu: its items, without a pop-up entry.
const MenuEntry* GetOutputMenu(size_t& count);

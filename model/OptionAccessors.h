#pragma once

// Options of the Options sheet that the model reads where they take effect;
// each reads one profile key of section "Option" with its default.

constexpr const char* OPTION_SECTION = "Option";

// The SWF version of new movies, always 6 or 7 (a stored value outside that
// range is taken as the nearest of the two).
int GetOptionDefaultSwfVersion();
bool GetOptionEnableUndoRedo();
// Reopen the first recent file at start-up when no file is named.
bool GetOptionReloadLastDocument();

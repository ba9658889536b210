#pragma once

// The event handlers of button and movie-clip scripts: the events each list
// offers, how a handler header is found in a script and the empty handler
// that is appended for a new one.

#include "platform/String.h"

#include <vector>

// 0: mouse and keyboard events, "on(...)" headers; 1: movie-clip events,
// "onClipEvent(...)" headers (any other kind reads as 1).
enum ASEventListKind
{
    MouseKeyEvents = 0,
    ClipEvents = 1,
};

struct ASEventEntry
{
    const char* display;
    // A regular-expression piece matching the event's name in a header.
    const char* fragment;
};

const std::vector<ASEventEntry>& GetASEvents(int kind);
// Whether the text holds a header of the kind's handlers that names the
// event, with the start and end offsets of the event's name in the text.
// Headers do not span lines.
bool FindASEventHandler(int kind, const CString& text, const char* fragment, int& start, int& end);
// The empty handler for the event, lines ended by CR LF, its body a tab.
CString MakeASEventSkeleton(int kind, const char* display);

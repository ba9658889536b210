#pragma once

// What follows a new text once the stage has recorded its undo step: the
// application offers the fonts of it that are not installed (as opening a
// project does). Without a handler installed nothing follows.

#include <functional>

class CTextField;

using NewTextHandler = std::function<void(CTextField&)>;

void SetNewTextHandler(NewTextHandler handler);
void NotifyNewTextStored(CTextField& text);

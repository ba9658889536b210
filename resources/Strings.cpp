#include "resources/Strings.h"

namespace {

// Each subsystem keeps its texts in its own file.
const StringEntry kEntries[] = {
#include "resources/strings/platform.inc"
#include "resources/strings/app.inc"
#include "resources/strings/model.inc"
#include "resources/strings/swf.inc"
#include "resources/strings/swfimport.inc"
#include "resources/strings/editing.inc"
#include "resources/strings/stage.inc"
#include "resources/strings/timeline.inc"
#include "resources/strings/library.inc"
#include "resources/strings/panels.inc"
#include "resources/strings/script.inc"
};

} // namespace

const StringEntry* GetStringEntries(size_t& count)
{
    count = sizeof(kEntries) / sizeof(kEntries[0]);
    return kEntries;
}

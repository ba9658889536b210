#include "model/OptionAccessors.h"

#include "platform/Profile.h"

#include <algorithm>

int GetOptionDefaultSwfVersion()
{
    return std::clamp(GetProfileInt(OPTION_SECTION, "Default SWF Version", 7), 6, 7);
}

bool GetOptionEnableUndoRedo()
{
    return GetProfileInt(OPTION_SECTION, "Enable Undo/Redo", 1) != 0;
}

bool GetOptionReloadLastDocument()
{
    return GetProfileInt(OPTION_SECTION, "Reload Last Document", 0) != 0;
}

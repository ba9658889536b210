/*
 * Reads each option from the profile when it is asked for and keeps no copy here, so callers
 * should not expect a value to stay the same between calls. The yes-or-no options share
 * OptionFlag, which takes every nonzero number as on.
 */
#include "model/document/OptionAccessors.h"

#include "platform/Profile.h"

#include <algorithm>

namespace {

bool OptionFlag(const char* key, int defaultValue)
{
    return GetProfileInt(OPTION_SECTION, key, defaultValue) != 0;
}

} // namespace

int GetOptionDefaultSwfVersion()
{
    // A missing key gives 7; a stored 5 gives 6 and a stored 9 gives 7.
    return std::clamp(GetProfileInt(OPTION_SECTION, OPTION_DEFAULT_SWF_VERSION, 7), 6, 7);
}

bool GetOptionEnableUndoRedo()
{
    return OptionFlag(OPTION_ENABLE_UNDO_REDO, 1);
}

bool GetOptionReloadLastDocument()
{
    return OptionFlag(OPTION_RELOAD_LAST_DOCUMENT, 0);
}

bool GetOptionPromptToSubstituteFonts()
{
    return OptionFlag(OPTION_PROMPT_SUBSTITUTE_FONTS, 1);
}

bool GetOptionShowContextTips()
{
    return OptionFlag(OPTION_SHOW_CONTEXT_TIPS, 1);
}

bool GetOptionShowAnimatedRects()
{
    return OptionFlag(OPTION_SHOW_ANIMATED_RECTS, 1);
}

bool GetOptionShowFrameLabels()
{
    return OptionFlag(OPTION_SHOW_FRAME_LABELS, 1);
}

bool GetOptionShowCanvasBorder()
{
    return OptionFlag(OPTION_SHOW_CANVAS_BORDER, 1);
}

bool GetOptionShowDesignWindowTips()
{
    return OptionFlag(OPTION_SHOW_DESIGN_WINDOW_TIPS, 1);
}

bool GetOptionTipsAtTopOfMouse()
{
    return OptionFlag(OPTION_TIPS_AT_TOP_OF_MOUSE, 1);
}

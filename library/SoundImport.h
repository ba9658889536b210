#pragma once

// Importing a sound file into a sound object behind the progress dialog
// ("Import Sound"): for the Library pane's import and the sound properties'
// reload. The caller owns the sound object and decides what a failure means.

#include "mordalen/sound/SoundObject.h"
#include "platform/String.h"
#include "platform/Types.h"

// TRUE when the sound was imported. Afterwards the sound object never points
// at the work, whatever happened.
BOOL ImportSound(CSoundObject* sound, const SoundSettings* settings, const CString& path);

#pragma once

// The SOUNDINFO structure that starts a sound (StartSound, DefineButtonSound).

#include "mordalen/SoundInfoDesc.h"

class CSwfBuffer;

void WriteSoundInfo(CSwfBuffer& out, const CSoundInfoDesc& info);

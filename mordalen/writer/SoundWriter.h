#pragma once

// Writes a sound object as a DefineSound tag.

class CSwfBuffer;
class CSoundObject;

void WriteSoundTag(CSwfBuffer& out, int characterId, const CSoundObject& sound);

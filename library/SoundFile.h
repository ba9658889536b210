#pragma once

// A library sound as a file of its own: MP3 data as the MP3 frames it holds,
// any other data (the uncompressed and ADPCM sound of a SWF) as a WAVE file
// of 8- or 16-bit PCM. The same WAVE form feeds the sound preview, which
// plays MP3 and WAVE only.

#include "platform/String.h"
#include "platform/Types.h"

#include <vector>

class CSoundObject;

// The sound as a RIFF WAVE file; false, with the reason in *error, when the
// object holds no sound in a format this can decode.
bool BuildWaveForm(const CSoundObject& sound, std::vector<BYTE>& wave, CString* error);

// Whether the sound's bytes are MP3 frames (its file is an MP3 file).
bool IsMp3Sound(const CSoundObject& sound);

// The bytes a player or a file of the sound holds: the MP3 frames, else the
// WAVE form. False with the reason when there is nothing to write.
bool SoundFileBytes(const CSoundObject& sound, std::vector<BYTE>& bytes, CString* error);

// Writes the sound to the path (replacing a file there only once the whole
// file is written); false with the path and the reason in *error.
bool SaveSoundToFile(const CSoundObject& sound, const CString& path, CString* error);

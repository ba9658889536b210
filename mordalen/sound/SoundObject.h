#pragma once

// The sound object: the dictionary record of kind 4 (sound) of a movie
// description and the library sound of the model. It holds one sound in its
// SWF form (DefineSound): the header fields and the encoded bytes.
//
// For MP3 (m_formatCode 2), the encoded bytes are MP3 frames only; the SWF
// sound data of DefineSound is m_seekSamples (SI16) followed by these bytes,
// and the writer adds that word. For the other SWF formats (0, 1, 3, 6, ...)
// the bytes are the tag's sound data as it stands.

#include "mordalen/CharacterDesc.h"
#include "mordalen/sound/PcmSound.h"
#include "platform/Export.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class CProgressWork;

// Import and export settings: sample rate in Hz, kbit/s and channels.
struct SoundSettings
{
    int32_t m_sampleRate = 44100;
    int32_t m_kbps = 96;
    int32_t m_channels = 2;
};

// SWF sound format codes (m_formatCode).
constexpr BYTE kSoundFormatRawNative = 0;
constexpr BYTE kSoundFormatAdpcm = 1;
constexpr BYTE kSoundFormatMp3 = 2;
constexpr BYTE kSoundFormatRawLittleEndian = 3;

class KESTRAVA_EXPORT CSoundObject : public CCharacterDesc
{
public:
    CSoundObject();
    ~CSoundObject() override;

    // Reads a WAV (PCM, 8 or 16 bits, mono or stereo) or MP3 file. An MP3 at
    // a rate that an SWF's MP3 has (11025, 22050 or 44100 Hz) keeps its own
    // frames; any other sound is encoded as MP3 with the settings (the sample
    // rate becomes the nearest of those). 1 on success, 0 when the file
    // cannot be read or encoded; the object is then unchanged. Progress and
    // stop requests go through m_work; a stop throws CWorkCancel.
    // GetLastSoundImportError then says why it failed.
    virtual int ImportFile(const char* path, const SoundSettings* settings);
    // Replaces the encoded bytes with a zeroed buffer of this size (0 frees
    // it); FALSE for a negative size or when memory runs out.
    virtual BOOL AllocData(int32_t size);
    // A copy with its own bytes and no work.
    virtual CSoundObject* Clone() const;
    // Fills the target with this sound as MP3 in the settings: a copy when
    // this sound already is MP3 of that rate, bit rate and channel count, else
    // decoded and encoded again. 1 on success; 0 when this sound cannot be
    // decoded (ADPCM and other formats are kept as they are by the writer) or
    // encoded, the target then unchanged.
    virtual int ConvertTo(CSoundObject* target, const SoundSettings* settings) const;

    const BYTE* GetData() const { return m_data.get(); }
    BYTE* GetData() { return m_data.get(); }
    int32_t GetDataSize() const { return m_dataSize; }

    // The header fields of DefineSound; all 0 until a sound is imported.
    BYTE m_formatCode = kSoundFormatRawNative;
    // 0 5512, 1 11025, 2 22050, 3 44100 Hz (the SWF SoundRate).
    BYTE m_rateCode = 0;
    // 1: 16-bit samples (always 1 for MP3).
    BYTE m_sampleSizeFlag = 0;
    // Channels = flag + 1.
    BYTE m_stereoFlag = 0;
    // Samples per channel of the whole sound.
    int32_t m_sampleCount = 0;
    // Samples that a decoder of the MP3 data gives before the sound starts
    // (the encoder's and the decoder's delay).
    int16_t m_seekSamples = 0;

private:
    int Import(const char* path, const SoundSettings& settings);
    // Takes the MP3 file's frames as they are; false (the object unchanged)
    // when their rate is none of an SWF's MP3.
    bool TakeMp3Frames(const std::vector<uint8_t>& file, const PcmSound& decoded);
    int Convert(CSoundObject& target, const SoundSettings& settings) const;
    // Encodes the samples as MP3 into this object; 0 leaves it unchanged.
    int EncodeFrom(const PcmSound& pcm, const SoundSettings& settings, const SoundProgress& progress);
    // Takes the other sound's fields and a copy of its bytes.
    BOOL CopySound(const CSoundObject& other);

    std::unique_ptr<BYTE[]> m_data;
    int32_t m_dataSize = 0;

public:
    // Kept and stored with the project; the library does not interpret it.
    int32_t m_reserved = 0;
    // Receives progress and stop requests during ImportFile and ConvertTo;
    // set by the caller for the duration of a work, not owned.
    CProgressWork* m_work = nullptr;
    // The sound's sample rate in Hz and MP3 bit rate in bits per second.
    int32_t m_sampleRate = 0;
    int32_t m_bitRate = 0;
    // The format of the file the sound was imported from, which the encoded
    // sound need not have (a WAVE is encoded with the export settings): its
    // sample rate in Hz, channels and bit rate in bits per second (a WAVE's
    // rate x sample bits x channels). 0 when unknown, as for a sound read
    // from an SWF or an older project.
    int32_t m_sourceRate = 0;
    int32_t m_sourceChannels = 0;
    int32_t m_sourceBitRate = 0;
};

// Why the last ImportFile on this thread failed; empty after a success.
// Valid until the next import on the thread.
KESTRAVA_EXPORT const char* GetLastSoundImportError();

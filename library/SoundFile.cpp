#include "library/SoundFile.h"

#include "mordalen/reader/SwfAdpcm.h"
#include "mordalen/sound/SoundObject.h"

#include <QSaveFile>

#include <cstring>

namespace {

constexpr int kSwfRates[4] = {5512, 11025, 22050, 44100};

void PutLe(std::vector<BYTE>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(BYTE(value >> (8 * i)));
}

void PutTag(std::vector<BYTE>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool IsMp3Sound(const CSoundObject& sound)
{
    return sound.m_formatCode == kSoundFormatMp3;
}

bool BuildWaveForm(const CSoundObject& sound, std::vector<BYTE>& wave, CString* error)
{
    const int channels = sound.m_stereoFlag ? 2 : 1;
    if (sound.m_rateCode > 3 || !sound.GetData() || sound.GetDataSize() <= 0) {
        *error = "The sound holds no data.";
        return false;
    }
    const auto* data = sound.GetData();
    const size_t size = size_t(sound.GetDataSize());
    std::vector<uint8_t> decoded;
    int bits = 16;
    if (sound.m_formatCode == kSoundFormatAdpcm) {
        // The count of samples bounds the padding of the last byte.
        if (DecodeSwfAdpcm(data, size, channels, sound.m_sampleCount, decoded) <= 0) {
            *error = "The ADPCM sound data cannot be decoded.";
            return false;
        }
        data = decoded.data();
    } else if (sound.m_formatCode == kSoundFormatRawNative || sound.m_formatCode == kSoundFormatRawLittleEndian) {
        bits = sound.m_sampleSizeFlag ? 16 : 8;
    } else {
        error->Format("Sound format %d cannot be written as a WAVE file.", int(sound.m_formatCode));
        return false;
    }
    const size_t frameBytes = size_t(channels * bits / 8);
    const size_t bytes = (decoded.empty() ? size : decoded.size()) / frameBytes * frameBytes;
    const uint32_t rate = uint32_t(kSwfRates[sound.m_rateCode]);
    wave.clear();
    wave.reserve(44 + bytes);
    PutTag(wave, "RIFF");
    PutLe(wave, uint32_t(36 + bytes), 4);
    PutTag(wave, "WAVE");
    PutTag(wave, "fmt ");
    PutLe(wave, 16, 4);
    PutLe(wave, 1, 2); // PCM
    PutLe(wave, uint32_t(channels), 2);
    PutLe(wave, rate, 4);
    PutLe(wave, rate * uint32_t(frameBytes), 4);
    PutLe(wave, uint32_t(frameBytes), 2);
    PutLe(wave, uint32_t(bits), 2);
    PutTag(wave, "data");
    PutLe(wave, uint32_t(bytes), 4);
    wave.insert(wave.end(), data, data + bytes);
    return true;
}

bool SoundFileBytes(const CSoundObject& sound, std::vector<BYTE>& bytes, CString* error)
{
    if (!IsMp3Sound(sound))
        return BuildWaveForm(sound, bytes, error);
    if (!sound.GetData() || sound.GetDataSize() <= 0) {
        *error = "The sound holds no data.";
        return false;
    }
    bytes.assign(sound.GetData(), sound.GetData() + sound.GetDataSize());
    return true;
}

bool SaveSoundToFile(const CSoundObject& sound, const CString& path, CString* error)
{
    std::vector<BYTE> bytes;
    if (!SoundFileBytes(sound, bytes, error)) {
        *error = path + ": " + *error;
        return false;
    }
    QSaveFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size())
        || !file.commit()) {
        *error = CString::FromQString(QStringLiteral("%1: %2").arg(path.ToQString(), file.errorString()));
        return false;
    }
    return true;
}

#include "mordalen/sound/SoundObject.h"

#include "mordalen/Mordalen.h"
#include "mordalen/sound/Mp3Decoder.h"
#include "mordalen/sound/Mp3Encoder.h"
#include "mordalen/sound/Mp3Frame.h"
#include "mordalen/sound/WavReader.h"
#include "platform/ProgressWork.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

namespace {

thread_local std::string t_importError;

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    if (size <= 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Reports the part [from, to] of the work's range as done share 0..1 of one
// step arrives, and abandons the job when the user has asked to stop.
SoundProgress ProgressOf(CProgressWork* work, double from, double to)
{
    if (!work)
        return {};
    return [work, from, to](double done) {
        if (work->IsStopped())
            work->Cancel();
        const double share = from + (to - from) * done;
        work->SetPos(work->GetMin() + static_cast<int>((work->GetMax() - work->GetMin()) * share), TRUE);
    };
}

// Uncompressed SWF sound data: little-endian PCM at the rate of the code.
bool ReadRawSwfSound(const CSoundObject& sound, PcmSound& pcm)
{
    static constexpr int kRates[4] = {5512, 11025, 22050, 44100};
    const int channels = sound.m_stereoFlag ? 2 : 1;
    const int bits = sound.m_sampleSizeFlag ? 16 : 8;
    const size_t frames = static_cast<size_t>(sound.GetDataSize()) / static_cast<size_t>(channels * bits / 8);
    if (sound.m_rateCode > 3 || frames == 0)
        return false;
    pcm.m_sampleRate = kRates[sound.m_rateCode];
    pcm.m_channels = channels;
    AppendPcmSamples(sound.GetData(), frames, channels, bits, pcm.m_samples);
    return true;
}

// Drops what the decoder gave before the sound and after its last sample.
void TrimDecodedMp3(PcmSound& pcm, int seekSamples, int32_t sampleCount)
{
    const size_t channels = static_cast<size_t>(pcm.m_channels);
    const size_t skip = std::min(static_cast<size_t>(std::max(seekSamples, 0)), pcm.GetFrameCount());
    pcm.m_samples.erase(pcm.m_samples.begin(), pcm.m_samples.begin() + static_cast<std::ptrdiff_t>(skip * channels));
    if (sampleCount > 0 && static_cast<size_t>(sampleCount) < pcm.GetFrameCount())
        pcm.m_samples.resize(static_cast<size_t>(sampleCount) * channels);
}

BYTE RateCodeOf(int sampleRate)
{
    return sampleRate == 11025 ? 1 : (sampleRate == 22050 ? 2 : 3);
}

} // namespace

CSoundObject::CSoundObject() : CCharacterDesc(kSoundCharacter) {}

CSoundObject::~CSoundObject() = default;

int CSoundObject::ImportFile(const char* path, const SoundSettings* settings)
{
    t_importError.clear();
    try {
        return Import(path, settings ? *settings : SoundSettings());
    } catch (const std::bad_alloc&) {
        // A sound too large for memory is a file that cannot be imported.
        t_importError = "The sound is too large for the memory available.";
        return 0;
    }
}

const char* GetLastSoundImportError()
{
    return t_importError.c_str();
}

int CSoundObject::Import(const char* path, const SoundSettings& settings)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        t_importError = "The file cannot be read, or it is empty.";
        return 0;
    }
    PcmSound pcm;
    const bool wav = IsWavData(bytes.data(), bytes.size());
    if (wav) {
        if (!ReadWavData(bytes.data(), bytes.size(), pcm)) {
            t_importError = "The WAVE file holds no PCM sound of 8 or 16 bits, or its data is damaged.";
            return 0;
        }
    } else if (!DecodeMp3(bytes.data(), bytes.size(), pcm, ProgressOf(m_work, 0.0, 0.4))) {
        t_importError = "The file holds neither WAVE nor MP3 sound.";
        return 0;
    }
    // What the file holds, kept whether its frames are taken or encoded.
    int32_t sourceBitRate = pcm.m_sampleRate * pcm.m_sourceBits * pcm.m_channels;
    if (!wav) {
        size_t offset = 0;
        Mp3FrameHeader first;
        sourceBitRate = FindFirstMp3Frame(bytes.data(), bytes.size(), offset, first) ? first.m_bitRate : 0;
    }
    if (wav || !TakeMp3Frames(bytes, pcm)) {
        bytes = {};
        if (EncodeFrom(pcm, settings, ProgressOf(m_work, wav ? 0.0 : 0.4, 1.0)) != 1) {
            t_importError = "The sound cannot be encoded as MP3.";
            return 0;
        }
    }
    m_sourceRate = pcm.m_sampleRate;
    m_sourceChannels = pcm.m_channels;
    m_sourceBitRate = sourceBitRate;
    return 1;
}

bool CSoundObject::TakeMp3Frames(const std::vector<uint8_t>& file, const PcmSound& decoded)
{
    size_t begin = 0;
    Mp3FrameHeader first;
    if (!FindFirstMp3Frame(file.data(), file.size(), begin, first) || SwfMp3Rate(first.m_sampleRate) != first.m_sampleRate)
        return false;
    // The frames only: tags before and after them are not sound.
    size_t end = begin;
    int64_t samples = 0;
    bool constantBitRate = true;
    Mp3FrameHeader header;
    while (ParseMp3FrameHeader(file.data() + end, file.size() - end, header) && header.m_sampleRate == first.m_sampleRate
           && header.m_channels == first.m_channels && static_cast<size_t>(header.m_frameSize) <= file.size() - end) {
        constantBitRate = constantBitRate && header.m_bitRate == first.m_bitRate;
        end += static_cast<size_t>(header.m_frameSize);
        samples += header.m_samplesPerFrame;
    }
    if (end == begin || end - begin > static_cast<size_t>(INT32_MAX) || !AllocData(static_cast<int32_t>(end - begin)))
        return false;
    std::memcpy(m_data.get(), file.data() + begin, end - begin);
    m_formatCode = kSoundFormatMp3;
    m_rateCode = RateCodeOf(first.m_sampleRate);
    m_sampleSizeFlag = 1;
    m_stereoFlag = first.m_channels == 2 ? 1 : 0;
    // The decoder already left out what the file's encoder put before and
    // after the sound.
    m_sampleCount = static_cast<int32_t>(decoded.GetFrameCount());
    m_seekSamples = 0;
    m_sampleRate = first.m_sampleRate;
    m_bitRate = constantBitRate
        ? first.m_bitRate
        : static_cast<int32_t>(static_cast<double>(end - begin) * 8.0 * first.m_sampleRate / static_cast<double>(samples));
    return true;
}

BOOL CSoundObject::AllocData(int32_t size)
{
    if (size < 0)
        return FALSE;
    std::unique_ptr<BYTE[]> data;
    if (size > 0) {
        data.reset(new (std::nothrow) BYTE[static_cast<size_t>(size)]());
        if (!data)
            return FALSE;
    }
    m_data = std::move(data);
    m_dataSize = size;
    return TRUE;
}

CSoundObject* CSoundObject::Clone() const
{
    auto copy = std::make_unique<CSoundObject>();
    copy->m_exportName = m_exportName;
    if (!copy->CopySound(*this))
        return nullptr;
    return copy.release();
}

int CSoundObject::ConvertTo(CSoundObject* target, const SoundSettings* settings) const
{
    if (!target || !m_data || m_dataSize <= 0)
        return 0;
    try {
        return Convert(*target, settings ? *settings : SoundSettings());
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CSoundObject::Convert(CSoundObject& target, const SoundSettings& format) const
{
    PcmSound pcm;
    if (m_formatCode == kSoundFormatMp3) {
        size_t offset = 0;
        Mp3FrameHeader header;
        if (FindFirstMp3Frame(m_data.get(), static_cast<size_t>(m_dataSize), offset, header) &&
            header.m_sampleRate == SwfMp3Rate(format.m_sampleRate) && header.m_channels == (format.m_channels == 1 ? 1 : 2) &&
            header.m_bitRate == NearestMp3BitRate(header.m_sampleRate, format.m_kbps))
            return &target == this || target.CopySound(*this) ? 1 : 0;
        if (!DecodeMp3(m_data.get(), static_cast<size_t>(m_dataSize), pcm, ProgressOf(m_work, 0.0, 0.4)))
            return 0;
        TrimDecodedMp3(pcm, m_seekSamples, m_sampleCount);
    } else if (m_formatCode == kSoundFormatRawNative || m_formatCode == kSoundFormatRawLittleEndian) {
        if (!ReadRawSwfSound(*this, pcm))
            return 0;
    } else {
        return 0;
    }
    return target.EncodeFrom(pcm, format, ProgressOf(m_work, m_formatCode == kSoundFormatMp3 ? 0.4 : 0.0, 1.0));
}

int CSoundObject::EncodeFrom(const PcmSound& pcm, const SoundSettings& settings, const SoundProgress& progress)
{
    Mp3Encoding encoding;
    if (!EncodeMp3(pcm, settings.m_sampleRate, settings.m_kbps, settings.m_channels, encoding, progress))
        return 0;
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[encoding.m_frames.size()]);
    if (!data)
        return 0;
    std::memcpy(data.get(), encoding.m_frames.data(), encoding.m_frames.size());
    m_data = std::move(data);
    m_dataSize = static_cast<int32_t>(encoding.m_frames.size());
    m_formatCode = kSoundFormatMp3;
    m_rateCode = RateCodeOf(encoding.m_sampleRate);
    m_sampleSizeFlag = 1;
    m_stereoFlag = encoding.m_channels == 2 ? 1 : 0;
    m_sampleCount = encoding.m_sampleCount;
    m_seekSamples = static_cast<int16_t>(encoding.m_seekSamples);
    m_sampleRate = encoding.m_sampleRate;
    m_bitRate = encoding.m_bitRate;
    return 1;
}

BOOL CSoundObject::CopySound(const CSoundObject& other)
{
    if (!AllocData(other.m_dataSize))
        return FALSE;
    if (other.m_dataSize > 0)
        std::memcpy(m_data.get(), other.m_data.get(), static_cast<size_t>(other.m_dataSize));
    m_formatCode = other.m_formatCode;
    m_rateCode = other.m_rateCode;
    m_sampleSizeFlag = other.m_sampleSizeFlag;
    m_stereoFlag = other.m_stereoFlag;
    m_sampleCount = other.m_sampleCount;
    m_seekSamples = other.m_seekSamples;
    m_reserved = other.m_reserved;
    m_sampleRate = other.m_sampleRate;
    m_bitRate = other.m_bitRate;
    m_sourceRate = other.m_sourceRate;
    m_sourceChannels = other.m_sourceChannels;
    m_sourceBitRate = other.m_sourceBitRate;
    return TRUE;
}

CSoundObject* NewSoundObject()
{
    return new CSoundObject();
}

void FreeSoundObject(CSoundObject* object)
{
    delete object;
}

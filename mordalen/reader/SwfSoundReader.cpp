#include "mordalen/reader/SwfSoundReader.h"

#include "mordalen/sound/Mp3Frame.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr int32_t kRateOfCode[4] = {5512, 11025, 22050, 44100};

bool IsUncompressed(uint8_t formatCode)
{
    return formatCode == kSoundFormatRawNative || formatCode == kSoundFormatRawLittleEndian;
}

std::unique_ptr<CSoundObject> MakeSound(uint8_t format, uint8_t rate, uint8_t size, uint8_t stereo, int64_t sampleCount,
                                        int16_t seekSamples, const uint8_t* data, size_t dataSize)
{
    if (dataSize > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        CSwfStream::Fail("the sound data is too large");
    auto sound = std::make_unique<CSoundObject>();
    sound->m_formatCode = format;
    sound->m_rateCode = rate;
    sound->m_sampleSizeFlag = size;
    sound->m_stereoFlag = stereo;
    sound->m_sampleCount = static_cast<int32_t>(std::min<int64_t>(sampleCount, std::numeric_limits<int32_t>::max()));
    sound->m_seekSamples = seekSamples;
    sound->m_sampleRate = kRateOfCode[rate & 3];
    Mp3FrameHeader header;
    if (format == kSoundFormatMp3 && ParseMp3FrameHeader(data, dataSize, header)) {
        sound->m_sampleRate = header.m_sampleRate;
        sound->m_bitRate = header.m_bitRate;
    }
    if (!sound->AllocData(static_cast<int32_t>(dataSize)))
        throw std::bad_alloc();
    if (dataSize > 0)
        std::memcpy(sound->GetData(), data, dataSize);
    return sound;
}

} // namespace

std::unique_ptr<CSoundObject> ReadDefineSound(CSwfStream& tag)
{
    uint8_t format = static_cast<uint8_t>(tag.ReadUBits(4));
    uint8_t rate = static_cast<uint8_t>(tag.ReadUBits(2));
    uint8_t size = static_cast<uint8_t>(tag.ReadUBits(1));
    uint8_t stereo = static_cast<uint8_t>(tag.ReadUBits(1));
    uint32_t sampleCount = tag.ReadU32();
    int16_t seekSamples = format == kSoundFormatMp3 ? tag.ReadS16() : 0;
    size_t dataSize = tag.GetRemaining();
    return MakeSound(format, rate, size, stereo, sampleCount, seekSamples, tag.ReadBytes(dataSize), dataSize);
}

CSoundInfoDesc ReadSoundInfo(CSwfStream& tag)
{
    CSoundInfoDesc info;
    uint8_t flags = tag.ReadU8();
    info.m_syncCode = (flags & 0x20) ? kSoundSyncStop : kSoundSyncEvent;
    info.m_noMultiple = (flags & 0x10) ? 1 : 0;
    if (flags & 0x01)
        tag.ReadU32();   // in point
    if (flags & 0x02)
        tag.ReadU32();   // out point
    info.m_loopCount = (flags & 0x04) ? tag.ReadU16() : 1;
    if (flags & 0x08) {
        size_t count = tag.ReadU8();
        tag.CheckCount(count, 8);
        info.m_envelope.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            CSoundEnvelopePoint point;
            point.m_position = static_cast<int32_t>(tag.ReadU32());
            point.m_leftLevel = tag.ReadU16();
            point.m_rightLevel = tag.ReadU16();
            info.m_envelope.push_back(point);
        }
    }
    return info;
}

void CSwfSoundStream::ReadHead(CSwfStream& tag)
{
    tag.ReadU8();   // the player's preferred playback format
    m_formatCode = static_cast<uint8_t>(tag.ReadUBits(4));
    m_rateCode = static_cast<uint8_t>(tag.ReadUBits(2));
    m_sampleSizeFlag = static_cast<uint8_t>(tag.ReadUBits(1));
    m_stereoFlag = static_cast<uint8_t>(tag.ReadUBits(1));
    tag.ReadU16();  // samples per block
    // The latency word of MP3 streams is missing in some files.
    if (m_formatCode == kSoundFormatMp3 && tag.GetRemaining() >= 2)
        m_seekSamples = tag.ReadS16();
    m_hasHead = true;
}

bool CSwfSoundStream::ReadBlock(CSwfStream& tag)
{
    if (!m_hasHead)
        return false;
    bool first = m_data.empty();
    if (m_formatCode == kSoundFormatMp3) {
        m_sampleCount += tag.ReadU16();
        tag.ReadS16();  // seek samples of this block
    } else if (IsUncompressed(m_formatCode)) {
        size_t frameBytes = static_cast<size_t>(m_stereoFlag + 1) * (m_sampleSizeFlag ? 2 : 1);
        m_sampleCount += static_cast<int64_t>(tag.GetRemaining() / frameBytes);
    } else {
        return false;
    }
    size_t size = tag.GetRemaining();
    const uint8_t* bytes = tag.ReadBytes(size);
    m_data.insert(m_data.end(), bytes, bytes + size);
    return first && !m_data.empty();
}

std::unique_ptr<CSoundObject> CSwfSoundStream::TakeSound()
{
    if (m_data.empty())
        return nullptr;
    auto sound = MakeSound(m_formatCode, m_rateCode, m_sampleSizeFlag, m_stereoFlag, m_sampleCount, m_seekSamples,
                           m_data.data(), m_data.size());
    m_data.clear();
    return sound;
}

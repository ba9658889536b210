#include "mordalen/writer/SoundStreamWriter.h"

#include "mordalen/SwfTagCodes.h"
#include "mordalen/sound/Mp3Frame.h"
#include "mordalen/sound/SoundObject.h"
#include "mordalen/writer/SwfBuffer.h"

#include <algorithm>
#include <cmath>

namespace {

int RateOfCode(int code)
{
    return 5512 << std::clamp(code, 0, 3);
}

bool SameFormat(const CSoundObject& a, const CSoundObject& b)
{
    return a.m_formatCode == b.m_formatCode && a.m_rateCode == b.m_rateCode &&
           a.m_sampleSizeFlag == b.m_sampleSizeFlag && a.m_stereoFlag == b.m_stereoFlag;
}

bool CanStream(const CSoundObject& sound)
{
    return (sound.m_formatCode == kSoundFormatMp3 || sound.m_formatCode == kSoundFormatRawNative ||
            sound.m_formatCode == kSoundFormatRawLittleEndian) &&
           sound.GetData() && sound.GetDataSize() > 0;
}

} // namespace

CSoundStreamWriter::CSoundStreamWriter(float frameRate)
    : m_frameRate(frameRate > 0.01f ? frameRate : 12.0)
{
}

bool CSoundStreamWriter::AddStream(int first, int end, const CSoundObject& sound)
{
    if (!CanStream(sound) || first >= end)
        return false;
    if (!m_streams.empty() && !SameFormat(*m_streams.front().m_sound, sound))
        return false;
    for (const CStream& other : m_streams)
        if (first < other.m_end && other.m_first < end)
            return false;
    CStream stream;
    stream.m_first = first;
    stream.m_end = end;
    stream.m_sound = &sound;
    m_streams.push_back(stream);
    return true;
}

void CSoundStreamWriter::WriteFrame(CSwfBuffer& out, int frame)
{
    if (m_streams.empty())
        return;
    if (frame == 1)
        WriteHead(out);
    for (CStream& stream : m_streams)
        if (frame >= stream.m_first && frame < stream.m_end)
            WriteBlock(out, stream, frame);
}

void CSoundStreamWriter::WriteHead(CSwfBuffer& out) const
{
    const CSoundObject& sound = *m_streams.front().m_sound;
    const uint32_t format = (static_cast<uint32_t>(sound.m_rateCode & 3) << 2) |
                            (sound.m_sampleSizeFlag ? 2u : 0u) | (sound.m_stereoFlag ? 1u : 0u);
    CSwfBuffer body;
    body.WriteU8(format);
    body.WriteU8((static_cast<uint32_t>(sound.m_formatCode & 0x0F) << 4) | format);
    body.WriteU16(static_cast<uint32_t>(std::lround(RateOfCode(sound.m_rateCode) / m_frameRate)));
    if (sound.m_formatCode == kSoundFormatMp3)
        body.WriteU16(static_cast<uint16_t>(sound.m_seekSamples));
    out.WriteTag(kTagSoundStreamHead2, body);
}

void CSoundStreamWriter::WriteBlock(CSwfBuffer& out, CStream& stream, int frame) const
{
    const CSoundObject& sound = *stream.m_sound;
    const uint8_t* data = sound.GetData();
    const size_t size = static_cast<size_t>(sound.GetDataSize());
    // The samples due by the end of this frame.
    const long long due =
        static_cast<long long>(std::llround((frame - stream.m_first + 1) * RateOfCode(sound.m_rateCode) / m_frameRate));
    const size_t start = stream.m_offset;
    const long long samplesBefore = stream.m_samplesDone;
    if (sound.m_formatCode == kSoundFormatMp3) {
        Mp3FrameHeader header;
        while (stream.m_samplesDone < due && stream.m_offset < size &&
               ParseMp3FrameHeader(data + stream.m_offset, size - stream.m_offset, header) &&
               static_cast<size_t>(header.m_frameSize) <= size - stream.m_offset) {
            stream.m_offset += static_cast<size_t>(header.m_frameSize);
            stream.m_samplesDone += header.m_samplesPerFrame;
        }
    } else {
        const size_t bytesPerSample = (sound.m_sampleSizeFlag ? 2u : 1u) * (sound.m_stereoFlag ? 2u : 1u);
        const size_t wanted = static_cast<size_t>(std::max(0LL, due - stream.m_samplesDone)) * bytesPerSample;
        const size_t take = std::min(wanted, (size - stream.m_offset) / bytesPerSample * bytesPerSample);
        stream.m_offset += take;
        stream.m_samplesDone += static_cast<long long>(take / bytesPerSample);
    }
    if (stream.m_offset == start)
        return;
    // Written in place: the samples are copied once, into the file.
    const size_t tag = out.BeginTag(kTagSoundStreamBlock);
    if (sound.m_formatCode == kSoundFormatMp3) {
        out.WriteU16(static_cast<uint32_t>(stream.m_samplesDone - samplesBefore));
        out.WriteU16(0);   // the block starts on a frame boundary
    }
    out.WriteBytes(data + start, stream.m_offset - start);
    out.EndTag(tag);
}

#pragma once

// A timeline's sound stream: the stream-sync sounds of its frames cut into
// one SoundStreamBlock per frame after a SoundStreamHead2. A timeline has one
// stream, so a stream sound that overlaps an earlier one or differs from its
// format cannot join it; the timeline starts that one as an event sound.
// MP3 and uncompressed sounds can be cut; other formats cannot stream.

#include <cstddef>
#include <cstdint>
#include <vector>

class CSoundObject;
class CSwfBuffer;

class CSoundStreamWriter
{
public:
    explicit CSoundStreamWriter(float frameRate);

    // Adds the sound streamed over frames [first, end) and answers whether it
    // joined the stream.
    bool AddStream(int first, int end, const CSoundObject& sound);

    // Writes the head before frame 1's tags and the frame's block.
    void WriteFrame(CSwfBuffer& out, int frame);

private:
    struct CStream
    {
        int m_first = 0;
        int m_end = 0;
        const CSoundObject* m_sound = nullptr;
        size_t m_offset = 0;          // next byte of the sound's data
        long long m_samplesDone = 0;  // samples written so far
    };

    void WriteHead(CSwfBuffer& out) const;
    void WriteBlock(CSwfBuffer& out, CStream& stream, int frame) const;

    double m_frameRate;
    std::vector<CStream> m_streams;
};

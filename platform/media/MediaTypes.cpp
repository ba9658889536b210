/*
 * Converts wave formats between their fields and the little-endian bytes of a media type's format
 * block. ToBytes and FromBytes go field by field through PutLe and GetLe, so neither struct
 * padding nor the byte order of the machine reaches the block.
 */
#include "platform/media/MediaTypes.h"

namespace {

void PutLe(std::vector<BYTE>& out, uint32_t value, int bytes)
{
    // Lowest byte first: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

uint32_t GetLe(const BYTE* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

} // namespace

std::vector<BYTE> WAVEFORMATEX::ToBytes() const
{
    std::vector<BYTE> out;
    out.reserve(kSize);
    PutLe(out, wFormatTag, 2);
    PutLe(out, nChannels, 2);
    PutLe(out, nSamplesPerSec, 4);
    PutLe(out, nAvgBytesPerSec, 4);
    PutLe(out, nBlockAlign, 2);
    PutLe(out, wBitsPerSample, 2);
    PutLe(out, cbSize, 2);
    return out;
}

bool WAVEFORMATEX::FromBytes(const BYTE* bytes, size_t size, WAVEFORMATEX& format)
{
    // The first 16 bytes hold the fields up to wBitsPerSample; cbSize is optional. On failure the
    // caller's format is left untouched.
    if (!bytes || size < 16)
        return false;
    format.wFormatTag = static_cast<WORD>(GetLe(bytes, 2));
    format.nChannels = static_cast<WORD>(GetLe(bytes + 2, 2));
    format.nSamplesPerSec = GetLe(bytes + 4, 4);
    format.nAvgBytesPerSec = GetLe(bytes + 8, 4);
    format.nBlockAlign = static_cast<WORD>(GetLe(bytes + 12, 2));
    format.wBitsPerSample = static_cast<WORD>(GetLe(bytes + 14, 2));
    format.cbSize = size >= 18 ? static_cast<WORD>(GetLe(bytes + 16, 2)) : 0;
    return true;
}

bool CMediaType::GetWaveFormat(WAVEFORMATEX& wave) const
{
    // The format GUID is tested first, so a block of another kind is not read as a wave format.
    return formattype == FORMAT_WaveFormatEx && WAVEFORMATEX::FromBytes(format.data(), format.size(), wave);
}

void CMediaType::SetWaveFormat(const WAVEFORMATEX& wave)
{
    formattype = FORMAT_WaveFormatEx;
    format = wave.ToBytes();
}

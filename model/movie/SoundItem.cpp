/*
 * Holds one library sound together with its compression choice and optional custom output format,
 * and turns these into the settings used for export. The sound object and the output format are
 * owned and either may be missing, so copying, comparing and storing each handle that case.
 * Storing and loading must keep the same field order and the same version limits, because the
 * record carries no field names or tags.
 */
#include "model/movie/SoundItem.h"

#include "model/movie/MovieModel.h"
#include "platform/Archive.h"
#include "platform/Paths.h"

#include <cstring>

namespace {

int SampleRateOfCode(int rateCode)
{
    // Codes other than 1 and 2, 0 among them, give 44100.
    return rateCode == 1 ? 11025 : (rateCode == 2 ? 22050 : 44100);
}

} // namespace

CSoundItem::CSoundItem(const CSoundItem& other)
    : CLibItem(other),
      m_compression(other.m_compression),
      m_id(other.m_id),
      m_name(other.m_name),
      m_path(other.m_path),
      m_linkage(other.m_linkage),
      m_folderId(other.m_folderId)
{
    // Both owned parts are duplicated, since two items holding one pointer would free it twice; a
    // missing part stays missing in the copy.
    if (other.m_object)
        m_object.reset(other.m_object->Clone());
    if (other.m_outputFormat)
        m_outputFormat = std::make_unique<SoundSettings>(*other.m_outputFormat);
}

std::unique_ptr<CSoundItem> CSoundItem::Clone() const
{
    return std::unique_ptr<CSoundItem>(new CSoundItem(*this));
}

void CSoundItem::InitFromFile(const CString& path)
{
    m_object.reset(NewSoundObject());
    m_outputFormat = std::make_unique<SoundSettings>();
    m_name = GetPathFileName(path);
    m_path = path;
    m_id = -1;
    m_next = nullptr;
}

void CSoundItem::SetInstance(CSoundObject* object)
{
    // Resetting the pointer to the object it already holds would free that object and leave the
    // item with a dangling pointer.
    if (object != m_object.get())
        m_object.reset(object);
}

void CSoundItem::SetFormat(int sampleRate, int kbps, int channels)
{
    if (!m_outputFormat)
        m_outputFormat = std::make_unique<SoundSettings>();
    *m_outputFormat = SoundSettings{sampleRate, kbps, channels};
}

void CSoundItem::SetNameAndPath(const CString& name, const CString& path)
{
    m_name = name;
    m_path = path;
}

BOOL CSoundItem::IsSameSound(const CSoundItem& other) const
{
    if (m_compression != other.m_compression)
        return FALSE;
    // A missing output format compares as all zeros, so it matches another missing one but not one
    // holding the usual defaults.
    const SoundSettings none{0, 0, 0};
    const SoundSettings& a = m_outputFormat ? *m_outputFormat : none;
    const SoundSettings& b = other.m_outputFormat ? *other.m_outputFormat : none;
    if (a.m_sampleRate != b.m_sampleRate || a.m_kbps != b.m_kbps || a.m_channels != b.m_channels)
        return FALSE;
    // With an object missing on either side, the items match only if both lack one.
    if (!m_object || !other.m_object)
        return m_object == other.m_object;
    const CSoundObject& x = *m_object;
    const CSoundObject& y = *other.m_object;
    // The sizes must agree before memcmp reads that length from both buffers, and empty data skips
    // the call because it may have no buffer. The bit rate, the exact sample rate and the source
    // fields take no part in the comparison.
    return x.m_formatCode == y.m_formatCode && x.m_rateCode == y.m_rateCode && x.m_sampleSizeFlag == y.m_sampleSizeFlag
        && x.m_stereoFlag == y.m_stereoFlag && x.m_sampleCount == y.m_sampleCount && x.m_seekSamples == y.m_seekSamples
        && x.GetDataSize() == y.GetDataSize()
        && (x.GetDataSize() == 0 || std::memcmp(x.GetData(), y.GetData(), size_t(x.GetDataSize())) == 0);
}

SoundSettings CSoundItem::GetExportFormat(const CMovieModel& movie) const
{
    const SoundSettings custom = m_outputFormat ? *m_outputFormat : SoundSettings();
    switch (m_compression) {
    case OwnProperties:
        if (!m_object)
            return SoundSettings();
        // An MP3 sound with rate code 2, bit rate 128000 and stereo flag 1 gives 22050 Hz, 128
        // kbit/s and 2 channels. Other sound formats take their kbit/s from the custom format, or
        // from its defaults when there is none.
        return SoundSettings{SampleRateOfCode(m_object->m_rateCode),
                             m_object->m_formatCode == kSoundFormatMp3 ? m_object->m_bitRate / 1000 : custom.m_kbps,
                             m_object->m_stereoFlag + 1};
    case CustomFormat:
        return custom;
    default:
        return SoundSettings{movie.m_soundSampleRate, movie.m_soundBitRate, movie.m_stereo ? 2 : 1};
    }
}

void CSoundItem::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading()) {
        ReadSound(ar, version);
        return;
    }
    ar << int32_t(m_id) << m_name << m_path << int32_t(m_folderId) << int32_t(m_compression);
    // An item that never had a sound is stored as an empty one.
    const CSoundObject empty;
    const CSoundObject& sound = m_object ? *m_object : empty;
    // The casts fix the width of each field in the record: four single bytes, a 32-bit count and a
    // 16-bit seek value make the 10 header bytes counted in MinRecordBytes.
    ar << uint8_t(sound.m_formatCode) << uint8_t(sound.m_rateCode) << uint8_t(sound.m_sampleSizeFlag)
       << uint8_t(sound.m_stereoFlag) << int32_t(sound.m_sampleCount) << int16_t(sound.m_seekSamples);
    ar << int32_t(sound.GetDataSize());
    ar.Write(sound.GetData(), size_t(sound.GetDataSize()));
    ar << int32_t(sound.m_reserved);
    // A missing output format is stored as the defaults, so an item that is loaded again has one
    // even if the stored item did not.
    const SoundSettings format = m_outputFormat ? *m_outputFormat : SoundSettings();
    ar << int32_t(format.m_sampleRate) << int32_t(format.m_kbps) << int32_t(format.m_channels);
    ar << int32_t(sound.m_sampleRate) << int32_t(sound.m_bitRate);
    if (version >= 8)
        ar << int32_t(sound.m_sourceRate) << int32_t(sound.m_sourceChannels) << int32_t(sound.m_sourceBitRate);
}

void CSoundItem::ReadSound(CArchive& ar, int version)
{
    int32_t id, folderId, compression;
    ar >> id >> m_name >> m_path >> folderId >> compression;
    m_id = id;
    m_folderId = folderId;
    m_compression = compression;

    // The object is filled under a local owner, so a throw on the way frees it and leaves the
    // item's previous object and output format in place. The id, names, folder and compression
    // have already been overwritten by then.
    std::unique_ptr<CSoundObject, ObjectDeleter> sound(NewSoundObject());
    uint8_t formatCode, rateCode, sampleSizeFlag, stereoFlag;
    int32_t sampleCount, dataSize, reserved;
    int16_t seekSamples;
    ar >> formatCode >> rateCode >> sampleSizeFlag >> stereoFlag >> sampleCount >> seekSamples >> dataSize;
    // The size comes from the file: it must fit in what is left before any
    // memory is taken for it.
    if (dataSize < 0)
        throw CArchiveException(CArchiveException::genericException, ar.GetFile()->GetFilePath());
    ar.EnsureRemaining(uint64_t(dataSize));
    if (!sound->AllocData(dataSize))
        throw CArchiveException(CArchiveException::genericException, ar.GetFile()->GetFilePath());
    ar.ReadExact(sound->GetData(), size_t(dataSize));
    sound->m_formatCode = formatCode;
    sound->m_rateCode = rateCode;
    sound->m_sampleSizeFlag = sampleSizeFlag;
    sound->m_stereoFlag = stereoFlag;
    sound->m_sampleCount = sampleCount;
    sound->m_seekSamples = seekSamples;
    ar >> reserved;
    sound->m_reserved = reserved;

    SoundSettings format;
    ar >> format.m_sampleRate >> format.m_kbps >> format.m_channels;
    // In records older than these versions the fields are absent, so the new object keeps its
    // initial values and nothing is read that belongs to the next record.
    if (version >= 3) {
        int32_t sampleRate, bitRate;
        ar >> sampleRate >> bitRate;
        sound->m_sampleRate = sampleRate;
        sound->m_bitRate = bitRate;
    }
    if (version >= 8) {
        int32_t sourceRate, sourceChannels, sourceBitRate;
        ar >> sourceRate >> sourceChannels >> sourceBitRate;
        sound->m_sourceRate = sourceRate;
        sound->m_sourceChannels = sourceChannels;
        sound->m_sourceBitRate = sourceBitRate;
    }
    m_object = std::move(sound);
    m_outputFormat = std::make_unique<SoundSettings>(format);
}

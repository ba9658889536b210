// Bitmaps, sounds and the sounds of frames.

#include "swf/export/MovieBuilder.h"

#include "model/movie/BitmapItem.h"
#include "model/movie/FrameSound.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SoundItem.h"
#include "mordalen/Mordalen.h"
#include "mordalen/sound/SoundObject.h"
#include "platform/StringTable.h"
#include "swf/export/ExportMovieWork.h"

#include <QImage>

std::unique_ptr<CBitmapDesc> CMovieBuilder::BuildBitmap(const CBitmapItem& item)
{
    auto record = std::make_unique<CBitmapDesc>();
    const QImage& image = item.GetImage();
    if (!image.isNull()) {
        // The record owns pixels of its own, apart from the item's. If the copy fails, it comes
        // back null and the record goes without an image.
        auto copy = std::make_unique<QImage>(image.copy(0, 0, image.width(), image.height()));
        if (!copy->isNull())
            record->m_image = std::move(copy);
    }
    record->m_hasAlpha = item.HasAlpha() ? 1 : 0;
    const CBitmapExportSettings& settings = item.m_exportSettings;
    record->m_jpegQuality = settings.m_useDocumentQuality ? m_movie->m_jpegQuality : settings.m_quality;
    // An item whose format was never chosen goes out as JPEG, like one set to it.
    record->m_compression = settings.m_format == CBitmapExportSettings::Unchosen
            || settings.m_format == CBitmapExportSettings::Jpeg
        ? kBitmapJpeg
        : kBitmapLossless;
    ApplyLinkage(*record, item.m_linkage);
    return record;
}

// Converts the item's sound into a new object, or clones the source when conversion fails but its
// data can be written unchanged. Null leaves the sound without a character, and BuildSoundInfo
// then leaves it out of the frame.
std::unique_ptr<CSoundObject> CMovieBuilder::BuildSound(const CSoundItem& item)
{
    const CSoundObject* source = item.GetInstance();
    const SoundSettings settings = item.GetExportFormat(*m_movie);
    std::unique_ptr<CSoundObject> sound(NewSoundObject());
    sound->m_work = m_work;
    if (!source || !source->ConvertTo(sound.get(), &settings)) {
        // Formats the converter cannot decode are written as they are; a
        // sound with nothing to write is left out rather than written empty.
        const bool keptAsIs = source && source->GetDataSize() > 0 && source->m_formatCode != kSoundFormatMp3
            && source->m_formatCode != kSoundFormatRawNative && source->m_formatCode != kSoundFormatRawLittleEndian;
        if (!keptAsIs) {
            ReportProblem(FormatResString(IDS_SOUND_NOT_CONVERTED, item.m_name.GetString()));
            return nullptr;
        }
        sound.reset(source->Clone());
    }
    // The work is lent for the conversion only; the finished record must not hold on to it.
    sound->m_work = nullptr;
    ApplyLinkage(*sound, item.m_linkage);
    return sound;
}

std::unique_ptr<CSoundInfoDesc> CMovieBuilder::BuildSoundInfo(const CFrameSound& frameSound)
{
    auto info = std::make_unique<CSoundInfoDesc>();
    info->m_soundId = uint16_t(DefineSound(frameSound.m_soundId, 1));
    if (info->m_soundId == 0)
        return nullptr;
    // Ids start at 1, so the record of id 1 is at index 0. The cast holds because DefineSound puts
    // nothing but sound objects under its ids.
    const auto& sound = static_cast<const CSoundObject&>(*m_description->m_header->m_dictionary[info->m_soundId - 1]);
    static constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
    // The mask keeps the index inside the table: rate code 2 gives 22050.
    frameSound.ToSwfSoundInfo(*info, uint32_t(sound.m_sampleCount), kRates[sound.m_rateCode & 3]);
    return info;
}

/*
 * Switches a bitmap's export between JPEG at its own quality and JPEG at the movie's, and stores
 * the settings as three 32-bit integers.
 */
#include "model/movie/BitmapExportSettings.h"

#include "platform/Archive.h"

void CBitmapExportSettings::SetJpegQuality(int quality)
{
    m_format = Jpeg;
    m_useDocumentQuality = 0;
    m_quality = quality;
}

void CBitmapExportSettings::SetJpegDocumentQuality()
{
    // m_quality keeps its last value and is still saved.
    m_format = Jpeg;
    m_useDocumentQuality = 1;
}

void CBitmapExportSettings::Serialize(CArchive& ar, int)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_format) << int32_t(m_useDocumentQuality) << int32_t(m_quality);
        return;
    }
    int32_t format, useDocumentQuality, quality;
    ar >> format >> useDocumentQuality >> quality;
    m_format = format;
    m_useDocumentQuality = useDocumentQuality;
    m_quality = quality;
}

#pragma once

// How a bitmap is compressed in the exported movie: JPEG at its own or the
// movie's quality, or lossless.

#include "model/movie/ModelObject.h"

class CBitmapExportSettings : public CModelObject
{
public:
    enum Format { Unchosen = 0, Jpeg = 1, Lossless = 2 };

    static constexpr unsigned RecordBytes = 12;

    CBitmapExportSettings() = default;
    CBitmapExportSettings(const CBitmapExportSettings&) = default;
    CBitmapExportSettings& operator=(const CBitmapExportSettings&) = default;

    void SetJpegQuality(int quality);
    void SetJpegDocumentQuality();
    void SetLossless() { m_format = Lossless; }
    // An unchosen format is exported as JPEG.
    bool IsJpeg() const { return m_format != Lossless; }
    bool IsLossless() const { return m_format == Lossless; }

    void Serialize(CArchive& ar, int version) override;

    int m_format = Unchosen;
    // Set: the movie's JPEG quality applies.
    int m_useDocumentQuality = 0;
    int m_quality = 100;
};

#pragma once

// A library bitmap: the picture's encoded bytes (the file as imported, or an
// encoding of a picture made in memory), the picture decoded from them on
// first use, an optional buffer of pixels for the stage, its linkage and its
// export settings.
//
// The encoded bytes are the picture: every way of setting a picture encodes
// it first and decodes from the bytes, so the bytes are saved, copied and
// exported unchanged and a JPEG loses nothing however often it is saved.

#include "model/movie/BitmapExportSettings.h"
#include "model/movie/ImageHelpers.h"
#include "model/movie/LinkageInfo.h"
#include "model/movie/ModelObject.h"
#include "platform/Types.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CProgressWork;

class CBitmapItem : public CLibItem
{
public:
    // Id, two empty names, the folder id, the linkage, the export
    // settings and an empty byte array.
    static constexpr uint32_t MinRecordBytes =
        4 + 1 + 1 + 4 + CLinkageInfo::MinRecordBytes + CBitmapExportSettings::RecordBytes + 2;

    CBitmapItem() = default;
    ~CBitmapItem() override = default;
    CBitmapItem& operator=(const CBitmapItem&) = delete;

    bool IsBitmap() const override { return true; }
    // A copy with the same picture bytes and settings; no pixel buffer, no
    // next link.
    std::unique_ptr<CBitmapItem> Clone() const;

    // Frees the picture and the pixel buffer and empties name and path.
    void Clear();
    // Takes the file's bytes as the picture; FALSE when the file cannot be
    // read or holds no picture within the size limits (see GetLastError).
    BOOL LoadFromFile(const CString& path);
    BOOL Reload(const CString& name, const CString& path);
    // A null name or path gives an empty one.
    void SetNameAndPath(const char* name, const char* path);
    // Replaces the picture with the image saved by the encoder (by default
    // the one of its raw format, see GetImageEncoderClsid).
    BOOL SetImage(const QImage& image, ImageFormat rawFormat = ImageFormat::MemoryBMP,
                  std::optional<ImageFormat> encoder = std::nullopt);
    // Writes the picture as a file in its own format; FALSE with the reason
    // in GetLastError when it cannot.
    BOOL SaveToFile(const CString& path);
    // Fills the pixel buffer (blue, green, red, alpha in percent), reporting
    // its share of the range to the work; a stop request cancels the work.
    BOOL BuildPixelBuffer(CProgressWork* work, int range);

    // Pixels; 0 without a picture.
    int GetWidth() const { return m_header.size.width(); }
    int GetHeight() const { return m_header.size.height(); }
    BOOL HasAlpha() const;
    int64_t GetDataSize() const { return m_encoded.size(); }
    BOOL IsSameImage(const CBitmapItem& other) const;
    BOOL IsDifferentImage(const CBitmapItem& other) const { return !IsSameImage(other); }
    // Lossless for PNG and GIF pictures, JPEG for the others.
    void UpdateExportFormat();

    ImageFormat GetRawFormat() const { return m_header.format; }
    // The decoded picture; null when the bytes hold none.
    const QImage& GetImage() const;
    const QByteArray& GetEncodedImage() const { return m_encoded; }
    const std::vector<uint8_t>& GetPixelBuffer() const { return m_pixels; }
    // Why the picture could not be loaded, decoded or saved.
    const CString& GetLastError() const { return m_error; }

    void Serialize(CArchive& ar, int version) override;

    CBitmapItem* GetNext() const { return m_next; }

    int m_id = 0;
    CString m_name;
    CString m_path;
    CLinkageInfo m_linkage;
    CBitmapExportSettings m_exportSettings;
    // The library folder that lists the item (0: the top level); the model
    // only copies and stores it.
    int m_folderId = 0;

private:
    template <class T>
    friend class CModelList;

    CBitmapItem(const CBitmapItem& other);
    // Makes the bytes the picture: reads the header, decodes later.
    bool TakeEncoded(QByteArray bytes);
    void FreePicture();

    QByteArray m_encoded;
    ImageHeader m_header;
    mutable QImage m_image;
    mutable bool m_decoded = false;
    std::vector<uint8_t> m_pixels;
    mutable CString m_error;
    CBitmapItem* m_next = nullptr;
};


// A new item from a file or an image; null (the reason in *error when
// given) when it cannot be made.
std::unique_ptr<CBitmapItem> CreateBitmapItemFromFile(const CString& path, CString* error = nullptr);
std::unique_ptr<CBitmapItem> CreateBitmapItemFromImage(const QImage& image,
                                                       ImageFormat rawFormat = ImageFormat::MemoryBMP,
                                                       std::optional<ImageFormat> encoder = std::nullopt);

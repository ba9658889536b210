/*
 * Holds a library picture as its encoded bytes and derives the rest from them. Files, images in
 * memory and archives all end in TakeEncoded, which reads the header at once and leaves the pixels
 * to the first GetImage. That decode fills mutable members, so const calls such as HasAlpha and
 * IsSameImage can change the item. Loading, decoding and saving share one m_error, which
 * FreePicture empties before a new picture is taken.
 */
#include "model/movie/BitmapItem.h"

#include "platform/Archive.h"
#include "platform/Paths.h"
#include "platform/ProgressWork.h"

#include <QFile>
#include <QSaveFile>

#include <memory>
#include <new>

// The members are listed by hand: one added to the class but not here starts at its default in
// every copy.
CBitmapItem::CBitmapItem(const CBitmapItem& other)
    : CLibItem(other),
      m_id(other.m_id),
      m_name(other.m_name),
      m_path(other.m_path),
      m_linkage(other.m_linkage),
      m_exportSettings(other.m_exportSettings),
      m_folderId(other.m_folderId),
      m_encoded(other.m_encoded),
      m_header(other.m_header),
      m_image(other.m_image),
      m_decoded(other.m_decoded),
      m_error(other.m_error)
{
}

std::unique_ptr<CBitmapItem> CBitmapItem::Clone() const
{
    return std::unique_ptr<CBitmapItem>(new CBitmapItem(*this));
}

void CBitmapItem::FreePicture()
{
    m_pixels = {};
    m_image = QImage();
    m_decoded = false;
    m_encoded.clear();
    m_header = ImageHeader();
    m_error.Empty();
}

void CBitmapItem::Clear()
{
    FreePicture();
    m_name.Empty();
    m_path.Empty();
}

bool CBitmapItem::TakeEncoded(QByteArray bytes)
{
    FreePicture();
    m_encoded = std::move(bytes);
    if (ReadImageHeader(m_encoded, &m_header, &m_error))
        return true;
    // The bytes stay, so that saving loses nothing; there is no picture.
    m_header = ImageHeader();
    // Counts as decoded with a null image, so GetImage does not try the bytes again and m_error
    // keeps the header's reason.
    m_decoded = true;
    return false;
}

BOOL CBitmapItem::LoadFromFile(const CString& path)
{
    Clear();
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = CString::FromQString(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        return FALSE;
    }
    QByteArray bytes = file.readAll();
    // Set before the bytes are checked: a file that opens but holds no usable picture still leaves
    // its path and name in the item.
    m_path = path;
    m_name = GetPathFileName(path);
    if (!TakeEncoded(std::move(bytes))) {
        m_error = path + ": " + m_error;
        return FALSE;
    }
    UpdateExportFormat();
    return TRUE;
}

BOOL CBitmapItem::Reload(const CString& name, const CString& path)
{
    SetNameAndPath(name, path);
    return LoadFromFile(path);
}

void CBitmapItem::SetNameAndPath(const char* name, const char* path)
{
    m_name = name ? name : "";
    m_path = path ? path : "";
}

BOOL CBitmapItem::SetImage(const QImage& image, ImageFormat rawFormat, std::optional<ImageFormat> encoder)
{
    Clear();
    QByteArray bytes;
    if (!EncodeImage(image, encoder.value_or(GetImageEncoderClsid(image, rawFormat)), &bytes, &m_error))
        return FALSE;
    if (!TakeEncoded(std::move(bytes)))
        return FALSE;
    UpdateExportFormat();
    return TRUE;
}

BOOL CBitmapItem::SaveToFile(const CString& path)
{
    if (m_header.format == ImageFormat::Undefined) {
        m_error = path + ": the bitmap holds no picture to save.";
        return FALSE;
    }
    // QSaveFile writes to a temporary file that replaces the target only in commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly) || file.write(m_encoded) != m_encoded.size() || !file.commit()) {
        m_error = CString::FromQString(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        return FALSE;
    }
    return TRUE;
}

const QImage& CBitmapItem::GetImage() const
{
    if (!m_decoded) {
        // Set before the attempt, so bytes that fail to decode are tried once and later calls
        // return the null image.
        m_decoded = true;
        if (!DecodeImage(m_encoded, &m_image, &m_error))
            m_image = QImage();
    }
    return m_image;
}

BOOL CBitmapItem::HasAlpha() const
{
    return GetImage().hasAlphaChannel();
}

BOOL CBitmapItem::BuildPixelBuffer(CProgressWork* work, int range)
{
    m_pixels = {};
    const QImage& picture = GetImage();
    if (picture.isNull())
        return FALSE;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    if (argb.isNull())
        return FALSE;
    try {
        // size_t comes first so that the product is not formed in int: 30000 by 30000 pixels need
        // 3,600,000,000 bytes.
        m_pixels.resize(size_t(width) * height * 4);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // Positions from the start, so that a share smaller than the row count
    // still moves the bar.
    const double step = work ? double(range) / height : 0.0;
    const int start = work ? work->GetPos() : 0;
    uint8_t* out = m_pixels.data();
    for (int y = 0; y < height; ++y) {
        if (work && work->IsStopped())
            work->Cancel();
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = uint8_t(qBlue(line[x]));
            out[1] = uint8_t(qGreen(line[x]));
            out[2] = uint8_t(qRed(line[x]));
            // Rounds down: 255 gives 100, 128 gives 50, and 1 or 2 give 0.
            out[3] = uint8_t(qAlpha(line[x]) * 100 / 255);
        }
        // A range of 10 over 40 rows makes the step 0.25: the fourth row moves the bar by 1, the
        // last one to start + 10.
        if (work)
            work->SetPos(start + int((y + 1) * step), TRUE);
    }
    return TRUE;
}

BOOL CBitmapItem::IsSameImage(const CBitmapItem& other) const
{
    // Equal bytes settle it without decoding; differing bytes may still hold the same picture, so
    // the decoded images are compared.
    if (m_encoded == other.m_encoded)
        return TRUE;
    return AreImagesEqual(GetImage(), GetRawFormat(), other.GetImage(), other.GetRawFormat());
}

void CBitmapItem::UpdateExportFormat()
{
    const ImageFormat raw = GetRawFormat();
    m_exportSettings.m_format = raw == ImageFormat::PNG || raw == ImageFormat::GIF ? CBitmapExportSettings::Lossless
                                                                                   : CBitmapExportSettings::Jpeg;
}

// Loading does not call UpdateExportFormat, so the stored export format holds.
void CBitmapItem::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << m_name << m_path << int32_t(m_folderId);
        m_linkage.Serialize(ar, version);
        m_exportSettings.Serialize(ar, version);
        ar.WriteByteArray(m_encoded.constData(), uint32_t(m_encoded.size()));
        return;
    }
    int32_t id, folderId;
    ar >> id >> m_name >> m_path;
    // Version 0 has one more integer here; unless it is read past, the fields after it shift by
    // four bytes.
    if (version == 0) {
        int32_t dropped;
        ar >> dropped;
    }
    ar >> folderId;
    m_id = id;
    m_folderId = folderId;
    m_linkage.Serialize(ar, version);
    m_exportSettings.Serialize(ar, version);
    const uint32_t count = ar.ReadCount();
    // The count comes from the archive, so this stands before the allocation it sizes.
    ar.EnsureRemaining(count);
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    ar.ReadExact(bytes.data(), count);
    // A damaged picture keeps its bytes and leaves the item without a
    // picture; GetLastError says why.
    TakeEncoded(std::move(bytes));
}

std::unique_ptr<CBitmapItem> CreateBitmapItemFromFile(const CString& path, CString* error)
{
    auto item = std::make_unique<CBitmapItem>();
    if (!item->LoadFromFile(path)) {
        // The reason lives in the item, which is destroyed on return, so it is copied out first;
        // on success *error is left untouched.
        if (error)
            *error = item->GetLastError();
        return nullptr;
    }
    return item;
}

std::unique_ptr<CBitmapItem> CreateBitmapItemFromImage(const QImage& image, ImageFormat rawFormat,
                                                       std::optional<ImageFormat> encoder)
{
    auto item = std::make_unique<CBitmapItem>();
    if (!item->SetImage(image, rawFormat, encoder))
        return nullptr;
    return item;
}

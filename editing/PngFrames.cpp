#include "editing/PngFrames.h"

#include "model/movie/ImageHelpers.h"
#include "platform/Paths.h"

#include <QFile>
#include <QImageReader>
#include <QImageWriter>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void AddReason(CString* error, const CString& reason)
{
    if (!error->IsEmpty())
        *error += "\n";
    *error += reason;
}

// Writes the picture to a file that this call creates, so that nothing
// planted under the name is followed or overwritten.
bool WriteNewPng(const QImage& image, const QByteArray& encoder, const CString& path, CString* reason)
{
    const int fd = ::open(path.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *reason = path + ": " + std::strerror(errno);
        return false;
    }
    QFile file;
    file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    QImageWriter writer(&file, encoder);
    if (writer.write(image) && file.flush())
        return true;
    *reason = path + ": " + CString::FromQString(writer.errorString());
    file.close();
    ::unlink(path.GetString());
    return false;
}

} // namespace

std::vector<CString> SaveImageAsPng(const char* imagePath, const char* outputBase, CString* error)
{
    std::vector<CString> names;
    QImageReader reader(QString::fromUtf8(imagePath));
    ImageHeader header;
    CString reason;
    if (!PrepareImageReader(reader, &header, &reason)) {
        AddReason(error, CString(imagePath) + ": " + reason);
        return names;
    }
    QByteArray encoder;
    if (GetEncoderClsidByMime("image/png", &encoder) < 0) {
        AddReason(error, "No writer can save PNG pictures.");
        return names;
    }
    for (int frame = 1; reader.canRead(); ++frame) {
        QImage image;
        // Frames are decoded in turn: one that does not decode ends the
        // image, as the frames after it cannot be reached.
        if (!reader.read(&image)) {
            AddReason(error, CString(imagePath) + ": " + CString::FromQString(reader.errorString()));
            break;
        }
        CString name;
        name.Format("%s %d", outputBase, frame);
        if (WriteNewPng(image, encoder, name + ".png", &reason))
            names.push_back(name);
        else
            AddReason(error, reason);
    }
    return names;
}

CPngFrameFolder::CPngFrameFolder(const char* imagePath)
{
    // Never a folder relative to the working folder.
    const CString temp = GetTempDir();
    if (temp.IsEmpty())
        return;
    m_folder = std::make_unique<QTemporaryDir>((temp + "frames-XXXXXX").ToQString());
    if (m_folder->isValid())
        m_base = CString::FromQString(m_folder->path()) + "/" + GetPathTitleOrName(GetPathFileName(imagePath));
}

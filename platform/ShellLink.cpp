/*
 * Finds the path that a shortcut stands for. ResolveShellLink checks the kind of file first: a
 * symbolic link goes through realpath, and everything else is parsed as a binary link by
 * ResolveLinkFile. The parser reads the whole file into memory and walks it with one cursor,
 * because the position of each optional section follows from the sizes of those before it.
 * LinkReader does the bounds checks, and the helpers report a short or broken section by returning
 * false. Two candidate paths come out of the walk, a relative one and a recorded full one, and the
 * choice between them is made last.
 */
#include "platform/ShellLink.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

// The Shell Link binary format: a 76-byte header with the link class id,
// then optional sections selected by the header's flags.
constexpr uint32_t kHeaderSize = 0x4C;
constexpr uint8_t kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
// These bits belong to the header's flags, except kVolumeIdAndLocalBasePath, which is tested
// against the link info's own flags field.
constexpr uint32_t kHasTargetIdList = 0x01;
constexpr uint32_t kHasLinkInfo = 0x02;
constexpr uint32_t kHasName = 0x04;
constexpr uint32_t kHasRelativePath = 0x08;
constexpr uint32_t kIsUnicode = 0x80;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x01;
// The limit is 1,048,576 bytes, checked before the file is read into memory.
constexpr qint64 kMaxLinkSize = 1 << 20;

// Bounds-checked little-endian reads over the file's bytes.
class LinkReader
{
public:
    // The reader keeps a reference, so the byte array must outlive it.
    explicit LinkReader(const QByteArray& data) : m_data(data) {}

    // Subtracting from the size avoids the wrap-around that offset + count could have. With 100
    // bytes, offset 98 and count 4, the test is 4 <= 2 and fails.
    bool Has(size_t offset, size_t count) const { return offset <= size() && count <= size() - offset; }
    size_t size() const { return static_cast<size_t>(m_data.size()); }

    bool U16(size_t offset, uint32_t& value) const
    {
        if (!Has(offset, 2))
            return false;
        value = Byte(offset) | (Byte(offset + 1) << 8);
        return true;
    }

    bool U32(size_t offset, uint32_t& value) const
    {
        if (!Has(offset, 4))
            return false;
        value = Byte(offset) | (Byte(offset + 1) << 8) | (Byte(offset + 2) << 16) | (Byte(offset + 3) << 24);
        return true;
    }

    // A NUL-terminated single-byte string starting at offset, within limit.
    bool AnsiZ(size_t offset, size_t limit, QString& text) const
    {
        size_t end = offset;
        while (end < limit && end < size() && m_data[static_cast<qsizetype>(end)] != '\0')
            ++end;
        // Stopping at the limit or at the end of the data means no NUL was found; text is then
        // left as it was.
        if (end >= limit || end >= size())
            return false;
        text = QString::fromLocal8Bit(m_data.constData() + offset, static_cast<qsizetype>(end - offset));
        return true;
    }

    // A NUL-terminated UTF-16 string starting at offset, within limit.
    bool UnicodeZ(size_t offset, size_t limit, QString& text) const
    {
        QString out;
        for (size_t at = offset;; at += 2) {
            uint32_t unit = 0;
            // The limit is tested as well as the file's end, so a string can't run on into the
            // next section.
            if (at + 2 > limit || !U16(at, unit))
                return false;
            if (unit == 0)
                break;
            out.append(QChar(static_cast<char16_t>(unit)));
        }
        text = out;
        return true;
    }

    const char* Raw(size_t offset) const { return m_data.constData() + offset; }

private:
    // The cast to uint8_t prevents sign extension: a byte 0xC0 would otherwise widen to 0xFFFFFFC0
    // and spoil the values combined from it.
    uint32_t Byte(size_t offset) const { return static_cast<uint8_t>(m_data[static_cast<qsizetype>(offset)]); }

    const QByteArray& m_data;
};

// The target recorded in the link info's local base path and common suffix.
bool ReadLinkInfoPath(const LinkReader& reader, size_t at, QString& path)
{
    uint32_t size = 0, headerSize = 0, flags = 0, baseOffset = 0, suffixOffset = 0;
    if (!reader.U32(at, size) || !reader.Has(at, size) || !reader.U32(at + 4, headerSize) ||
        !reader.U32(at + 8, flags) || !reader.U32(at + 16, baseOffset) || !reader.U32(at + 24, suffixOffset))
        return false;
    if (!(flags & kVolumeIdAndLocalBasePath))
        return false;
    // The offsets in the section count from its own start, so the end of the section is at + size.
    const size_t limit = at + size;
    QString base, suffix;
    uint32_t baseUnicode = 0, suffixUnicode = 0;
    // The two Unicode offsets take up bytes 28 to 35, so they are present just when the header is
    // at least 36 (0x24) bytes long. A zero base offset selects the single-byte strings instead.
    if (headerSize >= 0x24 && reader.U32(at + 28, baseUnicode) && reader.U32(at + 32, suffixUnicode) && baseUnicode) {
        if (!reader.UnicodeZ(at + baseUnicode, limit, base))
            return false;
        // The suffix is optional: if it can't be read it stays empty and the base alone becomes
        // the path.
        if (suffixUnicode)
            reader.UnicodeZ(at + suffixUnicode, limit, suffix);
    } else {
        if (!reader.AnsiZ(at + baseOffset, limit, base))
            return false;
        if (suffixOffset)
            reader.AnsiZ(at + suffixOffset, limit, suffix);
    }
    path = base + suffix;
    return !path.isEmpty();
}

// Skips one counted string of the string-data section and returns it.
bool ReadCountedString(const LinkReader& reader, size_t& at, bool unicode, QString& text)
{
    uint32_t count = 0;
    if (!reader.U16(at, count))
        return false;
    // The count is in characters, not bytes, and no terminator is stored. A Unicode string of 5
    // takes 10 bytes, and the cursor then moves 12 with the count field.
    size_t bytes = static_cast<size_t>(count) * (unicode ? 2 : 1);
    if (!reader.Has(at + 2, bytes))
        return false;
    if (unicode) {
        text.clear();
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t unit = 0;
            reader.U16(at + 2 + 2 * i, unit);
            text.append(QChar(static_cast<char16_t>(unit)));
        }
    } else {
        text = QString::fromLocal8Bit(reader.Raw(at + 2), static_cast<qsizetype>(count));
    }
    // The cursor moves only on success, past the count field and the text.
    at += 2 + bytes;
    return true;
}

// The folder separators of a recorded path made ours.
QString LocalSeparators(QString path)
{
    return path.replace('\\', '/');
}

HRESULT ResolveLinkFile(const char* linkPath, CString& target)
{
    QFile file(QString::fromUtf8(linkPath));
    if (!file.open(QIODevice::ReadOnly))
        return HRESULT_FILE_NOT_FOUND;
    if (file.size() > kMaxLinkSize)
        return E_FAIL;
    const QByteArray data = file.readAll();
    LinkReader reader(data);
    uint32_t headerSize = 0, flags = 0;
    // The order matters: Has confirms the full header before memcmp reads the class id at offset 4
    // through the unchecked Raw.
    if (!reader.U32(0, headerSize) || headerSize != kHeaderSize || !reader.Has(0, kHeaderSize) ||
        std::memcmp(reader.Raw(4), kLinkClsid, sizeof(kLinkClsid)) != 0 || !reader.U32(20, flags))
        return E_FAIL;

    size_t at = kHeaderSize;
    if (flags & kHasTargetIdList) {
        uint32_t idListSize = 0;
        if (!reader.U16(at, idListSize) || !reader.Has(at + 2, idListSize))
            return E_FAIL;
        // The id list's size leaves out its own two-byte field, hence the extra 2; the link info's
        // size below includes its own field.
        at += 2 + idListSize;
    }
    QString recorded;
    if (flags & kHasLinkInfo) {
        uint32_t infoSize = 0;
        if (!reader.U32(at, infoSize) || infoSize < 4 || !reader.Has(at, infoSize))
            return E_FAIL;
        // The result is ignored on purpose: a section without a usable path leaves recorded empty,
        // and the relative path may still serve. The cursor advances by infoSize either way.
        ReadLinkInfoPath(reader, at, recorded);
        at += infoSize;
    }
    const bool unicode = (flags & kIsUnicode) != 0;
    QString name, relative;
    // The name isn't used, but it must be read to bring the cursor to the relative path.
    if ((flags & kHasName) && !ReadCountedString(reader, at, unicode, name))
        return E_FAIL;
    if ((flags & kHasRelativePath) && !ReadCountedString(reader, at, unicode, relative))
        return E_FAIL;

    // A relative path that names an existing file beside the link wins; else
    // the recorded full path.
    if (!relative.isEmpty()) {
        QString folder = QString::fromUtf8(linkPath);
        // Keeps the folder with its slash: "/a/b/x.lnk" gives "/a/b/", and a relative "..\c.txt"
        // then becomes "/a/c.txt". Without a slash lastIndexOf gives -1 and the folder becomes
        // empty.
        folder.truncate(folder.lastIndexOf('/') + 1);
        QString candidate = QDir::cleanPath(folder + LocalSeparators(relative));
        // With no recorded path to fall back on, the candidate is returned even if no such file
        // exists.
        if (QFile::exists(candidate) || recorded.isEmpty()) {
            target = CString::FromQString(candidate);
            return S_OK;
        }
    }
    if (recorded.isEmpty())
        return E_FAIL;
    target = CString::FromQString(LocalSeparators(recorded));
    return S_OK;
}

} // namespace

HRESULT ResolveShellLink(const char* linkPath, CString& target)
{
    // Emptied first, so that each error return below leaves an empty target.
    target.Empty();
    if (!linkPath || !*linkPath)
        return E_INVALIDARG;
    struct stat info {};
    // lstat describes the link itself, where stat would follow it and hide that it is one.
    if (::lstat(linkPath, &info) != 0)
        return HRESULT_FILE_NOT_FOUND;
    if (S_ISLNK(info.st_mode)) {
        // realpath allocates the result, which must be freed after the copy; it returns null for a
        // link whose target doesn't exist.
        char* resolved = ::realpath(linkPath, nullptr);
        if (!resolved)
            return HRESULT_FILE_NOT_FOUND;
        target = resolved;
        std::free(resolved);
        return S_OK;
    }
    return ResolveLinkFile(linkPath, target);
}

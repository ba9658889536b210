#include "platform/Archive.h"

#include <QString>

#include <algorithm>
#include <string>

CArchive::CArchive(CFile* file, unsigned mode, unsigned bufferSize)
    : m_file(file), m_loading((mode & load) != 0), m_bufferSize(std::max(bufferSize, 512u)),
      m_buffer(std::make_unique_for_overwrite<uint8_t[]>(m_bufferSize))
{
    if (m_loading) {
        m_loadNext = m_loadEnd = m_buffer.get();
        m_fileLength = m_file->GetLength();
        m_filePos = m_file->GetPosition();
    } else {
        m_storeNext = m_buffer.get();
        m_storeEnd = m_storeNext + m_bufferSize;
    }
}

CArchive::~CArchive()
{
    if (!m_closed && !m_loading) {
        try {
            Flush();
        } catch (const CException&) {
            // Nothing can be reported from a destructor; Close reports.
        }
    }
}

void CArchive::Flush()
{
    if (m_loading || m_storeNext == m_buffer.get())
        return;
    m_file->Write(m_buffer.get(), static_cast<unsigned>(m_storeNext - m_buffer.get()));
    m_storeNext = m_buffer.get();
}

void CArchive::MakeRoom()
{
    CheckStoring();
    Flush();
}

void CArchive::Close()
{
    Flush();
    m_closed = true;
}

void CArchive::Abort()
{
    if (!m_loading)
        m_storeNext = m_buffer.get();
    m_closed = true;
}

void CArchive::ThrowWrongMode() const
{
    throw CArchiveException(m_loading ? CArchiveException::readOnly : CArchiveException::writeOnly);
}

void CArchive::ThrowEndOfFile() const
{
    throw CArchiveException(CArchiveException::endOfFile, m_file->GetFilePath());
}

void CArchive::WriteThroughFile(const void* data, size_t count)
{
    CheckStoring();
    const auto* in = static_cast<const uint8_t*>(data);
    if (count > static_cast<size_t>(m_storeEnd - m_storeNext)) {
        Flush();
        // Large blocks go straight to the file.
        while (count >= m_bufferSize) {
            unsigned chunk = static_cast<unsigned>(std::min<size_t>(count, 1u << 30));
            m_file->Write(in, chunk);
            in += chunk;
            count -= chunk;
        }
    }
    if (count)
        std::memcpy(m_storeNext, in, count);
    m_storeNext += count;
}

void CArchive::FillBuffer()
{
    const unsigned n = m_file->Read(m_buffer.get(), m_bufferSize);
    m_loadNext = m_buffer.get();
    m_loadEnd = m_loadNext + n;
    m_filePos += n;
}

size_t CArchive::Read(void* data, size_t count)
{
    CheckLoading();
    auto* out = static_cast<uint8_t*>(data);
    size_t done = 0;
    while (done < count) {
        if (m_loadNext == m_loadEnd) {
            if (count - done >= m_bufferSize) {
                unsigned chunk = static_cast<unsigned>(std::min<size_t>(count - done, 1u << 30));
                unsigned n = m_file->Read(out + done, chunk);
                m_filePos += n;
                done += n;
                if (n < chunk)
                    break;
                continue;
            }
            FillBuffer();
            if (m_loadNext == m_loadEnd)
                break;
        }
        size_t n = std::min(count - done, static_cast<size_t>(m_loadEnd - m_loadNext));
        std::memcpy(out + done, m_loadNext, n);
        m_loadNext += n;
        done += n;
    }
    return done;
}

void CArchive::ReadExact(void* data, size_t count)
{
    if (Read(data, count) != count)
        ThrowEndOfFile();
}

CArchive& CArchive::operator>>(bool& v)
{
    uint8_t byte = 0;
    Get(byte);
    v = byte != 0;
    return *this;
}

CArchive& CArchive::WriteString(const CString& s)
{
    uint32_t length = static_cast<uint32_t>(s.GetLength());
    if (length < 0xFF) {
        *this << static_cast<uint8_t>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(length);
    } else {
        *this << static_cast<uint8_t>(0xFF) << static_cast<uint16_t>(0xFFFF) << length;
    }
    Write(s.GetString(), length);
    return *this;
}

CArchive& CArchive::ReadString(CString& s)
{
    uint8_t shortLength = 0;
    *this >> shortLength;
    uint32_t length = shortLength;
    bool wide = false;
    if (shortLength == 0xFF) {
        uint16_t word = 0;
        *this >> word;
        if (word == 0xFFFE) {
            // A wide string: the marker is followed by the length form again
            // and UTF-16 characters.
            wide = true;
            *this >> shortLength;
            length = shortLength;
            if (shortLength == 0xFF) {
                *this >> word;
                length = word;
            }
        } else {
            length = word;
        }
        if (length == 0xFFFF)
            *this >> length;
    }
    if (!wide) {
        EnsureRemaining(length);
        std::string text(length, '\0');
        ReadExact(text.data(), length);
        s = CString(std::move(text));
        return *this;
    }
    EnsureRemaining(static_cast<uint64_t>(length) * 2);
    std::u16string units(length, u'\0');
    ReadExact(units.data(), static_cast<size_t>(length) * 2);
    s = CString::FromQString(QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
    return *this;
}

void CArchive::WriteCount(uint32_t count)
{
    if (count < 0xFFFF) {
        *this << static_cast<uint16_t>(count);
    } else {
        *this << static_cast<uint16_t>(0xFFFF) << count;
    }
}

uint32_t CArchive::ReadCount()
{
    uint16_t word = 0;
    *this >> word;
    if (word != 0xFFFF)
        return word;
    uint32_t count = 0;
    *this >> count;
    return count;
}

void CArchive::WriteByteArray(const std::vector<uint8_t>& bytes)
{
    WriteByteArray(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void CArchive::WriteByteArray(const void* data, uint32_t count)
{
    WriteCount(count);
    Write(data, count);
}

void CArchive::ReadByteArray(std::vector<uint8_t>& bytes)
{
    uint32_t count = ReadCount();
    EnsureRemaining(count);
    bytes.resize(count);
    ReadExact(bytes.data(), count);
}

int32_t CArchive::CheckListCount(int32_t count, uint32_t minRecordBytes) const
{
    if (count < 0)
        throw CArchiveException(CArchiveException::badIndex, m_file->GetFilePath());
    EnsureRemaining(static_cast<uint64_t>(count) * std::max(minRecordBytes, 1u));
    return count;
}

#include "model/BitmapItem.h"

#include "platform/Archive.h"

#include <QImageReader>
#include <QBuffer>
#include <QByteArray>

CBitmapItem* CBitmapItem::Clone() const
{
    CBitmapItem* bitmap = new CBitmapItem;
    bitmap->m_id = m_id;
    bitmap->m_name = m_name;
    bitmap->m_linkage = m_linkage;
    bitmap->m_encoded = m_encoded;
    return bitmap;
}

void CBitmapItem::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << m_name;
        ar.WriteByteArray(m_encoded);
    } else {
        int32_t id;
        ar >> id >> m_name;
        m_id = id;
        ar.ReadByteArray(m_encoded);
    }
    m_linkage.Serialize(ar, version);
}

bool CBitmapItem::GetImageSize(int* width, int* height) const
{
    if (m_encoded.empty())
        return false;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(m_encoded.data()),
                                               static_cast<qsizetype>(m_encoded.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    *width = size.isValid() ? size.width() : 0;
    *height = size.isValid() ? size.height() : 0;
    return true;
}

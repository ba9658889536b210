#include "model/ShapeModel.h"

#include "model/MovieModel.h"
#include "platform/Archive.h"

CShapeModel* CShapeModel::Clone() const
{
    CShapeModel* shape = new CShapeModel;
    shape->m_id = m_id;
    shape->m_fillStyleId = m_fillStyleId;
    shape->m_lineStyleId = m_lineStyleId;
    shape->m_name = m_name;
    shape->m_linkage = m_linkage;
    return shape;
}

void CShapeModel::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << int32_t(m_id) << int32_t(m_fillStyleId) << int32_t(m_lineStyleId) << m_name;
    } else {
        int32_t id, fill, line;
        ar >> id >> fill >> line >> m_name;
        m_id = id;
        m_fillStyleId = fill;
        m_lineStyleId = line;
    }
    m_linkage.Serialize(ar, version);
}

bool CShapeModel::UsesBitmap(int bitmapId, const CMovieModel& movie) const
{
    if (m_fillStyleId == 0)
        return false;
    const CFillStyle* style = movie.GetFillStyles().Find(m_fillStyleId);
    return style && style->UsesBitmap(bitmapId);
}

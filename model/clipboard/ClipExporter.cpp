#include "model/clipboard/ClipExporter.h"

#include "model/clipboard/ClipContents.h"
#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "model/document/ProjectHeader.h"
#include "model/movie/TimelineKinds.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Messages.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr unsigned kExportBufferBytes = 4096;

// Writes the objects the map names, in ascending id order, as a counted list.
template <class Find>
void WriteCollected(CArchive& ar, const CIdMapBase::IdMap& ids, Find find, int version)
{
    std::vector<CModelObject*> objects;
    for (const auto& [id, unused] : ids)
        if (CModelObject* object = find(id))
            objects.push_back(object);
    ar.WriteListCount(static_cast<int32_t>(objects.size()));
    for (CModelObject* object : objects)
        object->Serialize(ar, version);
}

} // namespace

CClipExporter::CClipExporter(CMovieModel* movie) : CIdMapBase(movie)
{
}

CClipExporter::~CClipExporter() = default;

void CClipExporter::AddItem(int kind, int id)
{
    IdMap* map = GetMap(kind);
    if (!map || map->contains(id))
        return;
    switch (kind) {
    case CElementRef::Shape: AddShapeById(id); return;
    case CElementRef::Sound:
        if (m_movie->FindSound(id))
            (*map)[id] = id;
        return;
    case CElementRef::Bitmap:
        if (m_movie->FindBitmap(id))
            (*map)[id] = id;
        return;
    case CElementRef::Text:
        if (m_movie->FindText(id))
            (*map)[id] = id;
        return;
    default: AddTimelineById(kind, id); return;
    }
}

void CClipExporter::AddElement(const CElementInst& element)
{
    if (const CElementRef* ref = element.GetFirstRef())
        AddItem(ref->m_kind, ref->m_id);
}

void CClipExporter::AddTimeline(const CTimelineModel& timeline)
{
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        for (const CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
            if (!f->GetSound().IsEmpty())
                AddItem(CElementRef::Sound, f->GetSound().m_soundId);
            for (const CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                AddElement(*e);
        }
}

void CClipExporter::AddTimelineById(int kind, int id)
{
    IdMap* map = GetMap(kind);
    const CTimelineModel* timeline = m_movie->FindTimeline(ElementKindToTimelineKind(kind), id);
    if (!map || !CElementRef::IsSymbolKind(kind) || !timeline || map->contains(id))
        return;
    // Recorded before its content, so that a symbol nested in itself is
    // walked once.
    (*map)[id] = id;
    AddTimeline(*timeline);
}

void CClipExporter::AddShapeById(int id)
{
    const CShapeModel* shape = m_movie->FindShape(id);
    if (!shape || m_shapes.contains(id))
        return;
    AddShapeStyles(*shape);
    m_shapes[id] = id;
}

void CClipExporter::AddShapeStyles(const CShapeModel& shape)
{
    shape.VisitStyleIds([this](bool isFill, int id) { isFill ? AddFillStyle(id) : AddLineStyle(id); });
}

void CClipExporter::AddFillStyle(int id)
{
    const CFillStyle* style = m_movie->GetFillStyles().Find(id);
    if (!style || m_fillStyles.contains(id))
        return;
    m_fillStyles[id] = id;
    if (style->m_type == CFillStyle::Bitmap)
        AddItem(CElementRef::Bitmap, std::abs(style->m_bitmapId));
}

void CClipExporter::AddLineStyle(int id)
{
    if (m_movie->GetLineStyles().Find(id))
        m_lineStyles[id] = id;
}

void CClipExporter::Serialize(CArchive& ar)
{
    CIdMapBase::Serialize(ar);
    ar << int32_t(m_rootKind) << int32_t(m_rootId) << m_rootName;
    const int version = ProjectDataVersion;
    const CMovieModel& movie = *m_movie;
    WriteCollected(ar, m_lineStyles, [&](int id) { return movie.GetLineStyles().Find(id); }, version);
    WriteCollected(ar, m_fillStyles, [&](int id) { return movie.GetFillStyles().Find(id); }, version);
    WriteCollected(ar, m_shapes, [&](int id) { return movie.FindShape(id); }, version);
    WriteCollected(ar, m_bitmaps, [&](int id) { return movie.FindBitmap(id); }, version);
    WriteCollected(ar, m_sounds, [&](int id) { return movie.FindSound(id); }, version);
    WriteCollected(ar, m_texts, [&](int id) { return movie.FindText(id); }, version);
    for (const int kind : ArchivedSymbolKinds) {
        const int timelineKind = ElementKindToTimelineKind(kind);
        WriteCollected(ar, *GetMap(kind), [&](int id) { return movie.FindTimeline(timelineKind, id); }, version);
    }
}

int CClipExporter::ExportToFile(const char* path, int kind, int id)
{
    m_rootKind = kind;
    m_rootId = id;
    m_rootName = m_movie->GetItemName(kind, id);
    AddItem(kind, id);
    try {
        // A failed write leaves a file that was at the path as it was.
        WriteFileReplacing(path, [this](CFile& file) {
            CArchive ar(&file, CArchive::store, kExportBufferBytes);
            Serialize(ar);
            ar.Close();
        });
    } catch (const CException& error) {
        ShowStringMessage(MB_ICONERROR, IDS_COMPONENT_NOT_EXPORTED, path, error.what());
        return 0;
    }
    return 1;
}

void CClipExporter::FillBundle(CClipBundle& bundle)
{
    CMovieModel& movie = *m_movie;
    for (const auto& [id, unused] : m_lineStyles)
        if (const CLineStyle* style = movie.GetLineStyles().Find(id))
            bundle.AddLineStyle(*style);
    for (const auto& [id, unused] : m_fillStyles)
        if (const CFillStyle* style = movie.GetFillStyles().Find(id))
            bundle.AddFillStyle(*style);
    for (const auto& [id, unused] : m_shapes)
        if (const CShapeModel* shape = movie.FindShape(id))
            bundle.AddShape(*shape);
    for (const auto& [id, unused] : m_bitmaps)
        if (const CBitmapItem* bitmap = movie.FindBitmap(id))
            bundle.AddBitmap(*bitmap);
    for (const auto& [id, unused] : m_sounds)
        if (const CSoundItem* sound = movie.FindSound(id))
            bundle.AddSound(*sound);
    auto addLibraryElement = [&](int kind, int id) {
        if (const CElementInst* element = movie.FindLibrarySymbolByRef(kind, id))
            bundle.AddElement(*element);
    };
    for (const auto& [id, unused] : m_texts)
        if (const CTextField* text = movie.FindText(id)) {
            bundle.AddText(*text);
            addLibraryElement(CElementRef::Text, id);
        }
    for (const int kind : ArchivedSymbolKinds)
        for (const auto& [id, unused] : *GetMap(kind))
            if (const CTimelineModel* timeline = movie.FindTimeline(ElementKindToTimelineKind(kind), id)) {
                bundle.AddTimeline(*timeline);
                addLibraryElement(kind, id);
            }
}

#include "model/movie/MovieModel.h"

#include "model/movie/ArchiveInts.h"
#include "model/movie/GroupOpening.h"
#include "model/movie/IdCounters.h"
#include "model/movie/TimelineModel.h"
#include "platform/Archive.h"

#include <deque>
#include <vector>

namespace {

template <class T>
void WriteList(CArchive& ar, const CModelList<T>& list, int version)
{
    ar.WriteListCount(list.GetCount());
    for (T* item = list.GetHead(); item; item = item->GetNext())
        item->Serialize(ar, version);
}

// Reads a count that the bytes left can hold, then that many fresh objects.
template <class T>
void ReadList(CArchive& ar, CModelList<T>& list, int version, uint32_t minRecordBytes)
{
    const int32_t count = ar.ReadListCount(minRecordBytes);
    for (int32_t i = 0; i < count; ++i)
        list.Append(std::make_unique<T>())->Serialize(ar, version);
}

} // namespace

void CMovieModel::Serialize(CArchive& ar, int version)
{
    if (ar.IsLoading())
        DeleteAll();
    // Undo snapshots store the same movie again and again: room for the body
    // stored last spares a memory file its step-by-step growth, whose copies
    // and page faults cost as much as the storing.
    const uint64_t storeStart = ar.IsStoring() ? ar.GetStorePosition() : 0;
    if (ar.IsStoring())
        ar.ReserveStore(m_lastBodySize);
    if (ar.IsStoring()) {
        ar << m_name << int32_t(m_stageWidth) << int32_t(m_stageHeight) << m_frameRate << uint32_t(m_backgroundColor);
    } else {
        int32_t width, height;
        uint32_t background;
        ar >> m_name >> width >> height >> m_frameRate >> background;
        m_stageWidth = width;
        m_stageHeight = height;
        m_backgroundColor = background;
    }
    CToolSettings& tools = m_toolSettings;
    SerializeInts(ar, tools.m_tool, tools.m_toolOption, tools.m_shapeDrawingMode, tools.m_shapeToolParam1,
                  tools.m_shapeToolParam2, tools.m_shapeToolParam3);
    if (ar.IsStoring())
        ar << tools.m_keepTool;
    else
        ar >> tools.m_keepTool;
    SerializeInts(ar, m_actionScriptVersion, m_soundSampleRate, m_soundBitRate, m_stereo, m_jpegQuality,
                  m_swfVersion, m_compressMovie, m_currentTimelineId, m_lastTimelineId, m_sceneCount,
                  m_symbolCount, m_lastShapeId, m_lastTextId, m_lastBitmapId, m_lastSoundId, m_lastFolderId);
    if (ar.IsStoring())
        ar << m_lastElementId;
    else
        ar >> m_lastElementId;
    SerializeInts(ar, m_spareCounter);

    m_rootFolder.Serialize(ar, version);
    if (ar.IsStoring())
        WriteFolders(ar, version);
    else
        ReadFolders(ar, version);

    for (size_t i = 0; i < m_timelines.size(); ++i) {
        CModelList<CTimelineModel>& list = m_timelines[i];
        if (ar.IsStoring()) {
            WriteList(ar, list, version);
            continue;
        }
        ReadList(ar, list, version, CTimelineModel::MinRecordBytes);
        // The list is the timeline's kind: a damaged record naming another
        // would be filed, copied and found under that one.
        for (CTimelineModel* timeline = list.GetHead(); timeline; timeline = timeline->GetNext())
            timeline->m_kind = TimelineKinds[i];
    }
    if (ar.IsStoring()) {
        WriteList(ar, m_librarySymbols, version);
        WriteList(ar, m_shapes, version);
        WriteList(ar, m_texts, version);
        WriteList(ar, m_bitmaps, version);
        WriteList(ar, m_sounds, version);
    } else {
        ReadList(ar, m_librarySymbols, version, CElementInst::MinRecordBytes);
        ReadList(ar, m_shapes, version, CShapeModel::MinRecordBytes);
        ReadList(ar, m_texts, version, CTextField::MinRecordBytes);
        ReadList(ar, m_bitmaps, version, CBitmapItem::MinRecordBytes);
        ReadList(ar, m_sounds, version, CSoundItem::MinRecordBytes);
    }
    m_fillStyles.Serialize(ar, version);
    m_lineStyles.Serialize(ar, version);
    if (version >= 6)
        m_embeddedFonts.Serialize(ar);
    if (version >= 9)
        m_importedClasses.Serialize(ar);

    if (ar.IsStoring())
        WriteEditPath(ar);
    else if (version >= 2)
        ReadEditPath(ar);
    else {
        UseFirstSceneAsPath();
    }
    if (ar.IsLoading())
        RaiseIdCounters(*this);
    if (ar.IsStoring())
        m_lastBodySize = ar.GetStorePosition() - storeStart;
}

void CMovieModel::WriteFolders(CArchive& ar, int version)
{
    // Breadth-first: the root's children, then their children level by level.
    std::vector<CLibFolder*> order;
    for (CLibFolder* f = m_rootFolder.GetFirstChild(); f; f = f->GetNextSibling())
        order.push_back(f);
    for (size_t i = 0; i < order.size(); ++i)
        for (CLibFolder* f = order[i]->GetFirstChild(); f; f = f->GetNextSibling())
            order.push_back(f);
    ar << int32_t(order.size());
    for (CLibFolder* f : order)
        f->Serialize(ar, version);
}

void CMovieModel::ReadFolders(CArchive& ar, int version)
{
    const int32_t count = ar.ReadListCount(CLibFolder::MinRecordBytes);
    std::deque<CLibFolder*> queue;
    CLibFolder* previous = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto read = std::make_unique<CLibFolder>(CString(), 0);
        read->Serialize(ar, version);
        CLibFolder* folder;
        if (!previous) {
            folder = m_rootFolder.AppendChild(std::move(read));
        } else if (read->GetParentId() == previous->GetParentId()) {
            folder = previous->GetParent()->InsertChildAfter(previous, std::move(read));
        } else {
            while (!queue.empty() && queue.front()->GetId() != read->GetParentId())
                queue.pop_front();
            // A parent that was not read before its child: the root takes it.
            folder = (queue.empty() ? &m_rootFolder : queue.front())->AppendChild(std::move(read));
        }
        queue.push_back(folder);
        previous = folder;
    }
}

// The path's timeline ids, the current timeline's id, then, for a path
// longer than its scene, the element each level after the scene was opened
// from. The openings end the body, where a reader that does not know them
// stops before them; a body without them (an older file, a path that is a
// scene alone) has no bytes left there.
void CMovieModel::WriteEditPath(CArchive& ar) const
{
    const std::vector<CEditPathLevel> levels = GetEditPathLevels();
    ar << int32_t(levels.size());
    for (const CEditPathLevel& level : levels)
        ar << int32_t(level.timeline->m_id);
    ar << int32_t(m_currentTimelineId);
    if (levels.size() < 2)
        return;
    ar << int32_t(levels.size() - 1);
    for (size_t i = 1; i < levels.size(); ++i) {
        const CEditPathOpening& opened = levels[i].openedFrom;
        ar << int32_t(opened.layerId) << int32_t(opened.frame) << int32_t(opened.elementId);
    }
}

void CMovieModel::ReadEditPath(CArchive& ar)
{
    const int32_t count = ar.ReadListCount(4);
    std::vector<int32_t> ids(static_cast<size_t>(count));
    for (int32_t& id : ids)
        ar >> id;
    int32_t currentId;
    ar >> currentId;
    std::vector<CEditPathOpening> openings(ids.size());
    if (ar.GetRemaining() >= 4) {
        const int32_t read = ar.ReadListCount(12);
        for (int32_t i = 0; i < read; ++i) {
            int32_t layerId, frame, elementId;
            ar >> layerId >> frame >> elementId;
            if (static_cast<size_t>(i) + 1 < openings.size())
                openings[static_cast<size_t>(i) + 1] = {layerId, frame, elementId};
        }
    }
    // The ids that name no timeline are passed over as the walk below
    // passes over a level it cannot take.
    std::vector<CEditPathLevel> path;
    for (size_t i = 0; i < ids.size(); ++i)
        if (CTimelineModel* timeline = FindTimelineById(ids[i]))
            path.push_back({timeline, openings[i]});
    // A path whose scene did not resolve starts at the current scene, else
    // at the first.
    CTimelineModel* current = FindTimelineById(currentId);
    if (!path.empty() && path.front().timeline->m_kind != CTimelineModel::Scene) {
        CTimelineModel* scene = current && current->m_kind == CTimelineModel::Scene ? current
                                                                                     : m_timelines[SceneList].GetHead();
        if (scene)
            path.insert(path.begin(), {scene, {}});
        else
            path.clear();
    }
    // Nothing resolves: the path of an old file, the first scene. What is
    // edited is the end of the path, so that a write goes where the path
    // opened.
    path = OpenGroupsThroughElements(*this, path);
    if (path.empty()) {
        UseFirstSceneAsPath();
        return;
    }
    SetEditPathLevels(path);
    SetCurrentTimeline(m_editPathTail);
}

void CMovieModel::UseFirstSceneAsPath()
{
    SetCurrentTimeline(m_timelines[SceneList].GetHead());
    SetEditPath(m_timelines[SceneList].GetHead());
}

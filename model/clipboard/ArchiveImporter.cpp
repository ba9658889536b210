#include "model/clipboard/ArchiveImporter.h"

#include "model/movie/ElementIds.h"
#include "model/document/ModelStrings.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineKinds.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Messages.h"

#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

constexpr unsigned kImportBufferBytes = 4096;

template <class T>
void ReadScratchList(CArchive& ar, CModelList<T>& list, int version, uint32_t minRecordBytes)
{
    const int32_t count = ar.ReadListCount(minRecordBytes);
    for (int32_t i = 0; i < count; ++i)
        list.Append(std::make_unique<T>())->Serialize(ar, version);
}

// Moves every object of the list into the movie through add, keeping old id
// to new id in the map and, when asked, the object in `added`.
template <class T, class Add>
void MoveIntoMovie(CModelList<T>& list, CIdMapBase::IdMap& map, std::type_identity_t<std::vector<T*>>* added, Add add)
{
    while (T* item = list.GetHead()) {
        const int oldId = item->m_id;
        if (added)
            added->push_back(item);
        map[oldId] = add(list.Detach(item));
    }
}

} // namespace

// The objects as read from the file, still with their old ids.
struct CArchiveImporter::Scratch
{
    CModelList<CLineStyle> lineStyles;
    CModelList<CFillStyle> fillStyles;
    CModelList<CShapeModel> shapes;
    CModelList<CBitmapItem> bitmaps;
    CModelList<CSoundItem> sounds;
    CModelList<CTextField> texts;
    // In the order of ArchivedSymbolKinds.
    CModelList<CTimelineModel> symbols[4];
};

// The objects added to the movie (owned by it), for the rewriting after.
struct CArchiveImporter::Imported
{
    std::vector<CShapeModel*> shapes;
    std::vector<CTextField*> texts;
    std::vector<CTimelineModel*> symbols[4];
};

CArchiveImporter::CArchiveImporter(CMovieModel* movie)
    : CIdMapBase(movie), m_scratch(std::make_unique<Scratch>()), m_imported(std::make_unique<Imported>())
{
}

CArchiveImporter::~CArchiveImporter() = default;

void CArchiveImporter::Serialize(CArchive& ar)
{
    ReadScratch(ar);
    AddScratch();
}

void CArchiveImporter::ReadScratch(CArchive& ar)
{
    CIdMapBase::Serialize(ar);
    int32_t rootKind, rootId;
    ar >> rootKind >> rootId >> m_rootName;
    m_rootKind = rootKind;
    m_rootId = rootId;
    const int version = m_dataVersion;
    Scratch& s = *m_scratch;
    ReadScratchList(ar, s.lineStyles, version, CLineStyle::RecordBytes);
    ReadScratchList(ar, s.fillStyles, version, CFillStyle::RecordBytes);
    ReadScratchList(ar, s.shapes, version, CShapeModel::MinRecordBytes);
    ReadScratchList(ar, s.bitmaps, version, CBitmapItem::MinRecordBytes);
    ReadScratchList(ar, s.sounds, version, CSoundItem::MinRecordBytes);
    ReadScratchList(ar, s.texts, version, CTextField::MinRecordBytes);
    for (size_t i = 0; i < ArchivedSymbolKinds.size(); ++i) {
        ReadScratchList(ar, s.symbols[i], version, CTimelineModel::MinRecordBytes);
        // A timeline stored in another kind's list would be filed under one
        // kind and found under the other.
        const int kind = ElementKindToTimelineKind(ArchivedSymbolKinds[i]);
        if (s.symbols[i].FindIf([kind](const CTimelineModel& t) { return t.m_kind != kind; }))
            throw CArchiveException(CArchiveException::badClass, ar.GetFile()->GetFilePath());
    }
}

bool CArchiveImporter::AddScratch()
{
    Scratch& s = *m_scratch;
    CMovieModel& movie = *m_movie;
    uint64_t symbols = 0, elements = 0;
    for (const CModelList<CTimelineModel>& list : s.symbols)
        for (const CTimelineModel* t = list.GetHead(); t; t = t->GetNext()) {
            ++symbols;
            elements += CountElements(*t);
        }
    if (!movie.HasTimelineIdsFor(symbols) || !movie.HasElementIdsFor(elements))
        return false;

    // Equal line styles are shared; the temporaries go.
    while (CLineStyle* style = s.lineStyles.GetHead()) {
        m_lineStyles[style->m_id] = movie.GetLineStyles().FindOrAddLike(style);
        s.lineStyles.Detach(style);
    }
    Imported& added = *m_imported;
    MoveIntoMovie(s.bitmaps, m_bitmaps, nullptr, [&](std::unique_ptr<CBitmapItem> bitmap) {
        return movie.AddBitmap(std::move(bitmap));
    });
    MoveIntoMovie(s.sounds, m_sounds, nullptr, [&](std::unique_ptr<CSoundItem> sound) {
        return movie.AddSound(std::move(sound));
    });
    // A bitmap fill names its new bitmap, with its sign, before the table
    // takes it (a full table drops it).
    MoveIntoMovie(s.fillStyles, m_fillStyles, nullptr, [&](std::unique_ptr<CFillStyle> style) {
        if (style->m_type == CFillStyle::Bitmap) {
            const int bitmap = m_bitmaps[std::abs(style->m_bitmapId)];
            style->m_bitmapId = style->m_bitmapId < 0 ? -bitmap : bitmap;
        }
        return movie.GetFillStyles().Add(std::move(style));
    });
    MoveIntoMovie(s.shapes, m_shapes, &added.shapes, [&](std::unique_ptr<CShapeModel> shape) {
        return movie.AddShape(std::move(shape));
    });
    MoveIntoMovie(s.texts, m_texts, &added.texts, [&](std::unique_ptr<CTextField> text) {
        return movie.AddText(std::move(text));
    });
    // The symbols' content names the file's ids until it is remapped: it
    // stays out of the movie while the symbols take their ids, where those
    // ids would pass for ids in use. Ids were checked before anything was
    // added.
    std::vector<std::unique_ptr<CModelList<CLayerModel>>> contents;
    for (size_t i = 0; i < ArchivedSymbolKinds.size(); ++i)
        MoveIntoMovie(s.symbols[i], *GetMap(ArchivedSymbolKinds[i]), &added.symbols[i],
                      [&](std::unique_ptr<CTimelineModel> timeline) {
                          contents.push_back(std::make_unique<CModelList<CLayerModel>>());
                          contents.back()->AppendList(timeline->GetLayers());
                          return movie.AddTimeline(std::move(timeline))->m_id;
                      });
    auto content = contents.begin();
    for (const std::vector<CTimelineModel*>& list : added.symbols)
        for (CTimelineModel* timeline : list)
            timeline->GetLayers().AppendList(**content++);
    return true;
}

int CArchiveImporter::MapId(int kind, int oldId)
{
    IdMap* map = GetMap(kind);
    return map ? (*map)[oldId] : 0;
}

void CArchiveImporter::RemapReferences()
{
    Imported& added = *m_imported;
    for (CShapeModel* shape : added.shapes)
        shape->VisitStyleIds([this](bool isFill, int& id) { id = (isFill ? m_fillStyles : m_lineStyles)[id]; });
    for (const std::vector<CTimelineModel*>& list : added.symbols)
        for (CTimelineModel* timeline : list) {
            for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext())
                for (CFrameModel* f = layer->GetFrames().GetHead(); f; f = f->GetNext()) {
                    if (!f->m_sound.IsEmpty())
                        f->m_sound.m_soundId = m_sounds[f->m_sound.m_soundId];
                    for (CElementInst* e = f->GetElements().GetHead(); e; e = e->GetNext())
                        for (CElementRef* ref = e->GetRefs().GetHead(); ref; ref = ref->GetNext())
                            ref->m_id = MapId(ref->m_kind, ref->m_id);
                }
            // Ids were checked before anything was added.
            GiveNewElementIds(*timeline, *m_movie);
        }
}

void CArchiveImporter::CreateLibraryElements()
{
    auto addElement = [this](int kind, int id) {
        auto element = std::make_unique<CElementInst>();
        element->AddRef(kind, id);
        m_movie->AddLibrarySymbol(std::move(element));
    };
    for (const CTextField* text : m_imported->texts)
        addElement(CElementRef::Text, text->m_id);
    for (size_t i = 0; i < ArchivedSymbolKinds.size(); ++i)
        for (const CTimelineModel* timeline : m_imported->symbols[i])
            addElement(ArchivedSymbolKinds[i], timeline->m_id);
}

int CArchiveImporter::ImportFromFile(const char* path, int* kind, int* id)
{
    try {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load, kImportBufferBytes);
        try {
            ReadScratch(ar);
        } catch (const CArchiveException& error) {
            // Where the reading stopped, for the user.
            const unsigned long long offset = file.GetLength() - ar.GetRemaining();
            ShowStringMessage(MB_ICONERROR, IDS_COMPONENT_READ_FAILED, path, error.what(), offset);
            return 0;
        }
        ar.Close();
        file.Close();
    } catch (const CException& error) {
        ShowStringMessage(MB_ICONERROR, IDS_COMPONENT_NOT_IMPORTED, path, error.what());
        return 0;
    }
    if (!AddScratch())
        return 0;
    RemapReferences();
    CreateLibraryElements();
    m_rootId = MapId(m_rootKind, m_rootId);
    m_movie->SetItemName(m_rootKind, m_rootId, m_rootName);
    if (kind)
        *kind = m_rootKind;
    if (id)
        *id = m_rootId;
    return 1;
}

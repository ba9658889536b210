/*
 * Keeps a movie's timelines, library items, shapes and texts in owning lists, hands out their ids,
 * and tracks which timeline is being edited. An added item takes an id from a counter, moves into
 * its list, and is found later by walking that list. Timelines are spread over one list per kind,
 * so a kind is first turned into a list index. The current timeline and the edit path are plain
 * pointers into those lists, so code that removes a timeline has to reset them too. Lookups report
 * a miss as null, 0, -1 or an empty string, depending on the return type.
 */
#include "model/movie/MovieModel.h"

#include "model/movie/IdCounters.h"
#include "model/movie/ItemRef.h"
#include "model/document/ModelStrings.h"
#include "platform/StringTable.h"
#include "platform/Messages.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The position in TimelineKinds is also the index into m_timelines, so both must keep the same
// order. An unknown kind gives -1, which callers must test before the cast to size_t.
int KindIndex(int kind)
{
    for (size_t i = 0; i < CMovieModel::TimelineKinds.size(); ++i)
        if (CMovieModel::TimelineKinds[i] == kind)
            return static_cast<int>(i);
    return -1;
}

template <class T>
T* FindById(const CModelList<T>& list, int id)
{
    return list.FindIf([id](const T& item) { return item.m_id == id; });
}

// The item takes the next id of its space and goes after `after`, or to the
// end of its list.
template <class T>
int AddWithNewId(CMovieModel& movie, CModelList<T>& list, std::unique_ptr<T> item, IdSpace space,
                 T* after = nullptr)
{
    // The id is copied to a local because `item` is empty once it has been moved into the list.
    const int id = item->m_id = TakeNextId(movie, space);
    if (after)
        list.InsertAfter(after, std::move(item));
    else
        list.Append(std::move(item));
    return id;
}

// Returns the id when an item was removed and 0 when none has it. Detach hands back ownership, and
// dropping that result destroys the item.
template <class T>
int DeleteById(CModelList<T>& list, int id)
{
    T* item = FindById(list, id);
    if (!item)
        return 0;
    list.Detach(item);
    return id;
}

} // namespace

CMovieModel::CMovieModel()
    : m_rootFolder(CString(), 0)
{
}

CMovieModel::~CMovieModel()
{
    // During destruction a virtual call no longer reaches a derived override; the qualified name
    // makes that plain.
    CMovieModel::DeleteAll();
}

void CMovieModel::DeleteAll()
{
    m_rootFolder.DeleteChildren();
    for (CModelList<CTimelineModel>& list : m_timelines)
        list.DeleteAll();
    m_librarySymbols.DeleteAll();
    m_shapes.DeleteAll();
    m_bitmaps.DeleteAll();
    m_sounds.DeleteAll();
    m_texts.DeleteAll();
    m_embeddedFonts.Clear();
    m_importedClasses.Clear();
    // These point at timelines destroyed above and would dangle. Serialize relies on this when it
    // loads into a movie that already has content.
    m_currentTimeline = nullptr;
    m_currentTimelineId = 0;
    m_editPathHead = nullptr;
    m_editPathTail = nullptr;
}

CModelList<CTimelineModel>* CMovieModel::GetTimelineList(int kind)
{
    const int index = KindIndex(kind);
    return index < 0 ? nullptr : &m_timelines[static_cast<size_t>(index)];
}

const CModelList<CTimelineModel>* CMovieModel::GetTimelineList(int kind) const
{
    const int index = KindIndex(kind);
    return index < 0 ? nullptr : &m_timelines[static_cast<size_t>(index)];
}

// Looks in the list of one kind only: an id that belongs to a timeline of another kind is not
// found. FindTimelineById searches them all.
CTimelineModel* CMovieModel::FindTimeline(int kind, int id) const
{
    const CModelList<CTimelineModel>* list = GetTimelineList(kind);
    return list ? FindById(*list, id) : nullptr;
}

CTimelineModel* CMovieModel::FindTimelineById(int id) const
{
    // The predicate's true stops the walk, and ForEachTimeline returns the timeline it stopped at.
    // Lists are visited in kind order, scenes first.
    return ForEachTimeline([id](const CTimelineModel& t) { return t.m_id == id; });
}

// A library symbol's own id is in m_elementId, set by AppendLibrarySymbol, which is why FindById
// on m_id is not used here.
CElementInst* CMovieModel::FindLibrarySymbol(int id) const
{
    return m_librarySymbols.FindIf([id](const CElementInst& e) { return e.m_elementId == id; });
}

CElementInst* CMovieModel::FindLibrarySymbolByRef(int elementKind, int id) const
{
    return m_librarySymbols.FindIf([&](const CElementInst& e) { return e.RefersTo(elementKind, id); });
}

CElementInst* CMovieModel::FindLibrarySymbolFor(const CElementInst& element) const
{
    return m_librarySymbols.FindIf([&](const CElementInst& e) { return e.IsSameReference(element); });
}

CShapeModel* CMovieModel::FindShape(int id) const
{
    return FindById(m_shapes, id);
}

CTextField* CMovieModel::FindText(int id) const
{
    return FindById(m_texts, id);
}

CBitmapItem* CMovieModel::FindBitmap(int id) const
{
    return FindById(m_bitmaps, id);
}

CSoundItem* CMovieModel::FindSound(int id) const
{
    return FindById(m_sounds, id);
}

// Only layers of the current timeline are searched; with no current timeline the result is null.
CLayerModel* CMovieModel::FindLayer(int id) const
{
    return m_currentTimeline ? m_currentTimeline->FindLayer(id) : nullptr;
}

int CMovieModel::GetBitmapIdAt(int index) const
{
    const CBitmapItem* bitmap = GetBitmapAt(index);
    return bitmap ? bitmap->m_id : 0;
}

int CMovieModel::GetBitmapIndex(int id) const
{
    int index = 0;
    for (const CBitmapItem* b = m_bitmaps.GetHead(); b; b = b->GetNext(), ++index)
        if (b->m_id == id)
            return index;
    // 0 is a valid position, so a miss has to be -1, unlike GetBitmapIdAt, where 0 means no
    // bitmap.
    return -1;
}

// Frames are numbered from 1 through all scenes in list order, while sceneIndex counts from 0.
// With scenes of 10, 20 and 5 frames, index 2 adds 10 and then 20 to the initial 1 and returns 31.
// An index past the last scene ends the loop and gives -1.
int CMovieModel::GetSceneStartFrame(int sceneIndex) const
{
    if (sceneIndex < 0)
        return -1;
    int start = 1;
    for (const CTimelineModel* scene = m_timelines[SceneList].GetHead(); scene; scene = scene->GetNext()) {
        if (sceneIndex-- == 0)
            return start;
        start += scene->GetFrameCount();
    }
    return -1;
}

// Names are compared without regard to case, and of several matching scenes the first in the list
// decides.
int CMovieModel::GetSceneStartFrameByName(const CString& name) const
{
    int index = 0;
    for (const CTimelineModel* scene = m_timelines[SceneList].GetHead(); scene; scene = scene->GetNext(), ++index)
        if (scene->m_name.CompareNoCase(name) == 0)
            return GetSceneStartFrame(index);
    return -1;
}

// sceneNumber counts from 1, unlike the index of GetSceneStartFrame. The scene's own search
// reports a miss as 0, turned into -1 here. The result does not include the frames of earlier
// scenes.
int CMovieModel::FindFrameLabel(int sceneNumber, const CString& label) const
{
    const CTimelineModel* scene = m_timelines[SceneList].GetAt(sceneNumber - 1);
    if (!scene)
        return -1;
    const int frame = scene->FindFrameByLabel(label);
    return frame == 0 ? -1 : frame;
}

CString CMovieModel::GetItemName(int elementKind, int id) const
{
    switch (elementKind) {
    case CElementRef::Sound:
        if (const CSoundItem* sound = FindSound(id))
            return sound->m_name;
        return CString();
    case CElementRef::Bitmap:
        if (const CBitmapItem* bitmap = FindBitmap(id))
            return bitmap->m_name;
        return CString();
    default:
        // The range test relies on the symbol kinds lying between Group and Graphic in
        // CElementRef. An empty result can mean an unknown kind, an unknown id or an item without
        // a name.
        if (elementKind < CElementRef::Group || elementKind > CElementRef::Graphic)
            return CString();
        if (const CElementInst* symbol = FindLibrarySymbolByRef(elementKind, id))
            return symbol->m_itemName;
        return CString();
    }
}

// Finds the string to change first, so that one place does the writing and an unknown kind or id
// returns false with nothing changed. The name is stored as given; a caller that wants it unique
// asks IsLibraryNameUsed beforehand.
bool CMovieModel::SetItemName(int elementKind, int id, const CString& name)
{
    CString* target = nullptr;
    if (elementKind == CElementRef::Sound) {
        if (CSoundItem* sound = FindSound(id))
            target = &sound->m_name;
    } else if (elementKind == CElementRef::Bitmap) {
        if (CBitmapItem* bitmap = FindBitmap(id))
            target = &bitmap->m_name;
    } else if (elementKind >= CElementRef::Group && elementKind <= CElementRef::Graphic) {
        if (CElementInst* symbol = FindLibrarySymbolByRef(elementKind, id))
            target = &symbol->m_itemName;
    }
    if (!target)
        return false;
    *target = name;
    return true;
}

bool CMovieModel::IsSceneNameUsed(const CString& name) const
{
    return m_timelines[SceneList].FindIf([&](const CTimelineModel& t) { return t.m_name.CompareNoCase(name) == 0; });
}

// Symbols, bitmaps and sounds share one set of names, compared without regard to case: a bitmap
// "Logo" makes "logo" taken for a symbol as well. Folder names are not looked at.
bool CMovieModel::IsLibraryNameUsed(const CString& name) const
{
    auto same = [&](const CString& other) { return other.CompareNoCase(name) == 0; };
    return m_librarySymbols.FindIf([&](const CElementInst& e) { return same(e.m_itemName); })
        || m_bitmaps.FindIf([&](const CBitmapItem& b) { return same(b.m_name); })
        || m_sounds.FindIf([&](const CSoundItem& s) { return same(s.m_name); });
}

bool CMovieModel::SetMovieProperties(const CString& name, int width, int height, float frameRate,
                                     COLORREF background)
{
    // Compared before the assignments below, after which old and new values would be equal.
    const bool changed = m_name != name || m_stageWidth != width || m_stageHeight != height
        || m_frameRate != frameRate || m_backgroundColor != background;
    m_name = name;
    m_stageWidth = width;
    m_stageHeight = height;
    m_frameRate = frameRate;
    m_backgroundColor = background;
    return changed;
}

CTimelineModel* CMovieModel::AddTimeline(std::unique_ptr<CTimelineModel> timeline)
{
    // The list is looked up before an id is taken, so a kind without a list uses up none.
    CModelList<CTimelineModel>* list = GetTimelineList(timeline->m_kind);
    if (!list)
        return nullptr;
    timeline->m_id = TakeNextId(*this, IdSpace::Timeline);
    // An id of 0 means that the timeline id space is exhausted. Returning here destroys the
    // timeline, which this method owns.
    if (!timeline->m_id) {
        AfxMessageBox(timeline->m_kind == CTimelineModel::Scene ? IDS_TOO_MANY_SCENES : IDS_TOO_MANY_SYMBOLS,
                      MB_ICONERROR);
        return nullptr;
    }
    // The scene keeps the name it came with, but still counts, so that the default names NewScene
    // makes later move on.
    if (timeline->m_kind == CTimelineModel::Scene)
        m_sceneCount = NextNumber(m_sceneCount);
    return list->Append(std::move(timeline));
}

CTimelineModel* CMovieModel::NewTimeline(int kind, const CString& name)
{
    // An unknown kind or an exhausted id space uses up no id.
    CModelList<CTimelineModel>* list = GetTimelineList(kind);
    if (!list)
        return nullptr;
    // The counter holds the last id given: at 32766 one more timeline gets 32767, and the next
    // call is refused.
    if (m_lastTimelineId >= MaxTimelineId) {
        AfxMessageBox(kind == CTimelineModel::Scene ? IDS_TOO_MANY_SCENES : IDS_TOO_MANY_SYMBOLS, MB_ICONERROR);
        return nullptr;
    }
    const int id = ++m_lastTimelineId;
    // Only the list of this kind is checked. The counter has already moved on, so after this
    // message a repeated call tries the next number.
    if (FindById(*list, id)) {
        AfxMessageBox(FormatResString(IDS_TIMELINE_ID_EXISTS, id).GetString(), MB_ICONERROR);
        return nullptr;
    }
    auto timeline = std::make_unique<CTimelineModel>();
    timeline->m_kind = kind;
    timeline->m_id = id;
    // The number in a default name is the timeline's id, not m_symbolCount.
    if (name.IsEmpty())
        timeline->m_name.Format(GetNameFormat(IDS_SYMBOL_NAME).GetString(), id);
    else
        timeline->m_name = name;
    if (kind != CTimelineModel::Scene) {
        // Symbols are edited around a registration point in the middle of a
        // large stage.
        timeline->m_scrollX = timeline->m_scrollY = 2000.0;
        timeline->m_registrationX = timeline->m_registrationY = 2000.0;
    }
    timeline->CreateFirstLayer(kind != CTimelineModel::Scene);
    return list->Append(std::move(timeline));
}

// Both refusals come before any counter changes, so a failed call leaves the movie as it was. On
// success the new scene becomes current and is the whole edit path.
CTimelineModel* CMovieModel::NewScene(const CString& requested)
{
    CString name = requested;
    if (!name.IsEmpty() && IsSceneNameUsed(name)) {
        AfxMessageBox(FormatResString(IDS_SCENE_NAME_EXISTS, name.GetString()).GetString(), MB_ICONERROR);
        return nullptr;
    }
    // Only looks ahead at the next number; the counter itself is stored further down, once the
    // scene is sure to be made.
    if (name.IsEmpty())
        name = MakeSceneName(NextNumber(m_sceneCount));
    if (m_lastTimelineId >= MaxTimelineId) {
        AfxMessageBox(IDS_TOO_MANY_SCENES, MB_ICONERROR);
        return nullptr;
    }
    auto owned = std::make_unique<CTimelineModel>();
    // The plain pointer is taken now because `owned` is empty after the move into the list.
    CTimelineModel* scene = owned.get();
    scene->m_kind = CTimelineModel::Scene;
    scene->m_id = ++m_lastTimelineId;
    m_sceneCount = NextNumber(m_sceneCount);
    scene->m_name = name;
    scene->CreateFirstLayer(false);
    m_timelines[SceneList].Append(std::move(owned));
    SetCurrentTimeline(scene);
    SetEditPath(scene);
    return scene;
}

// Hands the timeline to the caller but leaves the current timeline and the edit path alone. A
// caller that lets it die must first call ForgetTimeline, as DeleteTimeline does.
std::unique_ptr<CTimelineModel> CMovieModel::DetachTimeline(int id)
{
    for (CModelList<CTimelineModel>& list : m_timelines)
        if (CTimelineModel* timeline = FindById(list, id))
            return list.Detach(timeline);
    return nullptr;
}

void CMovieModel::DeleteTimeline(int id)
{
    // The owner lives to the end of this if statement, so the timeline is destroyed only after
    // ForgetTimeline has dropped the pointers to it.
    if (std::unique_ptr<CTimelineModel> timeline = DetachTimeline(id))
        ForgetTimeline(timeline.get());
}

void CMovieModel::ForgetTimeline(const CTimelineModel* timeline)
{
    // Pointers to a deleted timeline would dangle: the edit path ends before
    // it, and it is no longer current.
    if (m_currentTimeline == timeline) {
        m_currentTimeline = nullptr;
        m_currentTimelineId = 0;
    }
    CTimelineModel* last = nullptr;
    // `last` trails one level behind `t`. On a path A, B, C, deleting B cuts the chain after A and
    // makes A the tail; deleting A leaves the path empty.
    for (CTimelineModel* t = m_editPathHead; t; last = t, t = t->GetEditPathLink()) {
        if (t != timeline)
            continue;
        if (last)
            last->SetEditPathLink(nullptr);
        else
            m_editPathHead = nullptr;
        m_editPathTail = last;
        break;
    }
}

bool CMovieModel::DeleteCurrentScene()
{
    CModelList<CTimelineModel>& scenes = m_timelines[SceneList];
    // The scene is taken from the head of the edit path, since the current timeline may be a
    // symbol opened inside it.
    CTimelineModel* scene = m_editPathHead;
    // The movie keeps at least one scene, so the last one cannot be deleted.
    if (scenes.GetCount() < 2 || !scene)
        return false;
    // The successor must be chosen while the scene is still linked. Of scenes 1, 2, 3, deleting 2
    // selects 3; deleting 3, which has no next, walks from the head to find 2.
    CTimelineModel* chosen = scene->GetNext();
    if (!chosen) {
        chosen = scenes.GetHead();
        while (chosen && chosen->GetNext() != scene)
            chosen = chosen->GetNext();
    }
    // `gone` has to stay alive until the method returns: SetEditPath below still walks the old
    // path, which begins at this scene, and clears its link.
    std::unique_ptr<CTimelineModel> gone = scenes.Detach(scene);
    if (!gone)
        return false;
    SetCurrentTimeline(chosen);
    SetEditPath(chosen);
    return true;
}

// Shapes, texts, bitmaps and sounds each count in their own id space, so an id identifies an item
// only together with its type.
int CMovieModel::AddShape(std::unique_ptr<CShapeModel> shape)
{
    return AddWithNewId(*this, m_shapes, std::move(shape), IdSpace::Shape);
}

int CMovieModel::AddText(std::unique_ptr<CTextField> text)
{
    return AddWithNewId(*this, m_texts, std::move(text), IdSpace::Text);
}

int CMovieModel::AddBitmap(std::unique_ptr<CBitmapItem> bitmap, CBitmapItem* after)
{
    return AddWithNewId(*this, m_bitmaps, std::move(bitmap), IdSpace::Bitmap, after);
}

int CMovieModel::AddSound(std::unique_ptr<CSoundItem> sound, CSoundItem* after)
{
    return AddWithNewId(*this, m_sounds, std::move(sound), IdSpace::Sound, after);
}

int CMovieModel::AddLibrarySymbol(std::unique_ptr<CElementInst> element, CElementInst* after)
{
    // An empty or already used name is replaced by a default one without telling the caller, who
    // gets only the id back. The name scan makes each add cost time in proportion to the library's
    // size.
    if (element->m_itemName.IsEmpty() || IsLibraryNameUsed(element->m_itemName))
        element->m_itemName = MakeSymbolName(NextNumber(m_symbolCount));
    return AppendLibrarySymbol(std::move(element), after);
}

int CMovieModel::AppendLibrarySymbol(std::unique_ptr<CElementInst> owned, CElementInst* after)
{
    const int id = TakeNextId(*this, IdSpace::Symbol);
    // The id goes in through the pointer the list returns, because `owned` has been moved from by
    // then.
    CElementInst* element = after ? m_librarySymbols.InsertAfter(after, std::move(owned))
                                  : m_librarySymbols.Append(std::move(owned));
    element->m_elementId = id;
    return id;
}

uint32_t CMovieModel::NewElementId()
{
    if (!HasElementIdsFor(1))
        return 0;
    return ++m_lastElementId;
}

bool CMovieModel::HasElementIdsFor(uint64_t count) const
{
    // Subtracting from the limit avoids a sum that could overflow. With the last id at 0xEFFFFFFE
    // one is left, so a count of 1 passes and 2 fails. The min keeps a counter above the limit
    // from wrapping the subtraction round to a huge number; it counts as none left.
    if (count <= MaxElementId - std::min<uint64_t>(m_lastElementId, MaxElementId))
        return true;
    AfxMessageBox(IDS_TOO_MANY_SYMBOLS, MB_ICONERROR);
    return false;
}

// Only asks and reserves nothing: AddTimeline still takes the ids one by one.
bool CMovieModel::HasTimelineIdsFor(uint64_t count)
{
    if (HasFreeIds(*this, IdSpace::Timeline, count))
        return true;
    AfxMessageBox(IDS_TOO_MANY_SYMBOLS, MB_ICONERROR);
    return false;
}

int CMovieModel::DeleteBitmap(int id)
{
    return DeleteById(m_bitmaps, id);
}

int CMovieModel::DeleteSound(int id)
{
    return DeleteById(m_sounds, id);
}

int CMovieModel::DeleteText(int id)
{
    return DeleteById(m_texts, id);
}

int CMovieModel::DeleteShape(int id)
{
    return DeleteById(m_shapes, id);
}

// Removes the library entry alone; a timeline it refers to stays in its own list. DeleteById does
// not fit, as the id is in m_elementId.
int CMovieModel::DeleteLibrarySymbol(int id)
{
    CElementInst* symbol = FindLibrarySymbol(id);
    if (!symbol)
        return 0;
    m_librarySymbols.Detach(symbol);
    return id;
}

// True means that no shape in the movie uses the style. Nothing is removed.
bool CMovieModel::RemoveFillStyleIfUnused(int styleId) const
{
    return !m_shapes.FindIf([styleId](const CShapeModel& s) { return s.UsesFillStyle(styleId); });
}

bool CMovieModel::RemoveLineStyleIfUnused(int styleId) const
{
    return !m_shapes.FindIf([styleId](const CShapeModel& s) { return s.UsesLineStyle(styleId); });
}

void CMovieModel::SetCurrentTimeline(CTimelineModel* timeline)
{
    // Pointer and id must change together: Serialize stores the id, while the layer and frame
    // methods work through the pointer.
    m_currentTimeline = timeline;
    m_currentTimelineId = timeline ? timeline->m_id : 0;
}

CLayerModel* CMovieModel::SetCurrentLayer(int layerId)
{
    return m_currentTimeline ? m_currentTimeline->SetCurrentLayer(layerId) : nullptr;
}

int CMovieModel::SetSelectedFrame(int frame)
{
    return m_currentTimeline ? m_currentTimeline->SetSelectedFrame(frame) : 0;
}

int CMovieModel::SetCurrentFrame(int frame)
{
    return m_currentTimeline ? m_currentTimeline->SetCurrentFrame(frame) : 0;
}

void CMovieModel::SetEditPath(CTimelineModel* scene)
{
    // A null scene gives an empty path, not a path with one null level.
    SetEditPath(scene ? std::vector<CTimelineModel*>{scene} : std::vector<CTimelineModel*>{});
}

void CMovieModel::SetEditPath(const std::vector<CTimelineModel*>& path)
{
    std::vector<CEditPathLevel> levels;
    for (CTimelineModel* t : path)
        levels.push_back({t, {}});
    SetEditPathLevels(levels);
}

// The path is a chain through the timelines themselves, each holding its link and its opening, so
// the old chain is taken apart before the new one is built. Otherwise a timeline that left the
// path would keep a stale link.
void CMovieModel::SetEditPathLevels(const std::vector<CEditPathLevel>& levels)
{
    for (CTimelineModel* t = m_editPathHead; t;) {
        // Read before the link is cleared, or the walk would end after the first level.
        CTimelineModel* next = t->GetEditPathLink();
        t->SetEditPathLink(nullptr);
        t->SetEditPathOpening({});
        t = next;
    }
    m_editPathHead = m_editPathTail = nullptr;
    // A timeline named twice (a damaged file) would close the chain into a
    // loop; it keeps its first place.
    std::unordered_set<const CTimelineModel*> onPath;
    // Null levels and repeats are skipped, so A, B, A becomes A, B. The tail serves as the point
    // to attach to; while it is null, the next timeline becomes the head.
    for (const CEditPathLevel& level : levels) {
        CTimelineModel* t = level.timeline;
        if (!t || !onPath.insert(t).second)
            continue;
        // The head is opened from nothing.
        t->SetEditPathOpening(m_editPathTail ? level.openedFrom : CEditPathOpening{});
        if (m_editPathTail)
            m_editPathTail->SetEditPathLink(t);
        else
            m_editPathHead = t;
        m_editPathTail = t;
    }
}

// Returns a copy, head first, that can be changed and passed back to SetEditPathLevels. The
// timelines in it still belong to the movie.
std::vector<CMovieModel::CEditPathLevel> CMovieModel::GetEditPathLevels() const
{
    std::vector<CEditPathLevel> levels;
    for (CTimelineModel* t = m_editPathHead; t; t = t->GetEditPathLink())
        levels.push_back({t, t->GetEditPathOpening()});
    return levels;
}

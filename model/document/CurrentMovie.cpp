/*
 * Resolves which movie, timeline, layer or style table a request concerns and forwards the request
 * to it. Almost everything starts at GetCurrentMovie, which prefers a movie set for the calling
 * thread by CThreadMovieScope to the workspace's, so lookups, edits and invalidation follow that
 * choice. The current colours, line and fill settings are read from the workspace whichever movie
 * is chosen. The invalidation functions near the end walk frames, or climb the item index from a
 * shape through the symbols around it, to drop cached displays after an edit.
 */
#include "model/document/CurrentMovie.h"

#include "model/document/HistoryRecorder.h"
#include "model/movie/ItemIndex.h"
#include "model/movie/MovieModel.h"
#include "model/document/ModelStrings.h"
#include "model/document/ThreadMovie.h"
#include "model/movie/TimelineKinds.h"
#include "model/document/Workspace.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>

namespace {

// One slot per thread, null until a scope fills it. A movie set on one thread is unseen by the
// others, which go on using the workspace's movie or a scope of their own.
thread_local CMovieModel* t_threadMovie = nullptr;

} // namespace

// Stores the new movie and keeps the previous one in a single exchange, so scopes can nest. They
// must end on the same thread and in reverse order of creation, since the destructor puts back
// whatever this one found. A null movie makes the thread fall back to the workspace's movie until
// the scope ends.
CThreadMovieScope::CThreadMovieScope(CMovieModel* movie) : m_outer(std::exchange(t_threadMovie, movie)) {}

CThreadMovieScope::~CThreadMovieScope()
{
    t_threadMovie = m_outer;
}

CMovieModel* GetCurrentMovie()
{
    return t_threadMovie ? t_threadMovie : GetWorkspace().GetCurrentMovie();
}

CTimelineModel* GetCurrentTimeline()
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->GetCurrentTimeline() : nullptr;
}

CLayerModel* GetCurrentLayer()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    // The timeline keeps its current layer as an id, so the pointer is looked up anew on each
    // call.
    return timeline ? timeline->FindLayer(timeline->GetCurrentLayerId()) : nullptr;
}

CLayerModel* SetCurrentLayer(int layerId)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->SetCurrentLayer(layerId) : nullptr;
}

CLayerModel* FindLayer(int layerId)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindLayer(layerId) : nullptr;
}

CFrameModel* FindFrame(int layerId, int frameNumber)
{
    CLayerModel* layer = FindLayer(layerId);
    return layer ? layer->FindFrameByNumber(frameNumber) : nullptr;
}

int GetFrameCount()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline ? timeline->GetFrameCount() : 0;
}

int GetCurrentFrame()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline ? timeline->GetCurrentFrame() : 0;
}

int SetCurrentFrame(int n)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return 0;
    // The playhead moves before the selection is cut down to frame n, and the previous position
    // comes back from that same call, because it is gone afterwards.
    const int before = movie->SetCurrentFrame(n);
    if (CTimelineModel* timeline = movie->GetCurrentTimeline())
        timeline->KeepSelectionAtFrame(n);
    return before;
}

const CModelList<CSelEntry>* GetSelection()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline ? &timeline->ResolveSelection() : nullptr;
}

void ClearSelection()
{
    if (CTimelineModel* timeline = GetCurrentTimeline())
        timeline->ClearSelection();
}

bool GetCurrentViewport(double* scrollX, double* scrollY, double* originX, double* originY, double* zoom,
                        int* rulerWidth)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    // On false the output variables are left untouched, so the caller must check the result before
    // reading them.
    if (!timeline)
        return false;
    *scrollX = timeline->m_scrollX;
    *scrollY = timeline->m_scrollY;
    *originX = timeline->m_originX;
    *originY = timeline->m_originY;
    *zoom = timeline->m_zoom;
    *rulerWidth = timeline->m_rulerWidth;
    return true;
}

CShapeModel* FindShape(int id)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindShape(id) : nullptr;
}

CTextField* FindText(int id)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindText(id) : nullptr;
}

CElementInst* FindLibrarySymbol(int id)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindLibrarySymbol(id) : nullptr;
}

CBitmapItem* FindBitmap(int id)
{
    CMovieModel* movie = GetCurrentMovie();
    // Ids 7 and -7 both reach bitmap 7 here.
    return movie ? movie->FindBitmap(std::abs(id)) : nullptr;
}

bool GetBitmapSize(int id, int* width, int* height)
{
    CBitmapItem* bitmap = FindBitmap(id);
    // A bitmap with an undefined raw format counts as having no size; width and height then stay
    // as the caller left them.
    if (!bitmap || bitmap->GetRawFormat() == ImageFormat::Undefined)
        return false;
    *width = bitmap->GetWidth();
    *height = bitmap->GetHeight();
    return true;
}

CElementInst* FindLibrarySymbolFor(const CElementInst& element)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindLibrarySymbolFor(element) : nullptr;
}

CFillStyle* FindFillStyle(int id)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->GetFillStyles().Find(id) : nullptr;
}

CLineStyle* FindLineStyle(int id)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->GetLineStyles().Find(id) : nullptr;
}

COLORREF GetCurrentFillColor()
{
    return GetWorkspace().m_fillColor;
}

int GetCurrentFillAlpha()
{
    return GetWorkspace().m_fillAlpha;
}

bool RemoveFillStyleIfUnused(int id)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie && movie->RemoveFillStyleIfUnused(id);
}

bool RemoveLineStyleIfUnused(int id)
{
    CMovieModel* movie = GetCurrentMovie();
    return movie && movie->RemoveLineStyleIfUnused(id);
}

void InvalidateCurrentTimeline()
{
    if (CTimelineModel* timeline = GetCurrentTimeline())
        timeline->InvalidateAllElements();
}

int IsImageFileExt(const char* path)
{
    const CString extension = GetPathExtension(path);
    // The result is the table position plus one, so the order of kImageFileExtensions is part of
    // the contract: "gif" stands at index 4 and gives 5, and "PNG" gives 6 because case is
    // ignored. An empty extension matches nothing and ends in -1.
    for (int i = 0; i < static_cast<int>(std::size(kImageFileExtensions)); ++i)
        if (!extension.IsEmpty() && extension.CompareNoCase(kImageFileExtensions[i]) == 0)
            return i + 1;
    return -1;
}

int AddHistory(int captionId)
{
    // Works on a copy of the recorder, so the recorder lock is no longer held while it runs and
    // the recorder may itself install another one.
    const HistoryRecorder recorder = GetHistoryRecorder();
    return recorder ? recorder(captionId) : 0;
}

CPathContour* BuildSymbolContours(int elementKind, int id, CModelList<CPathContour>& contours, double* left,
                                  double* top, double* right, double* bottom, int* allowance,
                                  CFillRegionList* regions)
{
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie || !CElementRef::IsSymbolKind(elementKind))
        return nullptr;
    // The movie finds timelines by timeline kind, so the element kind is converted first; the
    // check above keeps kinds that are not symbols away from the conversion.
    CTimelineModel* symbol = movie->FindTimeline(ElementKindToTimelineKind(elementKind), id);
    return symbol ? symbol->CollectContours(contours, left, top, right, bottom, allowance, regions) : nullptr;
}

uint32_t NewSymbolId()
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->NewElementId() : 0;
}

int GetCurrentLineStyleId()
{
    CWorkspace& workspace = GetWorkspace();
    // Leaves before the table is touched, so asking for the style while the line is off adds no
    // entry.
    if (!workspace.m_lineOn)
        return 0;
    CMovieModel* movie = GetCurrentMovie();
    CLineStyleTable& table = movie ? movie->GetLineStyles() : workspace.GetDefaultLineStyles();
    // Asking for the id can change the table: a style is added when no entry matches the
    // workspace's settings.
    return table.FindOrAdd(workspace.m_lineWidth, static_cast<int>(workspace.m_lineColor), workspace.m_lineAlpha);
}

int GetCurrentFillStyleId()
{
    CWorkspace& workspace = GetWorkspace();
    if (workspace.m_fillType == 0)
        return 0;
    CMovieModel* movie = GetCurrentMovie();
    CFillStyleTable& table = movie ? movie->GetFillStyles() : workspace.GetDefaultFillStyles();
    // Gradient stops and bitmap id are handed over for every fill type other than 0, whether or
    // not that type uses them.
    return table.FindOrAdd(workspace.m_fillType, static_cast<int>(workspace.m_fillColor), workspace.m_fillAlpha,
                           workspace.m_gradientStopCount, workspace.GetGradientStops(), workspace.m_fillBitmapId);
}

void GoToFrame(int n)
{
    if (CTimelineModel* timeline = GetCurrentTimeline()) {
        // The display lists and regions for frame n are prepared while the playhead still stands
        // at its old place; SetCurrentFrame comes last and also trims the selection.
        timeline->RefreshDisplayLists(n, true);
        timeline->BuildRegions();
    }
    SetCurrentFrame(n);
}

void InvalidateTextInstances(int textId)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* current = GetCurrentLayer();
    if (!timeline || !current)
        return;
    const CFrameModel* record = current->FindFrameByNumber(timeline->GetCurrentFrame());
    if (!record)
        return;
    // The number comes from the record found on the current layer, not from the playhead, and
    // every layer is then asked for its frame with that value. Layers that have none are skipped,
    // and if the current layer has no record at the playhead, nothing is invalidated on any layer.
    const int k = record->m_number;
    for (CLayerModel* layer = timeline->GetLayers().GetHead(); layer; layer = layer->GetNext())
        if (CFrameModel* frame = layer->GetFrame(k))
            for (CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
                if (e->HasRef(CElementRef::Text, textId))
                    e->InvalidateDisplayItem();
}

void InvalidateShapeInstances(int shapeId)
{
    InvalidateShapeInstances(std::set<int>{shapeId});
}

void InvalidateEditedShape(const CShapeModel* shape)
{
    const CMovieModel* movie = GetCurrentMovie();
    // Compares the pointer and not just the id, because a shape that an element holds of its own
    // may carry an id that the movie's list uses for a different shape. Going by the id alone
    // would then refresh the wrong elements and leave the edited one stale.
    if (shape && movie && movie->FindShape(shape->m_id) == shape)
        InvalidateShapeInstances(shape->m_id);
    else
        InvalidateCurrentTimeline();
}

// Climbs from the shapes to everything that shows them. If shape 5 lies in symbol A, and A lies in
// symbol B, pass 1 looks for shape 5 and hits A's frames, pass 2 looks for A and hits B's frames,
// and pass 3 looks for B. The climb ends when a pass meets no new symbol.
void InvalidateShapeInstances(const std::set<int>& shapeIds)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || shapeIds.empty())
        return;
    const CItemIndex& index = ItemIndexOf(*movie);
    // Pass 1 looks for the shapes, every later pass for the symbols hit in the
    // pass before. A symbol joins a pass only once over all passes, so a
    // symbol that contains itself cannot keep the passes going.
    std::vector<uint64_t> wanted;
    for (int id : shapeIds)
        wanted.push_back(CItemIndex::Key(CElementRef::Shape, id));
    std::set<uint64_t> seen;
    while (!wanted.empty()) {
        // The binary search below needs sorted keys, while hitSymbols collects them in the order
        // the frames were met.
        std::sort(wanted.begin(), wanted.end());
        std::vector<uint64_t> hitSymbols;
        for (const CItemIndex::CFrameItems* f : index.FramesShowing(wanted)) {
            // A listed frame can also hold elements that show none of the wanted items, so each
            // element's own references are tested before its display is dropped.
            for (CElementInst* e = f->frame->GetElements().GetHead(); e; e = e->GetNext())
                if (e->GetRefs().FindIf([&](const CElementRef& r) {
                        return std::binary_search(wanted.begin(), wanted.end(), CItemIndex::Key(r.m_kind, r.m_id));
                    }))
                    e->InvalidateDisplayItem();
            const int kind = TimelineKindToElementKind(f->timeline->m_kind);
            // A timeline whose kind maps to 0 cannot be placed as an element, so nothing lies
            // above it. The insert succeeds only the first time, so a symbol hit in three of its
            // frames is queued once.
            if (kind != 0 && seen.insert(CItemIndex::Key(kind, f->timeline->m_id)).second)
                hitSymbols.push_back(CItemIndex::Key(kind, f->timeline->m_id));
        }
        wanted = std::move(hitSymbols);
    }
}

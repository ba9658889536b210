#include "model/document/CurrentMovie.h"

#include "model/document/HistoryRecorder.h"
#include "model/movie/MovieModel.h"
#include "model/document/ModelStrings.h"
#include "model/document/ThreadMovie.h"
#include "model/movie/TimelineKinds.h"
#include "model/document/Workspace.h"
#include "platform/Messages.h"
#include "platform/Paths.h"

#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>

namespace {

template <class Visit>
void ForEachElement(const CTimelineModel& timeline, Visit visit)
{
    for (const CLayerModel* layer = timeline.GetLayers().GetHead(); layer; layer = layer->GetNext())
        for (const CFrameModel* frame = layer->GetFrames().GetHead(); frame; frame = frame->GetNext())
            for (CElementInst* e = frame->GetElements().GetHead(); e; e = e->GetNext())
                visit(*e);
}

thread_local CMovieModel* t_threadMovie = nullptr;

} // namespace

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
    return movie ? movie->FindBitmap(std::abs(id)) : nullptr;
}

bool GetBitmapSize(int id, int* width, int* height)
{
    CBitmapItem* bitmap = FindBitmap(id);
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
    for (int i = 0; i < static_cast<int>(std::size(kImageFileExtensions)); ++i)
        if (!extension.IsEmpty() && extension.CompareNoCase(kImageFileExtensions[i]) == 0)
            return i + 1;
    return -1;
}

int AddHistory(int captionId)
{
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
    if (!workspace.m_lineOn)
        return 0;
    CMovieModel* movie = GetCurrentMovie();
    CLineStyleTable& table = movie ? movie->GetLineStyles() : workspace.GetDefaultLineStyles();
    return table.FindOrAdd(workspace.m_lineWidth, static_cast<int>(workspace.m_lineColor), workspace.m_lineAlpha);
}

int GetCurrentFillStyleId()
{
    CWorkspace& workspace = GetWorkspace();
    if (workspace.m_fillType == 0)
        return 0;
    CMovieModel* movie = GetCurrentMovie();
    CFillStyleTable& table = movie ? movie->GetFillStyles() : workspace.GetDefaultFillStyles();
    return table.FindOrAdd(workspace.m_fillType, static_cast<int>(workspace.m_fillColor), workspace.m_fillAlpha,
                           workspace.m_gradientStopCount, workspace.GetGradientStops(), workspace.m_fillBitmapId);
}

void GoToFrame(int n)
{
    if (CTimelineModel* timeline = GetCurrentTimeline()) {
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

void InvalidateShapeInstances(const std::set<int>& shapeIds)
{
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || shapeIds.empty())
        return;
    using Symbol = std::pair<int, int>; // element kind, timeline id
    // Pass 1 looks for the shapes, every later pass for the symbols hit in the
    // pass before. A symbol joins a pass only once over all passes, so a
    // symbol that contains itself cannot keep the passes going.
    std::set<Symbol> seen;
    std::set<Symbol> wanted;
    bool firstPass = true;
    while (firstPass || !wanted.empty()) {
        std::set<Symbol> hitSymbols;
        movie->ForEachTimeline([&](const CTimelineModel& timeline) {
            bool hit = false;
            ForEachElement(timeline, [&](CElementInst& e) {
                for (const CElementRef* r = e.GetRefs().GetHead(); r; r = r->GetNext()) {
                    const bool match = firstPass ? r->m_kind == CElementRef::Shape && shapeIds.count(r->m_id) != 0
                                                 : wanted.count({r->m_kind, r->m_id}) != 0;
                    if (match) {
                        e.InvalidateDisplayItem();
                        hit = true;
                        break;
                    }
                }
            });
            const int kind = TimelineKindToElementKind(timeline.m_kind);
            if (hit && kind != 0 && seen.insert({kind, timeline.m_id}).second)
                hitSymbols.insert({kind, timeline.m_id});
            return false;
        });
        wanted = std::move(hitSymbols);
        firstPass = false;
    }
}

/*
 * Answers questions about the current movie, timeline, layer and selection, and passes repaint
 * requests on to whichever views and panes are registered. Model state is looked up afresh on each
 * call, starting from the current movie or timeline, while the views and panes come from two
 * function-local statics that hold plain pointers. SetCurrentViews and SetEditingPanes fill those
 * statics, and until then the refreshers find null and do nothing. Lookups pass null along their
 * chain, so callers test the final result only. The composite refreshers at the end are built from
 * the single ones and rely on stage flags being set before the redraw.
 */
#include "editing/CommandLayer.h"

#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/movie/FrameModel.h"
#include "model/movie/LayerModel.h"
#include "model/movie/MovieModel.h"
#include "model/movie/SelEntry.h"
#include "model/movie/TimelineModel.h"
#include "platform/ui/Frames.h"
#include "platform/ui/WinApp.h"

namespace {

// The three current-view pointers; the layer itself keeps nothing else.
struct CurrentViews
{
    CStageViewBase* stage = nullptr;
    CTimelineViewBase* timeline = nullptr;
    CLayerViewBase* layers = nullptr;
};

// The static is built on the first call, so the views can be asked for at any time, even before a
// movie frame exists. Callers get a reference, and writing through it changes what the refreshers
// reach.
CurrentViews& Views()
{
    static CurrentViews views;
    return views;
}

CEditingPanes& Panes()
{
    static CEditingPanes panes;
    return panes;
}

// An entry resolves by layer id, then record by number, then element by id.
CElementInst* ResolveEntry(const CSelEntry& entry)
{
    // The entry holds ids and a frame number, not pointers, so one whose layer, frame or element
    // has gone resolves to null. The ids are looked up in the timeline that is current now,
    // whichever one was current when the entry was made.
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* layer = timeline ? timeline->FindLayer(entry.m_layerId) : nullptr;
    CFrameModel* record = layer ? layer->GetFrame(entry.m_frame) : nullptr;
    return record ? record->FindElement(entry.m_elementId) : nullptr;
}

// The flags go into the paint state before Redraw, so that this repaint already finds them. A
// false argument leaves its flag as it was: it doesn't cancel a request made earlier.
void RedrawStageWith(bool rebuild, bool background)
{
    CStageViewBase* stage = Views().stage;
    if (!stage)
        return;
    if (background)
        stage->PaintState().m_backgroundMode = 3;
    if (rebuild)
        stage->PaintState().m_rebuildDisplay = true;
    stage->Redraw();
}

} // namespace

// ---- Current views ----

void SetCurrentViews(CStageViewBase* stage, CTimelineViewBase* timeline, CLayerViewBase* layers)
{
    Views() = {stage, timeline, layers};
}

CStageViewBase* GetCurrentStageView()
{
    return Views().stage;
}

CTimelineViewBase* GetCurrentTimelineView()
{
    return Views().timeline;
}

CLayerViewBase* GetCurrentLayerView()
{
    return Views().layers;
}

// Each pointer is compared on its own, so a frame that closes after another became active leaves
// the newer frame's views in place.
void ForgetCurrentViews(const CStageViewBase* stage, const CTimelineViewBase* timeline, const CLayerViewBase* layers)
{
    CurrentViews& views = Views();
    if (stage && views.stage == stage)
        views.stage = nullptr;
    if (timeline && views.timeline == timeline)
        views.timeline = nullptr;
    if (layers && views.layers == layers)
        views.layers = nullptr;
}

// ---- Panes and the active movie frame ----

void SetEditingPanes(const CEditingPanes& panes)
{
    // The struct is copied, so a later change to the caller's own struct has no effect here until
    // it is set again. The panes themselves are not owned.
    Panes() = panes;
}

const CEditingPanes& GetEditingPanes()
{
    return Panes();
}

CMovieFrameBase* GetActiveMovieFrameBase()
{
    CMDIFrameWnd* mainFrame = AfxGetMainWnd();
    // The cast also gives null when there is no active child or when it is some other kind of
    // window.
    return mainFrame ? dynamic_cast<CMovieFrameBase*>(mainFrame->MDIGetActive()) : nullptr;
}

CMoviesBarBase* GetActiveMoviesBar()
{
    CMovieFrameBase* frame = GetActiveMovieFrameBase();
    return frame ? frame->GetMoviesBar() : nullptr;
}

// ---- State accessors ----

CSelEntry* GetSelectionList()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline ? timeline->GetSelection().GetHead() : nullptr;
}

CElementInst* GetSelectionEntryElement(const CSelEntry* entry)
{
    return entry ? ResolveEntry(*entry) : nullptr;
}

CSelEntry* GetPrimarySelectionEntry()
{
    for (CSelEntry* entry = GetSelectionList(); entry; entry = entry->GetNext())
        if (entry->m_primary)
            return entry;
    return nullptr;
}

CElementInst* GetPrimarySelectedElement()
{
    const CSelEntry* entry = GetPrimarySelectionEntry();
    return entry ? ResolveEntry(*entry) : nullptr;
}

CElementInst* GetSelectedText()
{
    // Looks at the first entry only: a text further down the selection is not found.
    CSelEntry* head = GetSelectionList();
    CElementInst* element = head ? ResolveEntry(*head) : nullptr;
    return element && element->GetKind() == CElementRef::Text ? element : nullptr;
}

CFrameModel* GetFrameRecord(bool atPlayhead)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    CLayerModel* layer = timeline ? timeline->GetCurrentLayer() : nullptr;
    if (!layer)
        return nullptr;
    // Both frame numbers belong to the timeline, and the record is always sought on its current
    // layer.
    return layer->GetFrame(atPlayhead ? timeline->GetCurrentFrame() : timeline->GetSelectedFrame());
}

bool HasFrameAtPlayhead()
{
    return GetFrameRecord(true) != nullptr;
}

// With records 1 (key), 2, 3 (key) and 4, record 4 gives 3, record 2 gives 1 and a null record
// gives 3. A record that is itself a keyframe is returned without checking that it is in the list.
CFrameModel* FindKeyFrameAtOrBefore(CFrameModel* first, const CFrameModel* record)
{
    if (!first)
        return nullptr;
    if (record && record->IsKeyFrame())
        return const_cast<CFrameModel*>(record);
    // Without a record, or with one not in the list: the last keyframe of
    // the whole list; else the last keyframe before the record.
    CFrameModel* found = nullptr;
    for (CFrameModel* frame = first; frame && frame != record; frame = frame->GetNext())
        if (frame->IsKeyFrame())
            found = frame;
    return found;
}

CFrameModel* FindLayerKeyFrame(const CLayerModel* layer, const CFrameModel* record)
{
    return layer ? FindKeyFrameAtOrBefore(layer->GetFrames().GetHead(), record) : nullptr;
}

// Null when the current layer has no record at the playhead; GetActiveKeyFrameOrLast differs just
// there. On a layer of 10 frames with the playhead at 15, this gives null and the other gives the
// layer's last keyframe.
CFrameModel* GetActiveKeyFrame()
{
    CFrameModel* record = GetFrameRecord(true);
    return record ? FindLayerKeyFrame(GetCurrentLayer(), record) : nullptr;
}

CFrameModel* GetActiveKeyFrameOrLast()
{
    return FindLayerKeyFrame(GetCurrentLayer(), GetFrameRecord(true));
}

CElementInst* FindElementOnFrame(int layerId, int frameNumber, int elementId)
{
    // A temporary entry reuses the selection's lookup; it never joins the selection.
    CSelEntry entry(layerId, frameNumber, elementId, false);
    return ResolveEntry(entry);
}

CTimelineLayout* GetTimelineLayout()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline ? &timeline->GetLayout() : nullptr;
}

bool GetMovieSize(int* width, int* height)
{
    // Without a movie the outputs are left untouched, so the caller must check the result before
    // reading them.
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    *width = movie->m_stageWidth;
    *height = movie->m_stageHeight;
    return true;
}

int GetMovieWidth()
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->m_stageWidth : 0;
}

int GetMovieHeight()
{
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->m_stageHeight : 0;
}

bool SetCurrentViewport(double scrollX, double scrollY, double originX, double originY, double zoom, int rulerWidth)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    if (!timeline)
        return false;
    timeline->m_scrollX = scrollX;
    timeline->m_scrollY = scrollY;
    timeline->m_originX = originX;
    timeline->m_originY = originY;
    timeline->m_zoom = zoom;
    timeline->m_rulerWidth = rulerWidth;
    // HasCurrentViewport reads this flag, which tells a stored viewport from a timeline's initial
    // values.
    timeline->m_viewSet = true;
    timeline->SetViewTransform(scrollX, scrollY, originX, originY, zoom, rulerWidth);
    return true;
}

bool HasCurrentViewport()
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline && timeline->m_viewSet;
}

int SetSelectedFrame(int frame)
{
    CTimelineModel* timeline = GetCurrentTimeline();
    return timeline ? timeline->SetSelectedFrame(frame) : 0;
}

// ---- Refreshers ----

void RedrawStage(bool rebuild)
{
    RedrawStageWith(rebuild, false);
}

void RedrawStageAll(bool rebuild)
{
    RedrawStageWith(rebuild, true);
}

// Only marks the stage: the flag waits for a later redraw, which the caller has to request.
void SetStageFullRepaint()
{
    if (CStageViewBase* stage = Views().stage)
        stage->PaintState().m_backgroundMode = 3;
}

void RedrawTimeline()
{
    if (CTimelineViewBase* timeline = Views().timeline)
        timeline->Refresh();
}

void RedrawLayers()
{
    if (CLayerViewBase* layers = Views().layers)
        layers->Refresh();
}

void RedrawCurrentFrameCell()
{
    if (CTimelineViewBase* timeline = Views().timeline)
        timeline->PaintCurrentCell();
}

void UpdateMoviesBar(int reason)
{
    if (CMoviesBarBase* bar = GetActiveMoviesBar())
        bar->RebuildSceneMenu(reason);
}

void RefreshLibraryPane()
{
    if (CLibraryPaneBase* library = Panes().library)
        library->SetMovie(GetCurrentMovie());
}

void RefreshMovieExplorer()
{
    if (CMovieExplorerBase* explorer = Panes().explorer)
        explorer->Rebuild();
}

void RebuildMovieExplorer()
{
    if (CMovieExplorerBase* explorer = Panes().explorer) {
        // The expanded state must be saved before Rebuild and restored after it;
        // RefreshMovieExplorer rebuilds without this.
        explorer->SaveExpandedState();
        explorer->Rebuild();
        explorer->RestoreExpandedState();
    }
}

void RefreshScenePanel()
{
    // A move along the edit path is where the user comes back from a
    // symbol they edited: the Library's preview of it shows the edits.
    if (CLibraryPaneBase* library = Panes().library)
        library->RefreshPreview();
    // The bar's scene menu and name are filled whether or not the Scene
    // pane was ever built; the bar reloads the pane from them.
    CMoviesBarBase* bar = GetActiveMoviesBar();
    if (bar)
        bar->RebuildSceneMenu(0);
    else if (CScenePaneBase* scene = Panes().scene)
        scene->Reload();
    const CMovieModel* movie = GetCurrentMovie();
    if (!bar || !movie || !movie->GetEditPathHead())
        return;
    bar->ClearEditPath();
    int level = 0;
    // The walk starts at the link after the head, so the root gets no button. For a scene, a
    // symbol in it and a second symbol inside that, the symbols become levels 0 and 1.
    for (const CTimelineModel* t = movie->GetEditPathHead()->GetEditPathLink(); t; t = t->GetEditPathLink())
        bar->AddPathButton(level++, t->m_kind, t->m_name);
}

void UpdateMoviePropertiesPane()
{
    if (CPropertiesPaneBase* panel = Panes().movieProperties)
        panel->UpdateFromMovie();
}

void EnableTransformPane(bool enable)
{
    if (CTransformPaneBase* transform = Panes().transform)
        transform->EnableAndRefresh(enable);
}

void RefreshAllViews()
{
    CurrentViews& views = Views();
    if (views.timeline)
        views.timeline->UpdateScrollBars();
    if (views.stage) {
        // Both flags are set ahead of RedrawStage below, which adds the rebuild flag and repaints
        // once with all three.
        views.stage->PaintState().m_fitted = false;
        views.stage->PaintState().m_backgroundMode = 3;
    }
    RedrawStage(true);
    RedrawLayers();
    RedrawTimeline();
    RefreshColorMixerFromSelection();
    RebuildMovieExplorer();
    RefreshLibraryPane();
    UpdateMoviesBar(2);
    RefreshScenePanel();
    RefreshColorMixerBitmaps();
    RefreshColorMixerForMovie();
}

// Unlike RefreshAllViews, this keeps the stage's fitted flag and background mode, and leaves the
// colour mixer and explorer alone.
void RefreshSceneViews()
{
    RefreshScenePanel();
    RedrawLayers();
    RedrawTimeline();
    RedrawStage(true);
}

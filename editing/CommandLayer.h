#pragma once

// The command layer: free functions through which the stage, the
// timeline and layer views, the panes and the movie frame read and change the
// current movie.
//
// THE EDIT ROAD. Every editing command takes these steps, in this order; a
// command may leave out a step that does not concern its change, never
// reorder them:
//   1. Resolve: the current movie and timeline (GetCurrentMovie,
//      GetCurrentTimeline), and from the selection list or the arguments the
//      layer by id, the frame record by number, the element by id. What does
//      not resolve is skipped; with nothing left, return without a change.
//   2. Change the model in place (a changed frame gets its re-interpolation
//      flag, its layer recomputes the tweens).
//   3. Drop cached displays: InvalidateCurrentTimeline().
//   4. Repaint the current views: RedrawStage(true) or RedrawStageAll(true),
//      then RedrawLayers() and RedrawTimeline() where rows or cells changed.
//   5. Refresh the panes concerned: RefreshLibraryPane, RebuildMovieExplorer,
//      RefreshScenePanel, UpdateMoviesBar, the colour-mixer refreshers,
//      UpdateMoviePropertiesPane; a change of the
//      target (the current timeline, frame, layer, selection or tool) ends
//      in SetActionContext, which refreshes every pane that shows it.
//   6. Record the undo step LAST, one for the user action, none when it
//      changed nothing: a command opens a CEditScope (EditScope.h) with its
//      caption (names in veltharn/UndoCaptionIds.h), says what it changed
//      and which of steps 3 to 5 it needs, and the scope runs each refresher
//      once and records the step through the history recorder to the
//      document of the movie, which it marks modified. Repeated actions such
//      as nudges merge into one step. A shared command run inside another
//      action folds into that action's scope.
// Nothing changes the movie without its step. There is no observer: a
// command repaints exactly what its change concerns, through the current-view
// pointers below and the panes registered by the main frame.
//
// Library layering (see EditingViews.h): the command layer knows the views
// and panes only through their abstract bases, so stage/, timeline/,
// library/ and panels/ link editing, never the other way round.

#include "editing/EditingViews.h"
#include "model/movie/ActionContextKind.h"

class CDisplayItem;
class CElementInst;
class CFrameModel;
class CLayerModel;
class CMovieModel;
class CSelEntry;
class CTimelineLayout;
class CTimelineModel;
class CUntitledDoc;

// ---- Current views (written only by the movie frame's activation) ----

// All three together: the views of the movie frame that became active.
void SetCurrentViews(CStageViewBase* stage, CTimelineViewBase* timeline, CLayerViewBase* layers);
CStageViewBase* GetCurrentStageView();
CTimelineViewBase* GetCurrentTimelineView();
CLayerViewBase* GetCurrentLayerView();
// A movie frame that closes calls this with its views: every current-view
// pointer that names one of them becomes null, so no refresher reaches a
// destroyed view.
void ForgetCurrentViews(const CStageViewBase* stage, const CTimelineViewBase* timeline, const CLayerViewBase* layers);

// ---- Panes (the main frame's members, registered when it builds them) ----

struct CEditingPanes
{
    CLibraryPaneBase* library = nullptr;
    CMovieExplorerBase* explorer = nullptr;
    CScenePaneBase* scene = nullptr;
    CTransformPaneBase* transform = nullptr;
    // The movie panel (CProperties) and the panel that follows the
    // selection (element, frame and text panels).
    CPropertiesPaneBase* movieProperties = nullptr;
    CPropertiesPaneBase* selectionProperties = nullptr;
    CColorMixerBase* colorMixer = nullptr;
    CToolsPaneBase* tools = nullptr;
    CFramePropertiesBase* frameProperties = nullptr;
    // The main frame, which switches the Properties pane between the panels.
    CPropertiesHostBase* propertiesHost = nullptr;
    // The text panel, which follows the selection beside the element panel.
    CPropertiesPaneBase* textProperties = nullptr;
};
void SetEditingPanes(const CEditingPanes& panes);
const CEditingPanes& GetEditingPanes();

// ---- The active movie frame (through the main frame's active MDI child) ----

// What the command layer needs of a movie child frame (CUntitledFrame).
class CMovieFrameBase
{
public:
    virtual ~CMovieFrameBase() = default;
    virtual CMoviesBarBase* GetMoviesBar() = 0;
    virtual CUntitledDoc* GetMovieDocument() const = 0;
};
// The main frame's active MDI child when it is a movie frame; else null.
CMovieFrameBase* GetActiveMovieFrameBase();
// That frame's movies bar; null without one.
CMoviesBarBase* GetActiveMoviesBar();

// ---- State accessors ----

CSelEntry* GetSelectionList();
CElementInst* GetSelectionEntryElement(const CSelEntry* entry);
// The entry marked primary; null when none is.
CSelEntry* GetPrimarySelectionEntry();
CElementInst* GetPrimarySelectedElement();
CElementInst* GetSelectedText();
CFrameModel* GetFrameRecord(bool atPlayhead);
bool HasFrameAtPlayhead();
CFrameModel* FindKeyFrameAtOrBefore(CFrameModel* first, const CFrameModel* record);
CFrameModel* FindLayerKeyFrame(const CLayerModel* layer, const CFrameModel* record);
CFrameModel* GetActiveKeyFrame();
CFrameModel* GetActiveKeyFrameOrLast();
CElementInst* FindElementOnFrame(int layerId, int frameNumber, int elementId);
CTimelineLayout* GetTimelineLayout();
bool GetMovieSize(int* width, int* height);
int GetMovieWidth();
int GetMovieHeight();
bool SetCurrentViewport(double scrollX, double scrollY, double originX, double originY, double zoom, int rulerWidth);
bool HasCurrentViewport();
int SetSelectedFrame(int frame);

// ---- Refreshers (each does nothing with a null view or pane) ----

void RedrawStage(bool rebuild);
void RedrawStageAll(bool rebuild);
void SetStageFullRepaint();
void RedrawTimeline();
void RedrawLayers();
void RedrawCurrentFrameCell();
void UpdateMoviesBar(int reason);
void RefreshLibraryPane();
void RefreshMovieExplorer();
void RebuildMovieExplorer();
// The Scene pane, the active movies bar's edit path from the movie's, and
// the Library's symbol preview, which a move along the path brings up to
// date with the edits made in the symbol.
void RefreshScenePanel();
void RefreshColorMixerFromSelection();
void RefreshColorMixerBitmaps();
void RefreshColorMixerForMovie();
void UpdateMoviePropertiesPane();
void EnableTransformPane(bool enable);
// After the whole movie was replaced.
void RefreshAllViews();
// Scene panel, then layers, timeline and stage with rebuild.
void RefreshSceneViews();

// ---- Undo and redo ----

// CUntitledDoc::Undo or Redo by n steps on the given document, then the
// refresh of the views (in any case: the restore's result is not read).
void UndoAndRefresh(CUntitledDoc* document, unsigned steps);
void RedoAndRefresh(CUntitledDoc* document, unsigned steps);

// ---- The action-context notification ----

// The script module's NotifyActionContextChanged, installed by the movie
// frame; the command layer cannot link the Actions pane.
void SetActionContextNotifier(void (*notify)(bool reload));
// The target changed: the current timeline takes the action-context kind
// (nothing without a timeline), then the notification below. Every road
// that changes the current movie, timeline, frame, layer, selection or tool
// ends here, so that no pane keeps showing, and then writing into, the
// target it showed before.
void SetActionContext(ActionContextKind kind, bool reload = false);
// The panes that show the target refresh once: the Properties pane's mode
// (the frame panel for the layer list and the frame grid, else by the
// selection and the text tool) with its panel, the Actions pane (sent: it
// has the new script before the panels refresh), the element and text
// panels, the movie panel, the Transform pane and the colour mixer. With
// reload, the Actions pane loads even the target it shows: the model
// changed under it.
void NotifyActionContext(bool reload = false);

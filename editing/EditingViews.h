#pragma once

// What the command layer calls on the views and panes.
//
// Library dependencies run one way: model <- editing <- {stage, timeline,
// library, panels, script} <- frame (movie_frame) <- app. The views and panes
// call the command layer, so the command layer must not link them: it reaches
// each of them through the small abstract base declared here, from which the
// real class derives (CDrawView from CStageViewBase, CTimeLineView from
// CTimelineViewBase, ...). Fields that the command layer writes directly
// (the stage's refresh state) live in the base; the operations are virtual.
// Tests put fakes of these bases in place of the real views (tests/).

#include "model/movie/ActionContextKind.h"
#include "platform/Types.h"

#include <functional>
#include <vector>

class CFrameSound;
class CString;
class CMovieModel;
class CTextEditor;

// What a paint of the stage must do (see PaintStage): whether the display
// is built again or moved to the view, the background drawn anew (modes 2
// and 3), the stage fitted, and the buffers' size.
struct CStagePaintState
{
    bool m_needsRepaint = true;
    bool m_playing = false;
    bool m_rebuildDisplay = true;
    bool m_viewMoved = false;
    int m_backgroundMode = 0;
    bool m_fitted = false;
    bool m_optionsApplied = false;
    // Bytes of the background copy; -1 forces the buffers to be rebuilt.
    long long m_pixelBytes = -1;

    // A view's state before its first paint: nothing asked for yet.
    static CStagePaintState Idle()
    {
        CStagePaintState state;
        state.m_needsRepaint = false;
        state.m_rebuildDisplay = false;
        return state;
    }
};

// The stage view (CDrawView).
class CStageViewBase
{
public:
    virtual ~CStageViewBase() = default;

    // Sets m_needsRepaint and repaints the window at once.
    virtual void Redraw() = 0;
    // Ends the in-place text edit (recording its own undo step); true when
    // one was open. The Transform tool follows (unless the tool is kept).
    virtual bool EndTextEditing() = 0;
    // The same for an edit ended by choosing another tool: that tool stays.
    virtual bool EndTextEditingForTool() = 0;
    virtual void StopPlayback() = 0;
    // Starts the playback timer with this period in milliseconds; its id.
    virtual int StartPlayTimer(int periodMs) = 0;
    virtual void EnableTips(bool enable) = 0;
    virtual void PlaceTipsAtTopOfMouse() = 0;
    virtual void PlaceTipsBelowMouse() = 0;
    // Zoom z about a client point; the view keeps its own auto-fit flag.
    virtual void ZoomAt(int clientX, int clientY, double zoom) = 0;
    virtual void ZoomFitInWindow() = 0;
    virtual void ZoomShowAll() = 0;
    virtual void SetZoomPercent(int percent) = 0;
    virtual void SetAutoFit(bool autoFit) = 0;
    virtual void LayoutScrollBars() = 0;
    virtual void OnEditCopy() = 0;
    // A line break typed into the text being edited (the Enter key).
    virtual void InsertLineBreak() = 0;
    // The cursor of the current tool, set at once.
    virtual void UpdateToolCursor() = 0;
    virtual void TakeFocus() = 0;
    // The text being edited, with its selection, becomes a new entry of the
    // edit's own undo list.
    virtual void PushTextState() = 0;
    // Drops the fill that the Fill Transform tool was editing.
    virtual void ClearFillTarget() = 0;
    // The Eyedropper became the tool: the stage captures the mouse to pick
    // a colour and returns to this tool afterwards.
    virtual void BeginColorPick(int returnToolType, int returnToolSubKind) = 0;
    // The size of the client area in pixels.
    virtual void GetClientSize(int* width, int* height) const = 0;

    // What the next paint must do: the command layer sets it before Redraw.
    CStagePaintState& PaintState() { return m_paintState; }
    const CStagePaintState& PaintState() const { return m_paintState; }
    // The playback timer's id while playback runs (timer 1 of the stage).
    int GetPlayTimerId() const { return m_timerId; }
    int GetRulerWidth() const { return m_rulerWidth; }
    void SetRulerWidth(int width) { m_rulerWidth = width; }
    // Stay on the drawing tool after a drawing; the Draw As mode of new
    // shapes (0 raw shapes, 1 each in a graphic symbol).
    bool IsToolKept() const { return m_keepTool; }
    void SetToolKept(bool keep) { m_keepTool = keep; }
    int GetDrawMode() const { return m_drawMode; }
    void SetDrawMode(int mode) { m_drawMode = mode; }
    // The text edited in place; null when none.
    CTextEditor* GetTextEditor() const { return m_textEditor; }
    // Called with the new zoom (1 = 100 %) whenever the view stores a zoom
    // other than the one before, however it was changed.
    void SetZoomChangedHandler(std::function<void(double zoom)> handler) { m_zoomChanged = std::move(handler); }

protected:
    CStagePaintState m_paintState = CStagePaintState::Idle();
    int m_timerId = 0;
    int m_rulerWidth = 22;
    bool m_keepTool = false;
    int m_drawMode = 0;
    CTextEditor* m_textEditor = nullptr;
    std::function<void(double zoom)> m_zoomChanged;
};

// The tools pane (CGraphicsToolDlg).
class CToolsPaneBase
{
public:
    virtual ~CToolsPaneBase() = default;
    // As if the button with this id were clicked.
    virtual void PressButton(int buttonId) = 0;
    // The shape button takes this shape (1 rectangle, 2 rounded rectangle,
    // 3 polygon, 4 star) and its drawing tool is selected (the keys R, D, L
    // and S).
    virtual void SelectShapeKind(int kind) = 0;
    // Selects again the tool whose button is down (the first fit of a
    // stage), so that the movie and the stage take the pane's tool.
    virtual void ReapplyActiveTool() = 0;
    // The lock button shows the keep-tool flag; nothing else changes.
    virtual void ShowKeepTool(bool keep) = 0;
};

// The timeline view (CTimeLineView).
class CTimelineViewBase
{
public:
    virtual ~CTimelineViewBase() = default;
    // Marks the picture dirty and repaints at once.
    virtual void Refresh() = 0;
    virtual void UpdateScrollBars() = 0;
    virtual void ScrollToCurrentFrame() = 0;
    // Paints the current layer's keyframe at the playhead (its last one past
    // its end) at once.
    virtual void PaintCurrentCell() = 0;
};

// The layer list (CLayerView).
class CLayerViewBase
{
public:
    virtual ~CLayerViewBase() = default;
    virtual void Refresh() = 0;
};

// The movies bar of a movie frame (CMoviesBar).
class CMoviesBarBase
{
public:
    virtual ~CMoviesBarBase() = default;
    // Reloads the scene menu and the Scene pane's list (the argument is not
    // used).
    virtual void RebuildSceneMenu(int reason) = 0;
    virtual void OnSceneNameClick() = 0;
    // The edit path after the scene: cleared, then one level per timeline
    // (level 0 first) with its timeline kind and name.
    virtual void ClearEditPath() = 0;
    virtual void AddPathButton(int level, int kind, const CString& name) = 0;
    virtual void OnNewScene() = 0;
    // The zoom combo: select an entry (0..12) and apply it.
    virtual void SelectZoomEntry(int index) = 0;
    virtual void OnSelChangeZoom() = 0;
    // Writes the text into the zoom combo's edit field.
    virtual void SetZoomText(const char* text) = 0;
};

// The Library pane (CLibrary).
class CLibraryPaneBase
{
public:
    virtual ~CLibraryPaneBase() = default;
    virtual void SetMovie(CMovieModel* movie) = 0;
    virtual void ImportToStage() = 0;
    virtual void ImportToLibrary() = 0;
    virtual void NewSymbol() = 0;
    // Selects the row of the item (item type: element kind 2, 3, 4, 7 or 8
    // with a library id, 5 sound, 6 bitmap); false when the pane has none.
    virtual bool SelectItem(int itemType, int itemId) = 0;
    // Imports the files in order up to the first that fails (to the stage,
    // or to the library only), as one undo step; true when all were
    // imported.
    virtual bool ImportFiles(const std::vector<CString>& files, bool toStage) = 0;
    // Enables or disables the pane's buttons and list; disabled, it shows no
    // preview.
    virtual void EnableControls(bool enable) = 0;
    // The movie is going: a pane that shows it lets go of it (its rows and
    // its previews).
    virtual void OnDocumentClosed(const CMovieModel* movie) = 0;
    // The symbol previewed shown again as it now is, where it changed.
    virtual void RefreshPreview() = 0;
};

// The Movie Explorer (CMovieexplorer).
class CMovieExplorerBase
{
public:
    virtual ~CMovieExplorerBase() = default;
    virtual void Rebuild() = 0;
    virtual void SaveExpandedState() = 0;
    virtual void RestoreExpandedState() = 0;
};

// The Scene pane (CScene).
class CScenePaneBase
{
public:
    virtual ~CScenePaneBase() = default;
    // Refills the list from the movie's scenes.
    virtual void Reload() = 0;
};

// The Transform pane (CTransform).
class CTransformPaneBase
{
public:
    virtual ~CTransformPaneBase() = default;
    virtual void EnableAndRefresh(bool enable) = 0;
    virtual void UpdateValues() = 0;
};

// The property panels (CProperties 1..4): the panel of a mode
// refreshes from the movie or from the selection.
class CPropertiesPaneBase
{
public:
    virtual ~CPropertiesPaneBase() = default;
    // CProperties::UpdateFromMovie.
    virtual void UpdateFromMovie() = 0;
    // CProperties1/2/3 from the selection with its context kind.
    virtual void UpdateFromSelection(ActionContextKind contextKind) = 0;
};

// The frame panel (CProperties2): what a selected frame shows.
class CFramePropertiesBase
{
public:
    virtual ~CFramePropertiesBase() = default;
    virtual void EnableControls(bool enable) = 0;
    // The keyframe's tween flag and its nine tween settings.
    virtual void ShowTweenSettings(bool tween, int moveKind, int moveEase, int rotateKind, int rotateEase, int turns,
                                   int scaleKind, int scaleEase, int colorKind, int colorEase) = 0;
    virtual void ShowFrameSound(const CFrameSound& sound) = 0;

    // The tween settings as the panel's lists and edits hold them.
    struct CTweenSettings
    {
        int moveKind = 1, moveEase = 0, rotateKind = 1, rotateEase = 0, turns = 0;
        int scaleKind = 1, scaleEase = 0, colorKind = 1, colorEase = 0;
    };
    virtual CTweenSettings ReadTweenSettings() const = 0;
    // Ticks or clears the motion-tween box.
    virtual void SetTweenBox(bool ticked) = 0;
    // The sound the Sound list names; 0 for none.
    virtual int GetSelectedSoundId() const = 0;
    // The tween controls follow the box.
    virtual void UpdateTweenControls() = 0;
};

// The notification that a docking pane is about to be shown (wParam
// XTP_DPN_SHOWWINDOW, lParam the pane id).
constexpr UINT XTPWM_DOCKINGPANE_NOTIFY = 0x2AAD;
constexpr WPARAM XTP_DPN_SHOWWINDOW = 1;

// The main frame as the holder of the Properties pane, which shows the panel
// of one mode: 1 movie, 2 element, 3 frame, 4 text.
class CPropertiesHostBase
{
public:
    virtual ~CPropertiesHostBase() = default;
    virtual int GetPropertiesMode() const = 0;
    virtual void SetPropertiesMode(int mode) = 0;
    // XTPWM_DOCKINGPANE_NOTIFY: for the Properties pane the host attaches
    // the panel of its mode.
    virtual LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) = 0;
};

// The colour mixer (CShape): one line and one fill shown in its wells, a
// colour field, and a grid of the movie's bitmaps. The command layer shows
// styles in it and writes the members below; the mixer hands what the user
// changes back through SetCurrentLineStyle and SetCurrentFillStyle.
class CColorMixerBase
{
public:
    virtual ~CColorMixerBase() = default;
    // A width below 0.05 shows no line; the hairline shows as a line.
    virtual void ShowLineStyle(float width, COLORREF color, int alpha) = 0;
    // Each sets the fill-kind list (0 none .. 4 bitmap) and shows the fill;
    // gradient colours carry their alpha percent in the top byte.
    virtual void SelectNoFill() = 0;
    virtual void ShowSolidFill(COLORREF color, int alpha) = 0;
    virtual void ShowLinearGradient(const int ratios[], const COLORREF colors[], int count) = 0;
    virtual void ShowRadialGradient(const int ratios[], const COLORREF colors[], int count) = 0;
    virtual void SelectBitmapFill(int bitmapId) = 0;
    // Marks the current colour in the colour field.
    virtual void LocateColorInField() = 0;
    // The line colour while the mixer edits the line, else the fill colour.
    virtual COLORREF GetCurrentColor() const = 0;
    // The R, G, B and hex edits.
    virtual void ShowColorValues(COLORREF color) = 0;
    // The controls for the line or for the chosen fill kind.
    virtual void UpdateControlStates() = 0;
    virtual void UpdateFillType() = 0;
    // Sets the fill-kind list without showing a fill.
    virtual void SetFillType(int kind) = 0;
    virtual void RedrawFillWell() = 0;
    virtual void RedrawActiveWell() = 0;
    // Sends the line or the fill being edited to the workspace.
    virtual void ApplyStyle() = 0;
    // Paints the bitmap grid at once.
    virtual void RepaintBitmapGrid() = 0;

    // What the mixer edits: the line or the fill.
    bool m_editsLine = false;
    COLORREF m_lineColor = 0;
    COLORREF m_fillColor = 0;
    int m_fillAlpha = 100;
    // The bitmap grid (CBitmapFillGrid): the selected bitmap's index in the
    // movie's bitmap list (-1 none), and whether its picture is rebuilt
    // before the next paint.
    int m_bitmapSelection = -1;
    bool m_bitmapGridDirty = false;
};

#pragma once

// What the command layer calls on the views and panes.
//
// Library dependencies run one way: model <- editing <- {stage, timeline,
// library, panels} <- editing/frame (movie_frame) <- app. The views and panes
// call the command layer, so the command layer must not link them: it reaches
// each of them through the small abstract base declared here, from which the
// real class derives (CDrawView from CStageViewBase, CTimeLineView from
// CTimelineViewBase, ...). Fields that the command layer writes directly
// (the stage's refresh state) live in the base; the operations are virtual.
// A later subsystem that replaces a placeholder keeps its base and overrides.

class CMovieModel;
class CTextEditor;

// The stage view (CDrawView).
class CStageViewBase
{
public:
    virtual ~CStageViewBase() = default;

    // Sets m_needsRepaint and repaints the window at once.
    virtual void Redraw() = 0;
    // Ends the in-place text edit (recording its own undo step); true when
    // one was open.
    virtual bool EndTextEditing() = 0;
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
    // Drops the fill that the Fill Transform tool was editing.
    virtual void ClearFillTarget() = 0;
    // The Eyedropper became the tool: the stage captures the mouse to pick
    // a colour and returns to this tool afterwards.
    virtual void BeginColorPick(int returnToolType, int returnToolSubKind) = 0;

    // Refresh state the command layer sets before Redraw.
    bool m_rebuildDisplay = false;
    int m_backgroundMode = 0;
    bool m_fitted = false;
    bool m_needsRepaint = false;
    // Playback: timer 1 of the stage.
    bool m_playing = false;
    int m_timerId = 0;
    int m_rulerWidth = 22;
    // Stay on the drawing tool after a drawing; the Draw As mode of new
    // shapes (0 raw shapes, 1 each in a graphic symbol).
    bool m_keepTool = false;
    int m_drawMode = 0;
    // The text edited in place; null when none.
    CTextEditor* m_textEditor = nullptr;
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
    // Paints the current layer's cell at the playhead at once.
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
    virtual void ClearEditPath() = 0;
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
    virtual void UpdateFromSelection(int contextKind) = 0;
};

// The colour mixer (CShape).
class CColorMixerBase
{
public:
    virtual ~CColorMixerBase() = default;
    virtual void RefreshFromSelection() = 0;
    virtual void RefreshBitmaps() = 0;
    virtual void RefreshForMovie() = 0;
};

#include "frame/UntitledFrame.h"

#include "editing/ArrangeCommands.h"
#include "editing/CommandLayer.h"
#include "editing/EditingStrings.h"
#include "editing/MovieCommandIds.h"
#include "editing/PaneCommands.h"
#include "editing/PlayheadCommands.h"
#include "editing/ToolCommands.h"
#include "library/LibraryPane.h"
#include "model/document/CurrentMovie.h"
#include "model/document/HistoryFile.h"
#include "model/document/OptionAccessors.h"
#include "model/document/UntitledDoc.h"
#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"
#include "model/movie/TimelineModel.h"
#include "panels/SplitterWndEx.h"
#include "platform/StringTable.h"
#include "platform/ui/WinApp.h"
#include "resources/AppCommands.h"
#include "script/ActionContext.h"
#include "stage/DrawView.h"
#include "stage/StageGlobals.h"
#include "stage/tools/GridSnap.h"
#include "stage/panes/GridPane.h"
#include "swf/ui/PublishSettingsPane.h"
#include "timeline/MoviesBar.h"
#include "timeline/TimeLineView.h"
#include "veltharn/UndoCaptionIds.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

namespace {

CUntitledFrame::ShellHooks& Hooks()
{
    static CUntitledFrame::ShellHooks hooks;
    return hooks;
}

// A new frame's timeline row and layer column without a current movie.
constexpr int kDefaultTimelineRowHeight = 130;
constexpr int kDefaultLayerColumnWidth = 250;

// "&Undo Move": the item's text with the step's caption; the bare verb
// without one.
CString StepLabelFor(UINT format, const CString& caption)
{
    CString label = FormatResString(format, caption.GetString());
    return label.Trim();
}

// The label of the snapshot at the history index plus the offset.
CString StepLabel(const CUntitledDoc* document, UINT format, int offset)
{
    CString caption;
    if (document && offset >= 0) {
        const size_t at = document->GetHistoryIndex() + static_cast<size_t>(offset);
        if (at < document->GetHistory().size())
            caption = document->GetHistory()[at]->GetCaption();
    }
    return StepLabelFor(format, caption);
}

} // namespace

void CUntitledFrame::SetShellHooks(ShellHooks hooks)
{
    Hooks() = std::move(hooks);
}

CUntitledFrame::CUntitledFrame()
{
    SetActionContextNotifier(NotifyActionContextChanged);
    AddCommandHandlers();
    AddExportCommandHandlers();
}

CUntitledFrame::~CUntitledFrame()
{
    // No refresher may reach the views of a closed frame.
    ForgetCurrentViews(m_stage, m_timelineView, m_layerView);
    if (m_stage)
        m_stage->StopPlayback();
    DeleteTemporaryFiles();
}

void CUntitledFrame::OnCreateClient()
{
    CView* client = GetActiveView();
    if (!client || m_outerSplitter)
        return;
    CMovieModel* current = GetCurrentMovie();
    const int rowHeight = current ? current->m_timelinePaneHeight : kDefaultTimelineRowHeight;
    const int columnWidth = current ? current->m_layerColumnWidth : kDefaultLayerColumnWidth;

    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_moviesBar = new CMoviesBar;
    m_moviesBar->setParent(client);
    layout->addWidget(m_moviesBar);

    m_outerSplitter = new CSplitterWndEx(Qt::Vertical, client);
    m_outerSplitter->setObjectName(QStringLiteral("OuterSplitter"));
    m_innerSplitter = new CSplitterWndEx(Qt::Horizontal, m_outerSplitter);
    m_innerSplitter->setObjectName(QStringLiteral("InnerSplitter"));
    m_layerView = new CLayerView(m_innerSplitter);
    m_timelineView = new CTimeLineView(m_innerSplitter);
    m_stage = new CDrawView(m_outerSplitter);
    // The bars follow the mouse only from 108 to 600 pixels; the size limits
    // keep a width read from the project inside the same range.
    m_layerView->setMinimumWidth(MinLayerColumnWidth);
    m_layerView->setMaximumWidth(MaxLayerColumnWidth);
    for (CView* view : {static_cast<CView*>(m_layerView), static_cast<CView*>(m_timelineView),
                        static_cast<CView*>(m_stage)}) {
        view->installEventFilter(this);
    }
    // Resizing the frame gives or takes the room of the timeline and the
    // stage; the layer column and the timeline row keep their sizes.
    m_innerSplitter->setStretchFactor(0, 0);
    m_innerSplitter->setStretchFactor(1, 1);
    m_outerSplitter->setStretchFactor(0, 0);
    m_outerSplitter->setStretchFactor(1, 1);
    m_outerSplitter->setSizes({rowHeight, std::max(1, client->height() - rowHeight)});
    m_innerSplitter->setSizes({columnWidth, std::max(1, client->width() - columnWidth)});
    layout->addWidget(m_outerSplitter, 1);

    m_stage->SetOwnerFrame(this);
    m_moviesBar->SetStage(m_stage);
    // The layer list is the frame's first active view.
    m_activeView = m_layerView;
}

void CUntitledFrame::OnChildActivate()
{
    // The tool reset and the refreshes below each ask the views for a
    // paint at once, and each replaces the one before it: with updates off,
    // they come to one paint of the frame once the event loop runs. Off
    // already (through a parent), they are left as they are.
    const bool paintsNow = updatesEnabled();
    if (paintsNow)
        setUpdatesEnabled(false);
    if (CMovieModel* movie = GetMovie()) {
        SetCurrentViews(m_stage, m_timelineView, m_layerView);
        GetWorkspace().SetCurrentMovie(movie);
        SyncKeepToolMode();
        SetStageFullRepaint();
        if (CTimelineModel* timeline = GetCurrentTimeline(); timeline && !timeline->GetSelection().IsEmpty())
            GetSelection();
        RedrawLayers();
        RedrawTimeline();
        RedrawStage(true);
        RefreshLibraryPane();
        RebuildMovieExplorer();
    }
    ShowDesignTips(GetOptionShowDesignWindowTips());
    SetTipsAtTopOfMouse(GetOptionTipsAtTopOfMouse() != 0);
    RefreshColorMixerForMovie();
    RefreshScenePanel();
    // The Transform pane must not go on showing, editable, an element of
    // the frame left; a selection here is shown once the stage has drawn it.
    if (!GetSelectionList())
        UpdateTransformPaneValues();
    if (Hooks().enablePanes)
        Hooks().enablePanes(true);
    // The panes show this movie's target (the Actions pane its selection's
    // script) once they are enabled again.
    if (GetMovie())
        SetActionContext(ActionContextKind::Unset);
    if (paintsNow)
        setUpdatesEnabled(true);
}

CView* CUntitledFrame::GetRoutingView() const
{
    for (CView* view : {static_cast<CView*>(m_stage), static_cast<CView*>(m_timelineView),
                        static_cast<CView*>(m_layerView)})
        if (view && view->hasFocus())
            return view;
    return m_activeView;
}

bool CUntitledFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto* view = dynamic_cast<CView*>(watched))
            m_activeView = view;
    return CChildFrame::eventFilter(watched, event);
}

bool CUntitledFrame::OnCmdMsg(UINT id, CCmdUI* ui)
{
    if (CView* view = GetRoutingView(); view && view->OnCmdMsg(id, ui))
        return true;
    return CChildFrame::OnCmdMsg(id, ui);
}

void CUntitledFrame::Forward(CCmdTarget* target, UINT id)
{
    if (target)
        target->OnCmdMsg(id, nullptr);
}

void CUntitledFrame::AddCommandHandlers()
{
    OnCommand(ID_OPTIONS, [this] { OnOptions(); });
    OnCommand(ID_PUBLISH_SETTINGS, [this] {
        CUntitledDoc* document = GetMovieDocument();
        CPublishSettingsPane pane(this, document ? document->GetMovie() : nullptr);
        // The settings are the movie's own: a changed movie is saved.
        if (pane.exec() == QDialog::Accepted && document)
            document->SetModifiedFlag();
    });
    OnCommand(ID_SUBSTITUTE_MISSING_FONTS, [this] {
        CUntitledDoc* document = GetMovieDocument();
        if (document && Hooks().substituteMissingFonts) {
            Hooks().substituteMissingFonts(*document);
            RedrawStage(true);
        }
    });

    // Undo and redo.
    for (UINT id : {ID_TOOLBAR_UNDO, ID_EDIT_UNDO_STEP})
        OnCommand(id, [this] { OnUndoSteps(1); });
    for (UINT id : {ID_TOOLBAR_REDO, ID_EDIT_REDO_STEP})
        OnCommand(id, [this] { OnRedoSteps(1); });
    // A text edit that holds changes is the newest step, stored when undone.
    auto canUndo = [this](CCmdUI& ui) {
        ui.Enable(GetMovieDocument() && (GetMovieDocument()->CanUndo() || OpenTextEditHoldsChanges()));
    };
    auto canRedo = [this](CCmdUI& ui) { ui.Enable(GetMovieDocument() && GetMovieDocument()->CanRedo()); };
    OnUpdateCommand(ID_TOOLBAR_UNDO, canUndo);
    OnUpdateCommand(ID_TOOLBAR_REDO, canRedo);
    // The menu items name the step they take, as the toolbar's lists do.
    OnUpdateCommand(ID_EDIT_UNDO_STEP, [this, canUndo](CCmdUI& ui) {
        canUndo(ui);
        if (!OpenTextEditHoldsChanges()) {
            ui.SetText(StepLabel(GetMovieDocument(), IDS_UNDO_STEP, ui.m_enabled ? 0 : -1));
            return;
        }
        const int edit
            = m_stage->GetTextSession().IsEditingExistingText() ? UNDO_CAPTION_EDIT_TEXT : UNDO_CAPTION_NEW_TEXT;
        ui.SetText(StepLabelFor(IDS_UNDO_STEP, CHistoryFile::CaptionText(edit)));
    });
    OnUpdateCommand(ID_EDIT_REDO_STEP, [this, canRedo](CCmdUI& ui) {
        canRedo(ui);
        ui.SetText(StepLabel(GetMovieDocument(), IDS_REDO_STEP, ui.m_enabled ? 1 : -1));
    });
    OnCommandRange(ID_UNDO_LIST_FIRST, ID_UNDO_LIST_LAST, [this](UINT id) { OnUndoSteps(id - ID_UNDO_LIST_FIRST + 1); });
    OnCommandRange(ID_REDO_LIST_FIRST, ID_REDO_LIST_LAST, [this](UINT id) { OnRedoSteps(id - ID_REDO_LIST_FIRST + 1); });

    // Forwarded to the view or pane that owns the command.
    OnCommand(ID_MOVIE_INSERT_LAYER, [this] { Forward(m_layerView, ID_MOVIE_INSERT_LAYER); });
    OnCommand(ID_MOVIE_INSERT_LAYER_FOLDER, [this] { Forward(m_layerView, ID_LAYER_INSERT_FOLDER); });
    for (UINT id : {ID_MOVIE_INSERT_FRAME, ID_MOVIE_REMOVE_FRAMES, ID_MOVIE_INSERT_KEYFRAME,
                    ID_MOVIE_INSERT_BLANK_KEYFRAME, ID_MOVIE_CLEAR_KEYFRAME, ID_MOVIE_CONVERT_TO_KEYFRAME,
                    ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME, ID_MOVIE_CREATE_MOTION_TWEEN, ID_MOVIE_REMOVE_MOTION_TWEEN})
        OnCommand(id, [this, id] { Forward(m_timelineView, id); });
    OnCommand(ID_MOVIE_CONVERT_TO_SYMBOL, [this] { Forward(m_stage, ID_MOVIE_CONVERT_TO_SYMBOL); });
    for (UINT id : {ID_MOVIE_GROUP, ID_MOVIE_EDIT_SYMBOL})
        OnCommand(id, [this, id] { Forward(m_stage, id); });
    OnUpdateCommand(ID_MOVIE_CONVERT_TO_SYMBOL, [](CCmdUI& ui) { ui.Enable(GetPrimarySelectedElement() != nullptr); });
    auto forwardToLibrary = [] {
        if (auto* library = dynamic_cast<CLibrary*>(GetEditingPanes().library))
            Forward(library, ID_LIBRARY_NEW_SYMBOL);
    };
    OnCommand(ID_LIBRARY_NEW_SYMBOL, forwardToLibrary);
    OnCommand(ID_MOVIE_NEW_SYMBOL, forwardToLibrary);
    OnUpdateCommand(ID_LIBRARY_NEW_SYMBOL, [this](CCmdUI& ui) { ui.Enable(GetMovie() != nullptr); });
    OnCommand(ID_MOVIE_INSERT_SCENE, [this] { Forward(m_moviesBar, ID_MOVIESBAR_NEW_SCENE); });
    auto hasLayer = [](CCmdUI& ui) { ui.Enable(GetCurrentLayer() != nullptr); };
    for (UINT id : {ID_MOVIE_INSERT_FRAME, ID_MOVIE_REMOVE_FRAMES, ID_MOVIE_CONVERT_TO_KEYFRAME,
                    ID_MOVIE_CONVERT_TO_BLANK_KEYFRAME})
        OnUpdateCommand(id, hasLayer);

    // Import is the Library pane's.
    auto importToStage = [] {
        if (CLibraryPaneBase* library = GetEditingPanes().library)
            library->ImportToStage();
    };
    OnCommand(ID_IMPORT_TO_STAGE, importToStage);
    OnCommand(ID_IMPORT, importToStage);
    OnCommand(ID_IMPORT_TO_LIBRARY, [] {
        if (CLibraryPaneBase* library = GetEditingPanes().library)
            library->ImportToLibrary();
    });
    OnUpdateCommand(ID_IMPORT_TO_LIBRARY, [this](CCmdUI& ui) { ui.Enable(GetMovie() != nullptr); });

    // Cut, Copy and Paste are the stage's own.
    OnCommand(ID_EDIT_CUT, [this] {
        if (m_stage)
            m_stage->OnEditCut();
    });
    OnCommand(ID_EDIT_COPY, [this] {
        if (m_stage)
            m_stage->OnEditCopy();
    });
    OnCommand(ID_EDIT_PASTE, [this] {
        if (m_stage)
            m_stage->OnEditPaste();
    });
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY})
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(GetSelectionList() != nullptr); });
    OnUpdateCommand(ID_EDIT_PASTE, [](CCmdUI& ui) { ui.Enable(GetWorkspace().GetElementClip() != nullptr); });

    // View.
    OnCommand(ID_MOVIE_ZOOM_IN, [this] { Zoom(true); });
    OnCommand(ID_MOVIE_ZOOM_OUT, [this] { Zoom(false); });
    OnUpdateCommand(ID_MOVIE_ZOOM_IN, [](CCmdUI& ui) {
        CTimelineModel* timeline = GetCurrentTimeline();
        ui.Enable(!timeline || timeline->m_zoom < MaxZoom);
    });
    OnUpdateCommand(ID_MOVIE_ZOOM_OUT, [](CCmdUI& ui) {
        CTimelineModel* timeline = GetCurrentTimeline();
        ui.Enable(!timeline || timeline->m_zoom > MinZoom);
    });
    for (int index = 0; index < 13; ++index)
        OnCommand(kMagnificationCommands[index], [this, index] {
            m_moviesBar->SelectZoomEntry(index);
            m_moviesBar->OnSelChangeZoom();
        });
    // Align, same size, even spacing and z-order: the handlers that the
    // Modify menu and the Align pane share, always enabled as the pane's
    // buttons are; without a selection they move nothing.
    for (UINT id : {ID_ALIGN_LEFT, ID_ALIGN_TOP, ID_ALIGN_BOTTOM, ID_ALIGN_RIGHT, ID_ALIGN_CENTER, ID_ALIGN_MIDDLE,
                    ID_SPACE_HORIZONTALLY, ID_SPACE_VERTICALLY, ID_SAME_WIDTH, ID_SAME_HEIGHT, ID_SAME_SIZE,
                    ID_BRING_TO_FRONT, ID_SEND_TO_BACK, ID_BRING_FORWARD, ID_SEND_BACKWARD})
        OnCommand(id, [id] { RunArrangeCommand(id); });
    OnCommand(ID_MOVIE_RULERS, [this] { OnRulers(); });
    // The update rule only sets the check mark, since it runs on every idle
    // pass; the command itself repaints when the state changes.
    OnUpdateCommand(ID_MOVIE_RULERS, [](CCmdUI& ui) {
        CTimelineModel* timeline = GetCurrentTimeline();
        ui.Enable(true);
        ui.SetCheck(timeline && timeline->m_rulerWidth != 0);
    });
    OnCommand(ID_MOVIE_SHOW_GRID, [] {
        g_GridShow = !g_GridShow;
        RedrawStageAll(true);
    });
    OnUpdateCommand(ID_MOVIE_SHOW_GRID, [](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(g_GridShow != 0);
    });
    OnCommand(ID_MOVIE_SNAP_TO_GRID, [this] {
        if (m_stage)
            m_stage->OnSnapToGrid();
    });
    OnUpdateCommand(ID_MOVIE_SNAP_TO_GRID, [](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(g_GridSnapMode != SnapOff && g_GridSnapMode != SnapLoose);
    });
    OnCommand(ID_MOVIE_EDIT_GRID_SETTINGS, [this] { OpenGridSettings(this); });

    // Control.
    OnCommand(ID_MOVIE_PLAY, [this] { OnPlay(); });
    OnCommand(ID_MOVIE_CONTROL_PLAY, [this] {
        if (!GetCurrentStageView() || !m_stage)
            return;
        m_stage->setFocus();
        OnPlay();
    });
    OnCommand(ID_MOVIE_ENTER, [this] {
        if (m_stage && m_stage->GetTextEditor())
            m_stage->InsertLineBreak();
        else
            OnPlay();
    });
    OnUpdateCommand(ID_MOVIE_ENTER, [this](CCmdUI& ui) { ui.Enable(GetMovie() != nullptr); });
    OnUpdateCommand(ID_MOVIE_CONTROL_PLAY, [this](CCmdUI& ui) {
        ui.Enable(GetMovie() != nullptr);
        // The text before the line break of string 143 or 142.
        const CString text = LoadResString(m_stage && m_stage->PaintState().m_playing ? IDS_MOVIE_STOP : IDS_MOVIE_PLAY);
        const int lineBreak = text.Find('\n');
        ui.SetText(lineBreak < 0 ? text : text.Left(lineBreak));
    });
    const std::pair<UINT, int (*)()> playheadCommands[] = {{ID_MOVIE_REWIND, GoToFirstFrame},
                                                            {ID_MOVIE_GO_TO_END, GoToLastFrame},
                                                            {ID_MOVIE_STEP_FORWARD, StepForward},
                                                            {ID_MOVIE_STEP_BACKWARD, StepBackward}};
    for (const auto& [id, move] : playheadCommands) {
        OnCommand(id, [step = move] { RunPlayheadCommand(step); });
        OnUpdateCommand(id, [](CCmdUI& ui) {
            CTimelineModel* timeline = GetCurrentTimeline();
            ui.Enable(!timeline || timeline->GetFrameCount() > 1);
        });
    }
    OnCommand(ID_MOVIE_LOOP_PLAYBACK, [] { ToggleLoopPlayback(); });
    OnCommand(ID_MOVIE_PLAY_ALL_SCENES, [] { TogglePlayAllScenes(); });
    OnUpdateCommand(ID_MOVIE_LOOP_PLAYBACK, [this](CCmdUI& ui) {
        if (CMovieModel* movie = GetMovie()) {
            ui.Enable(true);
            ui.SetCheck(movie->m_loopPlayback);
        }
    });
    OnUpdateCommand(ID_MOVIE_PLAY_ALL_SCENES, [this](CCmdUI& ui) {
        if (CMovieModel* movie = GetMovie()) {
            ui.Enable(true);
            ui.SetCheck(movie->m_playAllScenes);
        }
    });

    // Window > Timeline.
    OnCommand(ID_MOVIE_WINDOW_TIMELINE, [this] { OnWindowTimeline(); });
    OnUpdateCommand(ID_MOVIE_WINDOW_TIMELINE, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(IsTimelineRowShown());
    });
}

CMovieModel* CUntitledFrame::GetMovie() const
{
    CUntitledDoc* document = GetMovieDocument();
    return document ? document->GetMovie() : nullptr;
}

CUntitledDoc* CUntitledFrame::GetMovieDocument() const
{
    return dynamic_cast<CUntitledDoc*>(GetActiveDocument());
}

CMoviesBarBase* CUntitledFrame::GetMoviesBar()
{
    return m_moviesBar;
}

bool CUntitledFrame::OpenTextEditHoldsChanges() const
{
    return m_stage && m_stage->GetTextSession().HoldsChanges();
}

bool CUntitledFrame::EndStageEdit()
{
    return m_stage && m_stage->EndTextEditing();
}

void CUntitledFrame::ShowDesignTips(int optionValue)
{
    if (m_stage)
        m_stage->EnableTips(optionValue == 1);
}

void CUntitledFrame::SetTipsAtTopOfMouse(bool atTop)
{
    if (!m_stage)
        return;
    if (atTop)
        m_stage->PlaceTipsAtTopOfMouse();
    else
        m_stage->PlaceTipsBelowMouse();
}

bool CUntitledFrame::AreDesignTipsShown() const
{
    return m_stage && m_stage->AreTipsEnabled();
}

bool CUntitledFrame::AreTipsAtTopOfMouse() const
{
    return m_stage && m_stage->AreTipsAtTopOfMouse();
}

void CUntitledFrame::OnOptions()
{
    if (Hooks().showOptions)
        Hooks().showOptions(*this);
}

void CUntitledFrame::OnUndoSteps(unsigned steps)
{
    // A text edit that was open is stored as a step of its own: with changes
    // it is the first step undone, without any it is stepped over. An edit
    // that stored no step (it left its text as it was) is no step to step
    // over, and with changes it was itself the first step undone.
    // (Re-selecting a kept tool comes with the tool commands.)
    CUntitledDoc* document = GetMovieDocument();
    const bool heldChanges = OpenTextEditHoldsChanges();
    const unsigned long long serial = document ? document->GetHistorySerial() : 0;
    EndStageEdit();
    const bool recorded = document && document->GetHistorySerial() != serial;
    if (recorded && !heldChanges)
        ++steps;
    else if (!recorded && heldChanges)
        --steps;
    if (steps > 0)
        UndoAndRefresh(document, steps);
}

void CUntitledFrame::OnRedoSteps(unsigned steps)
{
    const bool endedText = EndStageEdit();
    RedoAndRefresh(GetMovieDocument(), steps + (endedText ? 1 : 0));
}

int CUntitledFrame::PlayPeriodFor(float frameRate)
{
    // A rate below 1 frame per second has whole part 0; it plays at 1.
    return 1000 / std::max(1, static_cast<int>(frameRate));
}

void CUntitledFrame::OnPlay()
{
    if (!m_stage)
        return;
    if (m_stage->PaintState().m_playing) {
        m_stage->StopPlayback();
        return;
    }
    if (GetCurrentFrame() >= GetFrameCount())
        RunPlayheadCommand(GoToFirstFrame);
    CMovieModel* movie = GetMovie();
    if (!movie)
        return;
    ClearSelection();
    m_stage->StartPlayTimer(PlayPeriodFor(movie->m_frameRate));
    m_stage->PaintState().m_playing = true;
}

void CUntitledFrame::Zoom(bool in)
{
    double scrollX = 0, scrollY = 0, originX = 0, originY = 0, zoom = 1;
    int rulerWidth = 0;
    if (!m_stage || !GetCurrentViewport(&scrollX, &scrollY, &originX, &originY, &zoom, &rulerWidth))
        return;
    zoom = in ? std::min(zoom * 2, MaxZoom) : std::max(zoom * 0.5, MinZoom);
    m_stage->ZoomAt(m_stage->width() / 2, m_stage->height() / 2, zoom);
    m_stage->SetAutoFit(false);
    m_stage->Redraw();
    if (m_moviesBar)
    {
        CString text;
        text.Format("%d%%", static_cast<int>(zoom * 100));
        m_moviesBar->SetZoomText(text.GetString());
    }
}

void CUntitledFrame::OnRulers()
{
    // The ruler width is the current timeline's, the viewport's own.
    double scrollX = 0, scrollY = 0, originX = 0, originY = 0, zoom = 1;
    int rulerWidth = 0;
    if (!m_stage || !GetCurrentViewport(&scrollX, &scrollY, &originX, &originY, &zoom, &rulerWidth))
        return;
    rulerWidth = rulerWidth == 0 ? RulerThickness : 0;
    m_stage->SetRulerWidth(rulerWidth);
    SetCurrentViewport(scrollX, scrollY, originX, originY, zoom, rulerWidth);
    m_stage->PaintState().m_rebuildDisplay = true;
    m_stage->PaintState().m_backgroundMode = 3;
    m_stage->LayoutScrollBars();
    m_stage->Redraw();
}

bool CUntitledFrame::IsTimelineRowShown() const
{
    return m_outerSplitter && m_outerSplitter->GetHiddenColumn() != 0;
}

void CUntitledFrame::OnWindowTimeline()
{
    if (!m_outerSplitter)
        return;
    if (IsTimelineRowShown()) {
        m_activeView = m_layerView;
        m_innerSplitter->SetActivePane(m_layerView);
        m_outerSplitter->HideRow(0);
    } else {
        m_outerSplitter->ShowRow(TRUE);
    }
}

CUntitledFrame* GetActiveMovieFrame()
{
    CMDIFrameWnd* mainFrame = AfxGetMainWnd();
    return mainFrame ? dynamic_cast<CUntitledFrame*>(mainFrame->MDIGetActive()) : nullptr;
}

CUntitledView::CUntitledView()
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

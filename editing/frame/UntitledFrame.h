#pragma once

// The movie child frame: the layer list beside the timeline
// above the stage, the movies bar along the top; on activation its views
// become the command layer's current views and its movie the current movie;
// the command target of the movie menu, its keys and toolbar buttons.
//
// The splitters are QSplitters for now; the reusable CSplitterWndEx of
// panels/ takes their place when it lands (the 108..600 px limit of the
// layer column is kept here by the layer list's size limits).

#include "editing/CommandLayer.h"
#include "editing/frame/ChildFrame.h"

#include <functional>

class CDrawView;
class CLayerView;
class CMoviesBar;
class CTimeLineView;
class CUntitledDoc;
class QSplitter;

class CUntitledFrame : public CChildFrame, public CMovieFrameBase
{
public:
    // What the application above the frame does for it (the main frame's
    // panes, the options sheet, the missing-fonts check); the app installs
    // them, tests may too.
    struct ShellHooks
    {
        std::function<void(bool)> enablePanes;
        std::function<void(CUntitledFrame&)> showOptions;
        std::function<void(CUntitledDoc&)> substituteMissingFonts;
    };
    static void SetShellHooks(ShellHooks hooks);

    // The layer column's width limits while dragged.
    static constexpr int MinLayerColumnWidth = 108;
    static constexpr int MaxLayerColumnWidth = 600;

    CUntitledFrame();
    ~CUntitledFrame() override;

    CMovieModel* GetMovie() const;
    CUntitledDoc* GetMovieDocument() const override;
    CMoviesBarBase* GetMoviesBar() override;
    CMoviesBar* GetMoviesBarWindow() const { return m_moviesBar; }

    CDrawView* GetStage() const { return m_stage; }
    CTimeLineView* GetTimelineView() const { return m_timelineView; }
    CLayerView* GetLayerView() const { return m_layerView; }
    QSplitter* GetOuterSplitter() const { return m_outerSplitter; }
    QSplitter* GetInnerSplitter() const { return m_innerSplitter; }

    // The splitters, the three views and the movies bar.
    void OnCreateClient() override;
    // Makes the frame's views and movie current.
    void OnChildActivate() override;
    // The active one of the three views first (the one that has the focus,
    // else the last that had it; the layer list at start), then the frame.
    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

    bool EndStageEdit();
    void ShowDesignTips(int optionValue);
    void SetTipsAtTopOfMouse(bool atTop);
    bool AreDesignTipsShown() const;
    bool AreTipsAtTopOfMouse() const;

    void OnOptions();
    // Exports the movie as a test build and plays it in the preview window;
    // false when there is no movie or the export failed.
    bool TestMovie();
    // Undo or redo this many steps (one more when an in-place
    // text edit was ended first).
    void OnUndoSteps(unsigned steps);
    void OnRedoSteps(unsigned steps);
    // Starts or stops playback on the stage.
    void OnPlay();
    // The play timer's period for a frame rate: 1000 / whole frames per
    // second, at least one frame per second (a rate below 1 divided by zero).
    static int PlayPeriodFor(float frameRate);
    // One zoom step in or out.
    void Zoom(bool in);
    // Shows or hides the rulers of the current timeline.
    void OnRulers();
    // Shows or hides the timeline row.
    void OnWindowTimeline();
    bool IsTimelineRowShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddCommandHandlers();
    // Sends a command to a view or pane as its own (WM_COMMAND).
    static void Forward(CCmdTarget* target, UINT id);
    // The view of the three that commands go to first.
    CView* GetRoutingView() const;

    QSplitter* m_outerSplitter = nullptr;
    QSplitter* m_innerSplitter = nullptr;
    CMoviesBar* m_moviesBar = nullptr;
    CLayerView* m_layerView = nullptr;
    CTimeLineView* m_timelineView = nullptr;
    CDrawView* m_stage = nullptr;
    CView* m_activeView = nullptr;
};

// The main window's active frame when it is a movie frame, else null.
CUntitledFrame* GetActiveMovieFrame();

// The view of the movie document template: an empty view that draws
// nothing. The frame lays its own client out inside it (the framework needs
// one view per frame; the frame's three real views sit in its splitters).
class CUntitledView : public CView
{
public:
    CUntitledView();
};

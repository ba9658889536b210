#pragma once

// The movie child frame: the layer list beside the timeline
// above the stage, the movies bar along the top; on activation its views
// become the command layer's current views and its movie the current movie;
// the command target of the movie menu, its keys and toolbar buttons.

#include "editing/CommandLayer.h"
#include "frame/ChildFrame.h"

#include <functional>
#include <vector>

class CDrawView;
class CLayerView;
class CMoviesBar;
class CTimeLineView;
class CUntitledDoc;
class CSplitterWndEx;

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
    CSplitterWndEx* GetOuterSplitter() const { return m_outerSplitter; }
    CSplitterWndEx* GetInnerSplitter() const { return m_innerSplitter; }

    // The splitters, the three views and the movies bar.
    void OnCreateClient() override;
    // Makes the frame's views and movie current.
    void OnChildActivate() override;
    // The active one of the three views first (the one that has the focus,
    // else the last that had it; the layer list at start), then the frame.
    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

    bool EndStageEdit();
    // The stage's open text edit has changes that no step holds yet.
    bool OpenTextEditHoldsChanges() const;
    void ShowDesignTips(int optionValue);
    void SetTipsAtTopOfMouse(bool atTop);
    bool AreDesignTipsShown() const;
    bool AreTipsAtTopOfMouse() const;

    void OnOptions();

    // ---- Writing the movie out: export, test, preview, publish, projector ----

    // What the frame's last confirmed export dialog chose.
    enum ExportKind { NoExport = 0, SwfExport = 1, ProjectorExport = 2 };

    // The whole movie as an SWF at the path (the test flag makes a test
    // build, whose traces reach the Output pane); false when the export
    // failed or was cancelled.
    bool WriteMovieSwf(CMovieModel* movie, const CString& path, int testFlag);
    // One scene as an SWF, without the test build.
    bool WriteSceneSwf(CMovieModel* movie, CTimelineModel* scene, const CString& path);
    // The test and preview files: "~" + the project's title beside a saved
    // project, else "~preview" + the first free counter in the temporary
    // folder.
    CString MakePreviewSwf() const;
    CString MakePreviewHtml() const;
    // Where Publish writes: beside a saved project, else the page chosen in
    // a save dialog with the SWF of the same name beside it (asking before
    // an existing SWF is replaced); false when the user cancels.
    bool GetPublishPaths(CString& swfPath, CString& pagePath);
    CString BuildHtmlPage(const CString& swfPath) const;
    // Writes the page; false, after telling the user why, when it cannot.
    bool WriteHtmlFile(const CString& swfPath, const CString& pagePath) const;
    // Writes the SWF and the page; false as soon as a write fails.
    bool WriteMovieAndPage(const CString& swfPath, const CString& pagePath);
    // Writes them, then opens the page in the desktop's program for it;
    // false as soon as a write fails.
    bool PublishAndOpen(const CString& swfPath, const CString& pagePath);
    // Exports a test build (or the current scene) and plays it in the
    // preview window; false when there is no movie or the export failed.
    bool TestMovie();
    bool TestScene();
    // The last export again, without a dialog; 0 when there was none or it
    // failed.
    int FastExport();
    // Ask for the file, then write the SWF or the projector; 0 when
    // cancelled or failed.
    int ExportMovieAs();
    int ExportProjectorAs();
    // Writes the preview SWF and opens it in the desktop's player.
    bool PreviewInDefaultPlayer();
    // Writes the preview SWF and its page and opens the page in the
    // desktop's browser, asking the user where there is none.
    void OnPreviewInBrowser();
    void OnPublish();
    // Packs any SWF file the user picks into a projector.
    void OnCreateProjector();

    ExportKind GetLastExportKind() const { return m_lastExportKind; }
    const CString& GetLastExportPath() const { return m_lastExportPath; }
    // The files this frame made for tests and previews, deleted with it.
    const std::vector<CString>& GetTemporaryFiles() const { return m_temporaryFiles; }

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
    void AddExportCommandHandlers();
    // Ends the in-place text edit and rebuilds the stage, so that a text
    // being typed is part of what is written.
    void PrepareToWrite();
    // The default name of the export dialogs: the document's title without
    // the project extension.
    CString DefaultExportName() const;
    // Asks where Export Movie or Export Projector writes and keeps the
    // answer for Fast Export; false when the user cancels.
    bool ChooseExport(ExportKind kind);
    // Writes the movie to a new temporary SWF and packs it into a projector
    // at the path; the temporary file goes in every case.
    int WriteProjector(const CString& exePath);
    bool RunTest(const std::function<bool(CMovieModel*, const CString&)>& write);
    void AddTemporaryFile(const CString& path);
    void DeleteTemporaryFiles();
    // Sends a command to a view or pane as its own (WM_COMMAND).
    static void Forward(CCmdTarget* target, UINT id);
    // The view of the three that commands go to first.
    CView* GetRoutingView() const;

    CSplitterWndEx* m_outerSplitter = nullptr;
    CSplitterWndEx* m_innerSplitter = nullptr;
    CMoviesBar* m_moviesBar = nullptr;
    CLayerView* m_layerView = nullptr;
    CTimeLineView* m_timelineView = nullptr;
    CDrawView* m_stage = nullptr;
    CView* m_activeView = nullptr;
    CString m_lastExportPath;
    ExportKind m_lastExportKind = NoExport;
    std::vector<CString> m_temporaryFiles;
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

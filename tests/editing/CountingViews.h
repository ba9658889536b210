#pragma once

// Counting fakes of the views and panes that the command layer calls: each
// records its calls in one shared journal, in order, so a test sees which
// refresh reached which view and when the undo step was recorded.

#include "editing/CommandLayer.h"
#include "platform/String.h"

#include <string>
#include <utility>
#include <vector>

using Journal = std::vector<std::string>;

// Stands in for the stage and imitates the part of painting that the command layer relies on:
// flags are set in the inherited m_paintState, then Redraw consumes them.
struct FakeStage : CStageViewBase
{
    // The name prefixes the entries, so two stages writing to one journal, such as "stage" and
    // "stage2", can be told apart.
    explicit FakeStage(Journal& journal, std::string name = "stage") : m_journal(journal), m_name(std::move(name)) {}
    void Redraw() override
    {
        // Stays set after the call; nothing in this fake clears it, so a test can check it later.
        m_paintState.m_needsRepaint = true;
        // The flags are read into the entry before they are reset below. Rebuild set with
        // background mode 3 gives "stage.Redraw+rebuild+background"; other background modes add
        // nothing.
        m_journal.push_back(m_name + ".Redraw" + (m_paintState.m_rebuildDisplay ? "+rebuild" : "") +
                            (m_paintState.m_backgroundMode == 3 ? "+background" : ""));
        // Flags count for one redraw. Without the reset, a later plain redraw would still be
        // logged as "+rebuild+background".
        m_paintState.m_rebuildDisplay = false;
        m_paintState.m_backgroundMode = 0;
    }
    // A fixed answer: the fake has no text editing state to end.
    bool EndTextEditing() override { return false; }
    bool EndTextEditingForTool() override { return false; }
    // Changes the state without an entry, so a test that cares about playback reads m_playing.
    void StopPlayback() override { m_paintState.m_playing = false; }
    int StartPlayTimer(int) override { return 1; }
    void EnableTips(bool) override {}
    void PlaceTipsAtTopOfMouse() override {}
    void PlaceTipsBelowMouse() override {}
    void ZoomAt(int, int, double) override {}
    void ZoomFitInWindow() override {}
    void ZoomShowAll() override {}
    void SetZoomPercent(int) override {}
    void SetAutoFit(bool) override {}
    void LayoutScrollBars() override {}
    void OnEditCopy() override {}
    void InsertLineBreak() override {}
    void UpdateToolCursor() override { m_journal.push_back(m_name + ".UpdateToolCursor"); }
    void TakeFocus() override {}
    void PushTextState() override {}
    void ClearFillTarget() override { m_journal.push_back(m_name + ".ClearFillTarget"); }
    void BeginColorPick(int type, int subKind) override
    {
        // Keeps both arguments in the entry, so type 3 with sub kind 6 reads "stage.BeginColorPick
        // 3/6".
        m_journal.push_back(m_name + ".BeginColorPick " + std::to_string(type) + "/" + std::to_string(subKind));
    }
    // Both pointers are written unchecked, so callers have to pass two valid addresses. The size
    // is a plain field that a test may change before the call.
    void GetClientSize(int* width, int* height) const override
    {
        *width = m_clientWidth;
        *height = m_clientHeight;
    }
    Journal& m_journal;
    std::string m_name;
    int m_clientWidth = 640;
    int m_clientHeight = 480;
};

// Keeps whole refresh, scroll bars, scrolling and single cell painting as separate entries,
// because the order and the choice between them are what the tests compare.
struct FakeTimeline : CTimelineViewBase
{
    explicit FakeTimeline(Journal& journal, std::string name = "timeline") : m_journal(journal), m_name(std::move(name)) {}
    void Refresh() override { m_journal.push_back(m_name + ".Refresh"); }
    void UpdateScrollBars() override { m_journal.push_back(m_name + ".UpdateScrollBars"); }
    void ScrollToCurrentFrame() override { m_journal.push_back(m_name + ".ScrollToCurrentFrame"); }
    void PaintCurrentCell() override { m_journal.push_back(m_name + ".PaintCurrentCell"); }
    Journal& m_journal;
    std::string m_name;
};

// Has a single journalled call, so the entry "layers.Refresh" is all that tells when the layer
// list was redrawn.
struct FakeLayers : CLayerViewBase
{
    explicit FakeLayers(Journal& journal, std::string name = "layers") : m_journal(journal), m_name(std::move(name)) {}
    void Refresh() override { m_journal.push_back(m_name + ".Refresh"); }
    Journal& m_journal;
    std::string m_name;
};

struct FakeLibrary : CLibraryPaneBase
{
    explicit FakeLibrary(Journal& journal) : m_journal(journal) {}
    void SetMovie(CMovieModel* movie) override
    {
        // Keeps the pointer without owning it, so a test can compare it with the document's movie;
        // it starts null until a first call.
        m_movie = movie;
        m_journal.push_back("library.SetMovie");
    }
    void ImportToStage() override { m_journal.push_back("library.ImportToStage"); }
    void ImportToLibrary() override { m_journal.push_back("library.ImportToLibrary"); }
    void NewSymbol() override { m_journal.push_back("library.NewSymbol"); }
    bool SelectItem(int itemType, int itemId) override
    {
        // Reports success for whatever is asked, without looking the item up.
        m_journal.push_back("library.SelectItem " + std::to_string(itemType) + "/" + std::to_string(itemId));
        return true;
    }
    bool ImportFiles(const std::vector<CString>& files, bool toStage) override
    {
        // Logs the number of files and the target, not the names: two files for the stage give
        // "library.ImportFiles 2 to stage". The result is a fixed false.
        m_journal.push_back("library.ImportFiles " + std::to_string(files.size()) + (toStage ? " to stage" : ""));
        return false;
    }
    void EnableControls(bool enable) override { m_journal.push_back(enable ? "library.Enable" : "library.Disable"); }
    // The movie passed in is ignored and m_movie keeps its last value.
    void OnDocumentClosed(const CMovieModel*) override { m_journal.push_back("library.OnDocumentClosed"); }
    // Not journalled: every refresh of the edit path asks for it.
    void RefreshPreview() override {}
    Journal& m_journal;
    CMovieModel* m_movie = nullptr;
};

// Saving, rebuilding and restoring are logged apart, which lets a test see that the expanded state
// was saved before a rebuild and restored after it.
struct FakeExplorer : CMovieExplorerBase
{
    explicit FakeExplorer(Journal& journal) : m_journal(journal) {}
    void Rebuild() override { m_journal.push_back("explorer.Rebuild"); }
    void SaveExpandedState() override { m_journal.push_back("explorer.Save"); }
    void RestoreExpandedState() override { m_journal.push_back("explorer.Restore"); }
    Journal& m_journal;
};

struct FakeScene : CScenePaneBase
{
    explicit FakeScene(Journal& journal) : m_journal(journal) {}
    void Reload() override { m_journal.push_back("scene.Reload"); }
    Journal& m_journal;
};

struct FakeTransform : CTransformPaneBase
{
    explicit FakeTransform(Journal& journal) : m_journal(journal) {}
    void EnableAndRefresh(bool enable) override
    {
        // The last value is kept beside the journal, so a test can check the end state however
        // many calls led to it.
        m_enabled = enable;
        m_journal.push_back(enable ? "transform.Enable" : "transform.Disable");
    }
    void UpdateValues() override { m_journal.push_back("transform.Update"); }
    Journal& m_journal;
    // Starts enabled, so a false read later proves that a call disabled the pane.
    bool m_enabled = true;
};

// One class serves two panes; the name given by FakePanes, "movie" or "selection", tells their
// entries apart.
struct FakeProperties : CPropertiesPaneBase
{
    FakeProperties(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    void UpdateFromMovie() override { m_journal.push_back(m_name + ".FromMovie"); }
    void UpdateFromSelection(ActionContextKind kind) override
    {
        // Appends the kind as a number, which is how "selection.FromSelection3" comes about.
        m_journal.push_back(m_name + ".FromSelection" + std::to_string(int(kind)));
    }
    Journal& m_journal;
    std::string m_name;
};

// Records what the mixer was asked to show, in the journal and as state.
struct FakeColorMixer : CColorMixerBase
{
    explicit FakeColorMixer(Journal& journal) : m_journal(journal) {}
    void ShowLineStyle(float width, COLORREF color, int alpha) override
    {
        m_lineWidth = width;
        m_lineColor = color;
        m_lineAlpha = alpha;
        m_journal.push_back("mixer.Line");
    }
    // The Show and Select calls for fills end in ShowKind, with 0 for no fill, 1 solid, 2 linear,
    // 3 radial and 4 bitmap.
    void SelectNoFill() override { ShowKind(0, "mixer.NoFill"); }
    void ShowSolidFill(COLORREF color, int alpha) override
    {
        m_fillColor = color;
        // Kept apart from the inherited m_fillAlpha, so that the alpha passed in can be compared
        // with the alpha the mixer held before.
        m_shownFillAlpha = alpha;
        ShowKind(1, "mixer.Solid");
    }
    void ShowLinearGradient(const int ratios[], const COLORREF colors[], int count) override
    {
        // The stops are stored before the kind is logged; a later solid or bitmap fill leaves them
        // as they are.
        ShowStops(ratios, colors, count);
        ShowKind(2, "mixer.Linear");
    }
    void ShowRadialGradient(const int ratios[], const COLORREF colors[], int count) override
    {
        ShowStops(ratios, colors, count);
        ShowKind(3, "mixer.Radial");
    }
    void SelectBitmapFill(int bitmapId) override
    {
        m_bitmapId = bitmapId;
        ShowKind(4, "mixer.Bitmap");
    }
    void LocateColorInField() override { m_journal.push_back("mixer.Locate"); }
    // Follows the inherited m_editsLine: the line colour while the line is being edited, otherwise
    // the fill colour.
    COLORREF GetCurrentColor() const override { return m_editsLine ? m_lineColor : m_fillColor; }
    // Writes the colour in decimal, so expected entries are built with std::to_string too.
    void ShowColorValues(COLORREF color) override { m_journal.push_back("mixer.Values " + std::to_string(color)); }
    void UpdateControlStates() override { m_journal.push_back("mixer.ControlStates"); }
    void UpdateFillType() override { m_journal.push_back("mixer.FillType"); }
    // Changes the kind silently; the journal shows the switch only if UpdateFillType is called as
    // well.
    void SetFillType(int kind) override { m_fillKind = kind; }
    void RedrawFillWell() override { m_journal.push_back("mixer.FillWell"); }
    void RedrawActiveWell() override { m_journal.push_back("mixer.ActiveWell"); }
    void ApplyStyle() override { m_journal.push_back("mixer.Apply"); }
    void RepaintBitmapGrid() override { m_journal.push_back("mixer.Grid"); }

    void ShowKind(int kind, const char* entry)
    {
        m_fillKind = kind;
        m_journal.push_back(entry);
    }
    void ShowStops(const int ratios[], const COLORREF colors[], int count)
    {
        // Replaces the former stops with copies, so the caller's arrays need not live on. With a
        // count of 0 the pointers are not read and the list ends up empty.
        m_stops.clear();
        for (int i = 0; i < count; ++i)
            m_stops.emplace_back(ratios[i], colors[i]);
    }
    Journal& m_journal;
    // The -1 values mark what has not been shown yet; they lie outside the fill kinds 0 to 4.
    float m_lineWidth = -1;
    int m_lineAlpha = -1;
    int m_fillKind = -1;
    int m_shownFillAlpha = -1;
    int m_bitmapId = 0;
    std::vector<std::pair<int, COLORREF>> m_stops;
};

struct FakeFrameProperties : CFramePropertiesBase
{
    explicit FakeFrameProperties(Journal& journal) : m_journal(journal) {}
    void EnableControls(bool enable) override { m_journal.push_back(enable ? "frame.Enable" : "frame.Disable"); }
    void ShowTweenSettings(bool tween, int moveKind, int moveEase, int rotateKind, int rotateEase, int turns,
                           int scaleKind, int scaleEase, int colorKind, int colorEase) override
    {
        // Keeps the ten arguments in parameter order, the flag as 0 or 1, so one vector comparison
        // covers them and index 5 is the number of turns.
        m_tween = {tween, moveKind, moveEase, rotateKind, rotateEase, turns, scaleKind, scaleEase, colorKind, colorEase};
        m_journal.push_back("frame.Tween");
    }
    void ShowFrameSound(const CFrameSound&) override { m_journal.push_back("frame.Sound"); }
    // Plays the user's side: hands out whatever the test has put into m_chosen.
    CTweenSettings ReadTweenSettings() const override { return m_chosen; }
    // Not journalled; the box is read from m_boxTicked.
    void SetTweenBox(bool ticked) override { m_boxTicked = ticked; }
    int GetSelectedSoundId() const override { return m_chosenSound; }
    void UpdateTweenControls() override { m_journal.push_back("frame.TweenControls"); }
    Journal& m_journal;
    std::vector<int> m_tween;
    // What the user chose in the panel.
    CTweenSettings m_chosen;
    int m_chosenSound = 0;
    bool m_boxTicked = false;
};

// The main frame's side of the Properties pane: its mode and the panel
// attached on the notification.
struct FakePropertiesHost : CPropertiesHostBase
{
    explicit FakePropertiesHost(Journal& journal) : m_journal(journal) {}
    int GetPropertiesMode() const override { return m_mode; }
    void SetPropertiesMode(int mode) override { m_mode = mode; }
    LRESULT OnDockingPaneNotify(WPARAM wParam, LPARAM lParam) override
    {
        // Adds the mode held at this moment, which shows whether the new mode was stored before
        // the notification went out.
        m_journal.push_back("host.Notify " + std::to_string(wParam) + "/" + std::to_string(lParam) + " mode " +
                            std::to_string(m_mode));
        return 1;
    }
    Journal& m_journal;
    int m_mode = 1;
};

// Every pane fake, registered with the command layer while it lives.
struct FakePanes
{
    // The initialisers hand the same journal to the nine fakes, which puts calls to different
    // panes into one sequence.
    explicit FakePanes(Journal& journal)
        : library(journal), explorer(journal), scene(journal), transform(journal), movieProperties(journal, "movie"),
          selectionProperties(journal, "selection"), colorMixer(journal), frameProperties(journal),
          propertiesHost(journal)
    {
        // Runs after the members are constructed, so the registered pointers refer to finished
        // objects. The list is positional and has to match the member order of the pane set; the
        // eighth place stays null because no fake exists for it here.
        SetEditingPanes({&library, &explorer, &scene, &transform, &movieProperties, &selectionProperties, &colorMixer,
                         nullptr, &frameProperties, &propertiesHost});
    }
    // The body runs before the members are destroyed, so no registered pointer is left to a dead
    // fake. It clears the whole set, so two FakePanes alive at once would disturb each other.
    ~FakePanes() { SetEditingPanes({}); }
    FakeLibrary library;
    FakeExplorer explorer;
    FakeScene scene;
    FakeTransform transform;
    FakeProperties movieProperties;
    FakeProperties selectionProperties;
    FakeColorMixer colorMixer;
    FakeFrameProperties frameProperties;
    FakePropertiesHost propertiesHost;
};

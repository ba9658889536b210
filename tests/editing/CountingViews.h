#pragma once

// Counting fakes of the views and panes that the command layer calls: each
// records its calls in one shared journal, in order, so a test sees which
// refresh reached which view and when the undo step was recorded.

#include "editing/CommandLayer.h"

#include <string>
#include <vector>

using Journal = std::vector<std::string>;

struct FakeStage : CStageViewBase
{
    explicit FakeStage(Journal& journal, std::string name = "stage") : m_journal(journal), m_name(std::move(name)) {}
    void Redraw() override
    {
        m_needsRepaint = true;
        m_journal.push_back(m_name + ".Redraw" + (m_rebuildDisplay ? "+rebuild" : "") +
                            (m_backgroundMode == 3 ? "+background" : ""));
        m_rebuildDisplay = false;
        m_backgroundMode = 0;
    }
    bool EndTextEditing() override { return false; }
    void StopPlayback() override { m_playing = false; }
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
    void ClearFillTarget() override { m_journal.push_back(m_name + ".ClearFillTarget"); }
    void BeginColorPick(int type, int subKind) override
    {
        m_journal.push_back(m_name + ".BeginColorPick " + std::to_string(type) + "/" + std::to_string(subKind));
    }
    Journal& m_journal;
    std::string m_name;
};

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
        m_movie = movie;
        m_journal.push_back("library.SetMovie");
    }
    void ImportToStage() override { m_journal.push_back("library.ImportToStage"); }
    void ImportToLibrary() override { m_journal.push_back("library.ImportToLibrary"); }
    void NewSymbol() override { m_journal.push_back("library.NewSymbol"); }
    Journal& m_journal;
    CMovieModel* m_movie = nullptr;
};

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
    void EnableAndRefresh(bool) override { m_journal.push_back("transform.Enable"); }
    void UpdateValues() override { m_journal.push_back("transform.Update"); }
    Journal& m_journal;
};

struct FakeProperties : CPropertiesPaneBase
{
    FakeProperties(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    void UpdateFromMovie() override { m_journal.push_back(m_name + ".FromMovie"); }
    void UpdateFromSelection(int kind) override { m_journal.push_back(m_name + ".FromSelection" + std::to_string(kind)); }
    Journal& m_journal;
    std::string m_name;
};

struct FakeColorMixer : CColorMixerBase
{
    explicit FakeColorMixer(Journal& journal) : m_journal(journal) {}
    void RefreshFromSelection() override { m_journal.push_back("mixer.FromSelection"); }
    void RefreshBitmaps() override { m_journal.push_back("mixer.Bitmaps"); }
    void RefreshForMovie() override { m_journal.push_back("mixer.ForMovie"); }
    Journal& m_journal;
};

// Every pane fake, registered with the command layer while it lives.
struct FakePanes
{
    explicit FakePanes(Journal& journal)
        : library(journal), explorer(journal), scene(journal), transform(journal), movieProperties(journal, "movie"),
          selectionProperties(journal, "selection"), colorMixer(journal)
    {
        SetEditingPanes({&library, &explorer, &scene, &transform, &movieProperties, &selectionProperties, &colorMixer});
    }
    ~FakePanes() { SetEditingPanes({}); }
    FakeLibrary library;
    FakeExplorer explorer;
    FakeScene scene;
    FakeTransform transform;
    FakeProperties movieProperties;
    FakeProperties selectionProperties;
    FakeColorMixer colorMixer;
};

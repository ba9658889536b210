#include "app/MovieFrameShell.h"

#include "app/MainFrame.h"
#include "app/AppStrings.h"
#include "app/EmbedFontPane.h"
#include "app/MissingFonts.h"
#include "app/ProjectOptionSheet.h"
#include "editing/CommandLayer.h"
#include "editing/PaneCommands.h"
#include "editing/TextPanelCommands.h"
#include "frame/UntitledFrame.h"
#include "library/LibraryPane.h"
#include "model/document/CurrentMovie.h"
#include "model/movie/ElementInst.h"
#include "model/text/NewTextHook.h"
#include "panels/ColorMixer.h"
#include "panels/ElementPanel.h"
#include "panels/FramePanel.h"
#include "panels/LayoutPane.h"
#include "panels/MoviePanel.h"
#include "panels/TextPanel.h"
#include "panels/TransformPane.h"
#include "platform/StringTable.h"
#include "resources/AppCommands.h"
#include "stage/panes/GraphicsToolDlg.h"
#include "timeline/MovieExplorer.h"
#include "timeline/ScenePane.h"

namespace {

// Embed Font of the text panel: an open edit is stored first; then the
// dialog edits the selected text's embedded characters.
void RunEmbedFont(QWidget* parent)
{
    CStageViewBase* stage = GetCurrentStageView();
    if (!stage)
        return;
    stage->EndTextEditing();
    CElementInst* element = GetSelectedText();
    const CElementRef* ref = element ? element->GetFirstRef() : nullptr;
    CTextField* text = ref ? FindText(ref->m_id) : nullptr;
    if (!text)
        return;
    const int textId = text->m_id;
    CEmbedFontPane dialog(text->m_additionalChars, text->m_rangeFlags, parent, [textId] { return FindText(textId); });
    if (dialog.exec() == QDialog::Accepted)
        SetSelectedTextEmbedding(dialog.GetAdditionalChars(), dialog.GetRangeFlags());
}

// The panes go with the main frame: the command layer forgets them.
void ForgetPanesWith(QWidget* pane)
{
    QObject::connect(pane, &QObject::destroyed, [] { SetEditingPanes({}); });
}

// A pane made after start-up joins the command layer's panes; until then
// their refreshers skip it.
template <typename Base, typename Pane>
void RegisterLatePane(Base* CEditingPanes::*slot, Pane* pane)
{
    CEditingPanes panes = GetEditingPanes();
    panes.*slot = pane;
    SetEditingPanes(panes);
    ForgetPanesWith(pane);
}

} // namespace

void InstallMovieFrameShell(CMainFrame& mainFrame)
{
    CEditingPanes panes;
    auto* library = new CLibrary;
    auto* transform = new CTransform;
    auto* colorMixer = new CShape;
    auto* movieProperties = new CProperties;
    auto* tools = new CGraphicsToolDlg;
    panes.library = library;
    panes.transform = transform;
    panes.colorMixer = colorMixer;
    panes.movieProperties = movieProperties;
    panes.tools = tools;
    panes.propertiesHost = &mainFrame;
    // The main frame remembers the shape the shape button draws.
    QObject::connect(tools, &CGraphicsToolDlg::shapeKindChanged, &mainFrame,
                     [&mainFrame](int kind) { mainFrame.m_currentShapeKind = kind; });
    mainFrame.SetPaneWindow(IDP_TOOLS, tools);
    mainFrame.SetPaneWindow(IDP_LIBRARY, library);
    mainFrame.SetPaneWindow(IDP_TRANSFORM, transform);
    mainFrame.SetPaneWindow(IDP_SHAPE, colorMixer);
    mainFrame.SetPropertiesWindow(PropertiesMovie, movieProperties);
    SetEditingPanes(panes);
    for (QWidget* pane : std::initializer_list<QWidget*>{library, transform, colorMixer, movieProperties, tools})
        ForgetPanesWith(pane);
    // The panels that follow the selection are made when their mode first
    // shows, from the selection then; the text panel also when the text
    // tool or editor first needs its values.
    mainFrame.SetPropertiesMaker(PropertiesElement, [] {
        auto* panel = new CProperties1;
        RegisterLatePane(&CEditingPanes::selectionProperties, panel);
        panel->UpdateFromSelection(ActionContextKind::Unset);
        return panel;
    });
    mainFrame.SetPropertiesMaker(PropertiesFrame, [] {
        auto* panel = new CProperties2;
        RegisterLatePane(&CEditingPanes::frameProperties, panel);
        return panel;
    });
    mainFrame.SetPropertiesMaker(PropertiesText, [] {
        auto* panel = new CProperties3;
        // A stand-in registered meanwhile keeps its place (asking cannot
        // make a second panel: this maker has been taken out).
        if (!GetTextPanelBridge())
            SetTextPanelBridge(panel);
        QObject::connect(panel, &CProperties3::embedFontRequested, panel, [panel] { RunEmbedFont(panel); });
        RegisterLatePane(&CEditingPanes::textProperties, panel);
        panel->UpdateFromSelection(ActionContextKind::Unset);
        return panel;
    });
    SetTextPanelBridgeMaker([&mainFrame] { mainFrame.BuildPropertiesWindow(PropertiesText); });
    // The panes that start behind others are made when first shown, from
    // the current movie.
    mainFrame.SetPaneMaker(IDP_MOVIE_EXPLORER, [] {
        auto* explorer = new CMovieexplorer;
        RegisterLatePane(&CEditingPanes::explorer, explorer);
        explorer->Rebuild();
        return explorer;
    });
    mainFrame.SetPaneMaker(IDP_SCENE, [] {
        auto* scene = new CScene;
        RegisterLatePane(&CEditingPanes::scene, scene);
        scene->Reload();
        return scene;
    });
    mainFrame.SetPaneMaker(IDP_LAYOUT, [] { return new CLayout; });

    CUntitledFrame::ShellHooks hooks;
    hooks.enablePanes = [](bool enable) {
        if (CMainFrame* frame = GetMainFrame())
            frame->EnablePanes(enable);
    };
    hooks.showOptions = [](CUntitledFrame& frame) {
        CProjectOptionSheet sheet(LoadResString(IDS_OPTIONS), &frame, 0);
        sheet.exec();
    };
    hooks.substituteMissingFonts = [](CUntitledDoc& document) { SubstituteMissingFonts(document, true); };
    CUntitledFrame::SetShellHooks(std::move(hooks));
    SetNewTextHandler(OfferMissingFontsOfNewText);
}

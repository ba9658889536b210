#include "app/MovieFrameShell.h"

#include "app/MainFrame.h"
#include "app/AppStrings.h"
#include "app/MissingFonts.h"
#include "app/ProjectOptionSheet.h"
#include "editing/CommandLayer.h"
#include "editing/frame/UntitledFrame.h"
#include "library/LibraryPane.h"
#include "panels/ColorMixer.h"
#include "panels/LayoutPane.h"
#include "panels/PanePlaceholders.h"
#include "panels/TransformPane.h"
#include "platform/StringTable.h"
#include "resources/AppCommands.h"
#include "stage/panes/GraphicsToolDlg.h"
#include "timeline/NavigationPanes.h"

void InstallMovieFrameShell(CMainFrame& mainFrame)
{
    CEditingPanes panes;
    auto* library = new CLibrary;
    auto* explorer = new CMovieexplorer;
    auto* scene = new CScene;
    auto* transform = new CTransform;
    auto* colorMixer = new CShape;
    auto* movieProperties = new CProperties(QObject::tr("Properties: Movie"));
    auto* elementProperties = new CProperties(QObject::tr("Properties: Element"));
    auto* tools = new CGraphicsToolDlg;
    panes.library = library;
    panes.explorer = explorer;
    panes.scene = scene;
    panes.transform = transform;
    panes.colorMixer = colorMixer;
    panes.movieProperties = movieProperties;
    panes.selectionProperties = elementProperties;
    panes.tools = tools;
    panes.propertiesHost = &mainFrame;
    // The main frame remembers the shape the shape button draws.
    QObject::connect(tools, &CGraphicsToolDlg::shapeKindChanged, &mainFrame,
                     [&mainFrame](int kind) { mainFrame.m_currentShapeKind = kind; });
    mainFrame.SetPaneWindow(IDP_TOOLS, tools);
    mainFrame.SetPaneWindow(IDP_LIBRARY, library);
    mainFrame.SetPaneWindow(IDP_MOVIE_EXPLORER, explorer);
    mainFrame.SetPaneWindow(IDP_SCENE, scene);
    mainFrame.SetPaneWindow(IDP_TRANSFORM, transform);
    mainFrame.SetPaneWindow(IDP_LAYOUT, new CLayout);
    mainFrame.SetPaneWindow(IDP_SHAPE, colorMixer);
    mainFrame.SetPropertiesWindow(1, movieProperties);
    mainFrame.SetPropertiesWindow(2, elementProperties);
    SetEditingPanes(panes);
    // The panes go with the main frame: the command layer forgets them.
    for (QWidget* pane : std::initializer_list<QWidget*>{library, explorer, scene, transform, colorMixer,
                                                         movieProperties, elementProperties, tools})
        QObject::connect(pane, &QObject::destroyed, [] { SetEditingPanes({}); });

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
}

#include "app/TemplateWizard.h"

#include "app/AppStrings.h"
#include "app/MainApp.h"
#include "app/MissingFonts.h"
#include "model/movie/MovieModel.h"
#include "model/document/UntitledDoc.h"
#include "model/document/WizardParams.h"
#include "model/document/Workspace.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/ui/DocTemplate.h"
#include "resources/AppCommands.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// Unloads the plug-in on every way out.
struct WizardModule
{
    void* handle = nullptr;
    ~WizardModule()
    {
        if (handle)
            dlclose(handle);
    }
    void* Symbol(const char* name) const { return dlsym(handle, name); }
};

} // namespace

bool CMainApp::RunTemplateWizard()
{
    // By its full path in the program folder: never a library found
    // elsewhere on the search path.
    return RunWizardModule(MakeAppPath(WIZARD_MODULE));
}

bool CMainApp::RunWizardModule(const CString& modulePath)
{
    WizardModule module;
    module.handle = dlopen(modulePath.GetString(), RTLD_NOW | RTLD_LOCAL);
    if (!module.handle) {
        ShowStringMessage(MB_OK | MB_ICONERROR, IDS_WIZARD_MISSING);
        return false;
    }
    auto start = reinterpret_cast<WizardStartProc>(module.Symbol(WIZARD_START));
    auto run = reinterpret_cast<WizardRunProc>(module.Symbol(WIZARD_RUN));
    auto finish = reinterpret_cast<WizardFinishProc>(module.Symbol(WIZARD_FINISH));
    if (!start || !run || !finish) {
        ShowStringMessage(MB_OK | MB_ICONERROR, IDS_WIZARD_MISSING);
        return false;
    }

    CWizardParams params(0, 0, "Kestrava");
    params.SetTitle("Kestrava");
    start();
    if (run(&params) != 0 || !params.m_resultMovie)
        return false;

    CMovieModel* copy = params.m_resultMovie->Clone();
    auto* document = static_cast<CUntitledDoc*>(m_movieTemplate->OpenDocumentFile(CString()));
    if (!document) {
        delete copy;
        return false;
    }
    CMovieModel* blank = document->GetMovie();
    document->SetMovie(copy);
    CWorkspace& workspace = GetWorkspace();
    if (!workspace.ReplaceMovie(blank, copy, true)) {
        workspace.AddMovie(copy);
        delete blank;
    }
    workspace.SetCurrentMovie(copy);

    if (params.m_saveFlag && QFileInfo(params.m_folder.ToQString()).isDir()) {
        const CString path = CString::FromQString(
            QDir(params.m_folder.ToQString()).filePath((document->GetTitle() + ".kvp").ToQString()));
        // A project of that name is never replaced unasked: the movie stays
        // untitled, so that saving asks where to put it.
        if (QFileInfo::exists(path.ToQString()))
            ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, IDS_WIZARD_PATH_EXISTS, path.GetString());
        else
            document->SetPathName(path);
    }
    finish();
    document->ResetHistory();
    SubstituteMissingFonts(*document, false);
    return true;
}

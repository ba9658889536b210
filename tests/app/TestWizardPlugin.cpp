// A template wizard plug-in for the tests: it produces a movie named after
// what the test configured, or nothing.

#include "app/TemplateWizard.h"
#include "model/movie/MovieModel.h"
#include "model/document/WizardParams.h"

#include <memory>
#include <string>

namespace {

// The plug-in stays the owner: WizardRun hands out a bare pointer, which is good only until
// WizardStart or the next successful WizardRun replaces the movie, or the library is unloaded.
std::unique_ptr<CMovieModel> g_movie;
bool g_produce = true;
int g_saveFlag = 0;
std::string g_folder;
int g_finishCalls = 0;

} // namespace

extern "C" {

// Also sets the finish count back to 0, so each test counts its own runs only.
__attribute__((visibility("default"))) void TestWizardConfigure(bool produce, int saveFlag, const char* folder)
{
    g_produce = produce;
    g_saveFlag = saveFlag;
    g_folder = folder ? folder : "";
    g_finishCalls = 0;
}

__attribute__((visibility("default"))) int TestWizardFinishCalls()
{
    return g_finishCalls;
}

__attribute__((visibility("default"))) void WizardStart()
{
    g_movie.reset();
}

// Returns 0 with the result fields filled in, or 1 with the parameters untouched when told to
// produce nothing or when the title is not the expected one.
__attribute__((visibility("default"))) int WizardRun(CWizardParams* params)
{
    if (!g_produce || params->m_title != "Kestrava")
        return 1;
    g_movie = std::make_unique<CMovieModel>();
    g_movie->m_name = "From Template";
    g_movie->SetSwfVersion(6);
    params->m_resultMovie = g_movie.get();
    params->m_saveFlag = g_saveFlag;
    params->m_folder = g_folder.c_str();
    return 0;
}

#ifndef TEST_WIZARD_WITHOUT_FINISH
__attribute__((visibility("default"))) void WizardFinish()
{
    ++g_finishCalls;
}
#endif
}

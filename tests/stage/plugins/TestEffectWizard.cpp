// An effect wizard that asks nobody: the environment says what the user
// "chose". KESTRAVA_TEST_WIZARD holds "kind frames" (kind 0 cancels);
// every call is appended to the file KESTRAVA_TEST_WIZARD_LOG names, and
// with KESTRAVA_TEST_WIZARD_PREVIEW set the program's preview builder writes
// the element there.

#include "model/effects/EffectWizardAbi.h"

#include <cstdio>
#include <cstdlib>

namespace {

KvBuildPreviewFn g_buildPreview = nullptr;

void Log(const char* call)
{
    if (const char* path = std::getenv("KESTRAVA_TEST_WIZARD_LOG"))
        if (FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s\n", call);
            std::fclose(file);
        }
}

} // namespace

extern "C" __attribute__((visibility("default"))) void Initialize(KvBuildPreviewFn buildPreview)
{
    Log("Initialize");
    g_buildPreview = buildPreview;
}

extern "C" __attribute__((visibility("default"))) int CreateEffect(void* movieHandle, void* elementHandle,
                                                                   const KvEffectMovie*, KvEffectElement* element)
{
    Log("CreateEffect");
    if (!g_buildPreview || !element)
        return 0;
    if (const char* preview = std::getenv("KESTRAVA_TEST_WIZARD_PREVIEW"))
        if (!g_buildPreview(movieHandle, elementHandle, preview))
            return 0;
    int kind = 0, frames = 0;
    const char* choice = std::getenv("KESTRAVA_TEST_WIZARD");
    if (!choice || std::sscanf(choice, "%d %d", &kind, &frames) != 2 || kind == 0)
        return 0;
    element->settings.kind = kind;
    element->settings.value = 1;
    element->settings.p5 = frames;
    return frames;
}

extern "C" __attribute__((visibility("default"))) void Uninitialize(void)
{
    Log("Uninitialize");
    g_buildPreview = nullptr;
}

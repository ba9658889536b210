/*
 * Runs a plug-in's wizard on one element through three function pointers. Load must succeed before
 * Initialize has any effect, and CreateEffect answers 0 until Initialize has run. The destructor
 * uninitializes before it closes the library, because the code being called lives in that library.
 */
#include "model/effects/EffectWizard.h"

#include "model/effects/EffectAbiRecords.h"
#include "model/effects/PluginLibrary.h"
#include "model/movie/ElementInst.h"
#include "platform/Paths.h"

#include <dlfcn.h>

CEffectWizard::~CEffectWizard()
{
    Uninitialize();
    if (m_handle)
        dlclose(m_handle);
}

CString CEffectWizard::GetPathIn(const CString& programFolder)
{
    return MakeAppPath("Effects/EffectWizard.so", programFolder.GetString());
}

bool CEffectWizard::Load(const CString& path, CString* error)
{
    void* entries[3] = {};
    m_handle = OpenPluginLibrary(path, {"Initialize", "CreateEffect", "Uninitialize"}, entries, error);
    m_initialize = reinterpret_cast<KvWizardInitializeFn>(entries[0]);
    m_createEffect = reinterpret_cast<KvWizardCreateEffectFn>(entries[1]);
    m_uninitialize = reinterpret_cast<KvWizardUninitializeFn>(entries[2]);
    return m_handle != nullptr;
}

void CEffectWizard::Initialize(KvBuildPreviewFn buildPreview)
{
    if (!m_handle || m_initialized)
        return;
    m_initialize(buildPreview);
    m_initialized = true;
}

int CEffectWizard::CreateEffect(CMovieModel& movie, CElementInst& element)
{
    if (!m_initialized)
        return 0;
    // The wizard works on plain C records, so the element itself changes only at the CopyFrom
    // below, once the answer has been accepted.
    const KvEffectMovie abiMovie = MakeEffectMovie(movie);
    KvGradient gradient;
    KvEffectElement abiElement = MakeEffectElement(element, &gradient);
    const int frames = m_createEffect(&movie, &element, &abiMovie, &abiElement);
    // A wizard that answers frames without an effect made none.
    CEffectSettings chosen;
    // The settings are read while the wizard is still initialized, since a gradient they point to
    // belongs to it until Uninitialize.
    EffectSettingsFromAbi(abiElement.settings, &chosen);
    if (frames <= 0 || chosen.IsEmpty())
        return 0;
    element.m_effect.CopyFrom(chosen);
    return frames;
}

void CEffectWizard::Uninitialize()
{
    if (!m_initialized)
        return;
    m_uninitialize();
    m_initialized = false;
}

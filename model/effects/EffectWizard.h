#pragma once

// The effect wizard plug-in of the program folder, opened for one Create
// Effect command and closed with this object: Initialize with the preview
// builder, CreateEffect for the element, Uninitialize, in that order.

#include "model/effects/EffectWizardAbi.h"
#include "platform/String.h"

class CElementInst;
class CMovieModel;

class CEffectWizard
{
public:
    CEffectWizard() = default;
    // Uninitializes a wizard still initialized, then closes the library.
    ~CEffectWizard();
    CEffectWizard(const CEffectWizard&) = delete;
    CEffectWizard& operator=(const CEffectWizard&) = delete;

    // The wizard in the program folder's effects.
    static CString GetPathIn(const CString& programFolder);

    // Opens the wizard at the absolute path with its three entry points;
    // false with the reason.
    bool Load(const CString& path, CString* error);
    void Initialize(KvBuildPreviewFn buildPreview);
    // Runs the wizard on the element: the effect the user chose is stored
    // in the element's settings and the number of frames it needs returned;
    // 0, with the element as it was, when the user made no effect.
    int CreateEffect(CMovieModel& movie, CElementInst& element);
    void Uninitialize();

private:
    void* m_handle = nullptr;
    KvWizardInitializeFn m_initialize = nullptr;
    KvWizardCreateEffectFn m_createEffect = nullptr;
    KvWizardUninitializeFn m_uninitialize = nullptr;
    bool m_initialized = false;
};

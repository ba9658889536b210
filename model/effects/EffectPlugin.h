#pragma once

// An effects plug-in opened from the program folder: its two entry points
// are looked up once, and each effect runs through CreateEffect, whose plain
// output is copied into a CEffectOutput before the plug-in frees it. Every
// failure (no file, not a shared object, a missing entry point, an effect
// the plug-in refused or an output that does not hold together) is answered
// with a reason that names the plug-in.

#include "platform/String.h"

class CEffectOutput;
class CElementInst;
class CMovieModel;

class CEffectPlugin
{
public:
    CEffectPlugin() = default;
    ~CEffectPlugin();
    CEffectPlugin(const CEffectPlugin&) = delete;
    CEffectPlugin& operator=(const CEffectPlugin&) = delete;

    // The effects plug-in of the program folder.
    static CString GetDefaultPath();

    // Opens the plug-in at the absolute path; false with the reason.
    bool Load(const CString& path, CString* error);
    bool IsLoaded() const { return m_handle != nullptr; }
    // Makes the element's effect into the output; false with the reason,
    // and then the output holds nothing of the plug-in's.
    bool CreateEffect(const CMovieModel& movie, const CElementInst& element, CEffectOutput& output, CString* error);

private:
    void Unload();

    CString m_path;
    void* m_handle = nullptr;
    void* m_createEffect = nullptr;
    void* m_uninitialize = nullptr;
};

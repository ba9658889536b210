#pragma once

// The "Import Sound" work: a sound file encoded into a sound object on the
// work's thread. The entry that shows the progress dialog (ImportSound)
// belongs to the user interface.

#include "mordalen/sound/SoundObject.h"
#include "platform/ProgressWork.h"
#include "platform/String.h"

class CImportSoundWork : public CProgressWork
{
public:
    static constexpr int RangeEnd = 10000;

    CImportSoundWork(CSoundObject* sound, const SoundSettings* settings, const CString& path, QObject* dialog,
                     CEvent* startEvent, int rangeStart, int rangeEnd);

    // CSoundObject::ImportFile on the target: 1 on success.
    int RunJob();

    CSoundObject* GetSound() const { return m_sound; }
    const CString& GetPath() const { return m_path; }

private:
    CSoundObject* m_sound;
    const SoundSettings* m_settings;
    CString m_path;
};

// The job: the import, then Done; a failure shows message 133 with the path
// and ends the work with Fail. A stop request during the encoding ends it
// quietly.
void ImportSoundThreadProc(CProgressWork& work);

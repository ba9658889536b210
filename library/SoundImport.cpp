#include "library/SoundImport.h"

#include "platform/ui/WorkStarter.h"
#include "swf/import/SoundImportWork.h"
#include "swf/import/SwfImportFormats.h"

BOOL ImportSound(CSoundObject* sound, const SoundSettings* settings, const CString& path)
{
    CWorkStarter starter;
    CImportSoundWork work(sound, settings, path, nullptr, starter.GetStartEvent(), 0, CImportSoundWork::RangeEnd);
    // The library reports progress and sees a stop request through the work
    // while it encodes.
    sound->m_work = &work;
    const bool imported = starter.Run(IDS_IMPORT_SOUND, work, ImportSoundThreadProc);
    // Run has joined the worker; the work goes when this function returns.
    sound->m_work = nullptr;
    return imported ? TRUE : FALSE;
}

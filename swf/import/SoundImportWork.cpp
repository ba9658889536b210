#include "swf/import/SoundImportWork.h"

#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "swf/import/SwfImportFormats.h"

CImportSoundWork::CImportSoundWork(CSoundObject* sound, const SoundSettings* settings, const CString& path,
                                   QObject* dialog, CEvent* startEvent, int rangeStart, int rangeEnd)
    : CProgressWork(dialog, startEvent, rangeStart, rangeEnd, TRUE), m_sound(sound), m_settings(settings),
      m_path(path)
{
}

int CImportSoundWork::RunJob()
{
    return m_sound->ImportFile(m_path.GetString(), m_settings);
}

void ImportSoundThreadProc(CProgressWork& work)
{
    auto& soundWork = static_cast<CImportSoundWork&>(work);
    if (soundWork.RunJob() == 1) {
        work.Done();
        return;
    }
    // A stop request makes the library give up too; that is no failure to
    // tell.
    if (work.IsStopped())
        work.Cancel();
    // Which file failed, and why.
    const CString reason = GetLastSoundImportError();
    AfxMessageBox((LoadResString(IDS_FAILED_TO_IMPORT_FILE) + "\n\n" + soundWork.GetPath()
                   + (reason.IsEmpty() ? CString() : ": " + reason))
                      .GetString(),
                  MB_OK);
    work.Fail();
}

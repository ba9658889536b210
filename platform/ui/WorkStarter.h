#pragma once

// Starts a background work: the manual-reset start event, the worker thread
// and the modal progress dialog. The caller makes the work with the
// starter's event and keeps it until Run returns; by then the worker has been
// joined, whatever happened, so the work can be freed.
//
//     CWorkStarter starter;
//     CImportImageWork work(starter.GetStartEvent(), ...);
//     bool ok = starter.Run(IDS_IMPORT_IMAGE, work, ImportImageThreadProc);

#include "platform/Event.h"
#include "platform/Export.h"
#include "platform/Types.h"
#include "platform/WorkThread.h"

class CProgressWork;
class QWidget;

class KESTRAVA_EXPORT CWorkStarter
{
public:
    CWorkStarter() = default;
    CWorkStarter(const CWorkStarter&) = delete;
    CWorkStarter& operator=(const CWorkStarter&) = delete;

    CEvent* GetStartEvent() { return &m_startEvent; }

    // Runs the job on its own thread while the dialog, captioned with the
    // string-table text captionId, shows modally over the parent (the active
    // window when null). True when the work succeeded. When the dialog cannot
    // be shown (no widget application, or a call from another thread than
    // the user interface's), the worker is released without running the job
    // and the work ends with Fail.
    bool Run(UINT captionId, CProgressWork& work, const WorkJob& job, QWidget* parent = nullptr);

private:
    CEvent m_startEvent{true};
};

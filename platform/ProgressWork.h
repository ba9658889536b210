#pragma once

// The record of one background work, shared by the worker thread, its
// progress dialog and the SWF library. The worker reports only by posting the
// three registered progress messages to the dialog; it polls IsStopped and
// abandons the job with Cancel, which throws CWorkCancel. The running flag and
// the position are written by one thread and read by another, so both are
// atomic.

#include "platform/Event.h"
#include "platform/Exceptions.h"
#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <QPointer>

#include <atomic>
#include <mutex>

class QObject;

class KESTRAVA_EXPORT CWorkCancel : public CException
{
public:
    const char* what() const noexcept override { return "The work was cancelled."; }
};

class KESTRAVA_EXPORT CProgressWork
{
public:
    CProgressWork(QObject* dialog, CEvent* startEvent, int rangeStart, int rangeEnd, BOOL running);
    virtual ~CProgressWork() = default;
    CProgressWork(const CProgressWork&) = delete;
    CProgressWork& operator=(const CProgressWork&) = delete;

    // Hands a result of the job to the work's owner; nothing in the base.
    virtual void Report(int result, void* info);

    void SetDialogWindow(QObject* dialog);
    void SetMessageIds(UINT progress, UINT cancelled, UINT succeeded);

    CEvent* GetStartEvent() const { return m_startEvent; }
    int GetMin() const { return m_rangeStart; }
    int GetMax() const { return m_rangeEnd; }
    int GetPos() const { return m_position.load(); }

    void SetPos(int position, BOOL notify);
    void StepTo(int position);
    void SetPosText(int position, const CString& text);
    void SetText(const CString& text);
    BOOL IsStopped() const { return !m_running.load(); }
    // The user's stop request: only clears the running flag.
    void RequestStop() { m_running.store(FALSE); }

    void Done();
    void Fail();
    [[noreturn]] void Cancel();
    // Whether Done, Fail or Cancel has posted the work's end.
    bool HasEnded() const { return m_ended.load(); }

    CString GetStatusText() const;
    CString GetStatusLog() const;
    void* GetUserPointer() const { return m_userPointer; }
    void SetUserPointer(void* pointer) { m_userPointer = pointer; }

private:
    bool MoveTo(int position);
    void PostToDialog(UINT message, LPARAM lParam);

    QPointer<QObject> m_dialog;
    CEvent* m_startEvent;
    int m_rangeStart;
    int m_rangeEnd;
    std::atomic<int> m_position{0};
    std::atomic<BOOL> m_running;
    std::atomic<bool> m_ended{false};
    mutable std::mutex m_textMutex;
    CString m_statusLog;
    CString m_statusText;
    std::atomic<UINT> m_progressMessage{0};
    std::atomic<UINT> m_cancelledMessage{0};
    std::atomic<UINT> m_succeededMessage{0};
    void* m_userPointer = nullptr;
};

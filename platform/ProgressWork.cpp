#include "platform/ProgressWork.h"

#include "platform/RegisteredMessages.h"

#include <QObject>

CProgressWork::CProgressWork(QObject* dialog, CEvent* startEvent, int rangeStart, int rangeEnd, BOOL running)
    : m_dialog(dialog), m_startEvent(startEvent), m_rangeStart(rangeStart), m_rangeEnd(rangeEnd), m_running(running)
{
}

void CProgressWork::Report(int, void*)
{
}

void CProgressWork::SetDialogWindow(QObject* dialog)
{
    m_dialog = dialog;
}

void CProgressWork::SetMessageIds(UINT progress, UINT cancelled, UINT succeeded)
{
    m_progressMessage = progress;
    m_cancelledMessage = cancelled;
    m_succeededMessage = succeeded;
}

bool CProgressWork::MoveTo(int position)
{
    int target = position > m_rangeEnd ? m_rangeEnd : (position < m_rangeStart ? m_rangeStart : position);
    if (target <= m_position.load())
        return false;
    m_position.store(target);
    return true;
}

void CProgressWork::PostToDialog(UINT message, LPARAM lParam)
{
    PostMessage(m_dialog.data(), message, 0, lParam);
}

void CProgressWork::SetPos(int position, BOOL notify)
{
    if (MoveTo(position) && notify)
        PostToDialog(m_progressMessage, reinterpret_cast<LPARAM>(this));
}

void CProgressWork::StepTo(int position)
{
    SetPos(position, TRUE);
}

void CProgressWork::SetPosText(int position, const CString& text)
{
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_statusText = text;
        m_statusLog += text;
    }
    StepTo(position);
}

void CProgressWork::SetText(const CString& text)
{
    {
        std::lock_guard<std::mutex> lock(m_textMutex);
        m_statusText = text;
        m_statusLog += text;
    }
    PostToDialog(m_progressMessage, reinterpret_cast<LPARAM>(this));
}

void CProgressWork::Done()
{
    int target = m_rangeEnd > m_rangeStart ? m_rangeEnd : m_rangeStart;
    if (target > m_position.load()) {
        m_position.store(target);
        PostToDialog(m_progressMessage, reinterpret_cast<LPARAM>(this));
    }
    m_ended.store(true);
    PostToDialog(m_succeededMessage, 0);
}

void CProgressWork::Fail()
{
    m_running.store(FALSE);
    m_ended.store(true);
    PostToDialog(m_cancelledMessage, 0);
}

void CProgressWork::Cancel()
{
    m_running.store(FALSE);
    m_ended.store(true);
    PostToDialog(m_cancelledMessage, 0);
    throw CWorkCancel();
}

CString CProgressWork::GetStatusText() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_statusText;
}

CString CProgressWork::GetStatusLog() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_statusLog;
}

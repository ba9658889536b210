#include "platform/RegisteredMessages.h"

#include <QCoreApplication>
#include <QObject>

#include <mutex>
#include <string>
#include <unordered_map>

UINT RegisterWindowMessage(const char* name)
{
    // One id per distinct name, handed out from the registered range in the
    // order of first registration.
    static std::mutex mutex;
    static std::unordered_map<std::string, UINT> ids;
    if (!name || !*name)
        return 0;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = ids.find(name);
    if (it != ids.end())
        return it->second;
    UINT id = 0xC000 + static_cast<UINT>(ids.size());
    if (id > 0xFFFF)
        return 0;
    ids.emplace(name, id);
    return id;
}

// Registered before any window exists: these are dynamic initialisers of
// this library, which the loader runs before the program's main.
const UINT UWM_NUMBER_EDIT_VALUE_CHANGED = RegisterWindowMessage("Number Edit Window Value Changed  Notefied Message!");
const UINT UWM_COLOR_PALETTE_VALUE_CHANGED = RegisterWindowMessage("CColorPalatteDLG Color Value Changed  Notefied Message!");
const UINT UWM_ACTION_CONTEXT_CHANGED = RegisterWindowMessage("Action Context Changed Notify Message");
const UINT UWM_COMPILER_INFO_REPORT = RegisterWindowMessage("CompilerInf Dialog Notify Message, Report Compiling Message!");
const UINT UWM_PROGRESS_STATE_CHANGED = RegisterWindowMessage("Progress Dialog States Changed Notify Message");
const UINT UWM_PROGRESS_SUCCEEDED = RegisterWindowMessage("Progress Dialog Notify Message, Work Thread Succeed!");
const UINT UWM_PROGRESS_CANCELLED = RegisterWindowMessage("Progress Dialog Notify Message, Work Canceld, EndDialog!");

CRegisteredMessageEvent::CRegisteredMessageEvent(UINT message_, WPARAM wParam_, LPARAM lParam_)
    : QEvent(EventType()), message(message_), wParam(wParam_), lParam(lParam_)
{
}

QEvent::Type CRegisteredMessageEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostMessage(QObject* receiver, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!receiver || !message)
        return false;
    QCoreApplication::postEvent(receiver, new CRegisteredMessageEvent(message, wParam, lParam));
    return true;
}

LRESULT SendMessage(QObject* receiver, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!receiver || !message)
        return 0;
    CRegisteredMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &event);
    return event.result;
}

LRESULT SendNotify(QObject* parent, QObject* control, UINT controlId, UINT code)
{
    if (!parent)
        return 0;
    CRegisteredMessageEvent event(code, controlId, 0);
    event.isNotify = true;
    event.header = NMHDR{control, controlId, code};
    event.lParam = reinterpret_cast<LPARAM>(&event.header);
    QCoreApplication::sendEvent(parent, &event);
    return event.result;
}

void CMessageMap::On(UINT message, Handler handler)
{
    m_entries.push_back(Entry{message, false, 0, std::move(handler), {}});
}

void CMessageMap::OnNotify(UINT code, UINT controlId, NotifyHandler handler)
{
    m_entries.push_back(Entry{code, true, controlId, {}, std::move(handler)});
}

bool CMessageMap::Dispatch(QEvent* event)
{
    if (event->type() != CRegisteredMessageEvent::EventType())
        return false;
    auto* message = static_cast<CRegisteredMessageEvent*>(event);
    for (const Entry& entry : m_entries) {
        if (entry.message != message->message || entry.notify != message->isNotify)
            continue;
        if (entry.notify) {
            if (entry.controlId != message->header.idFrom)
                continue;
            message->result = entry.notifyHandler(message->header);
        } else {
            message->result = entry.handler(message->wParam, message->lParam);
        }
        return true;
    }
    return true;
}

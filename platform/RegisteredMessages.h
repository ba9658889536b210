#pragma once

// Registered messages: one id per distinct name, in 0xC000..0xFFFF, the same
// for every caller. A message travels to a receiver object on its thread
// (the user-interface thread for every window): posted from any thread, or
// sent synchronously from the receiver's own thread. Receivers keep a
// CMessageMap and call its Dispatch from their event() override.

#include "platform/Export.h"
#include "platform/Types.h"

#include <QEvent>
#include <QPointer>

#include <functional>
#include <vector>

class QObject;

KESTRAVA_EXPORT UINT RegisterWindowMessage(const char* name);

// The seven messages through which the program's windows talk.
KESTRAVA_EXPORT extern const UINT UWM_NUMBER_EDIT_VALUE_CHANGED;
KESTRAVA_EXPORT extern const UINT UWM_COLOR_PALETTE_VALUE_CHANGED;
KESTRAVA_EXPORT extern const UINT UWM_ACTION_CONTEXT_CHANGED;
KESTRAVA_EXPORT extern const UINT UWM_COMPILER_INFO_REPORT;
KESTRAVA_EXPORT extern const UINT UWM_PROGRESS_STATE_CHANGED;
KESTRAVA_EXPORT extern const UINT UWM_PROGRESS_SUCCEEDED;
KESTRAVA_EXPORT extern const UINT UWM_PROGRESS_CANCELLED;

// The notification header of a WM_NOTIFY: the sending control and its id.
struct NMHDR
{
    QObject* hwndFrom = nullptr;
    UINT idFrom = 0;
    UINT code = 0;
};

// A registered message (or a notification, when notify is set) as a Qt event.
class KESTRAVA_EXPORT CRegisteredMessageEvent : public QEvent
{
public:
    CRegisteredMessageEvent(UINT message, WPARAM wParam, LPARAM lParam);
    static QEvent::Type EventType();

    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool isNotify = false;
    NMHDR header;
    LRESULT result = 0;
};

// Queues the message for the receiver; false when there is no receiver.
KESTRAVA_EXPORT bool PostMessage(QObject* receiver, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers the message now (the caller must be on the receiver's thread) and
// returns the handler's result; 0 when there is no receiver or no handler.
KESTRAVA_EXPORT LRESULT SendMessage(QObject* receiver, UINT message, WPARAM wParam, LPARAM lParam);
// Sends a WM_NOTIFY with the given code from a control to its parent.
KESTRAVA_EXPORT LRESULT SendNotify(QObject* parent, QObject* control, UINT controlId, UINT code);

// A receiver's table of handlers: registered messages by id, and
// notifications by code and control id. Entries not listed are ignored.
class KESTRAVA_EXPORT CMessageMap
{
public:
    using Handler = std::function<LRESULT(WPARAM, LPARAM)>;
    using NotifyHandler = std::function<LRESULT(const NMHDR&)>;

    void On(UINT message, Handler handler);
    void OnNotify(UINT code, UINT controlId, NotifyHandler handler);
    // Handles the event when it is a registered message with an entry here;
    // returns whether it was one of ours.
    bool Dispatch(QEvent* event);

private:
    struct Entry
    {
        UINT message;
        bool notify;
        UINT controlId;
        Handler handler;
        NotifyHandler notifyHandler;
    };
    std::vector<Entry> m_entries;
};

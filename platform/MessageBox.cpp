/*
 * Routes each box request to the first taker: an installed handler, then the presenter, then
 * standard error with a default answer. The handler, presenter and title are shared by all threads
 * and guarded by one mutex. CMessageBoxCapture puts its own handler in front for its lifetime and
 * gives the previous one back at the end.
 */
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <mutex>

namespace {

std::mutex g_boxMutex;
MessageBoxHandler g_handler;
MessageBoxHandler g_presenter;
CString g_title = "Kestrava";

} // namespace

int DefaultMessageBoxButton(UINT type)
{
    // The mask drops the icon and default-button bits: MB_YESNO | MB_ICONWARNING is 0x34, which
    // leaves 4 and answers IDYES.
    switch (type & 0xF) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

void SetMessageBoxPresenter(MessageBoxHandler presenter)
{
    std::lock_guard<std::mutex> lock(g_boxMutex);
    g_presenter = std::move(presenter);
}

int ShowMessageBox(const MessageBoxRequest& request)
{
    // Copied out so that the mutex is free during the call: a box can stay open for long, and a
    // handler may itself use the functions here that lock it.
    MessageBoxHandler handler;
    MessageBoxHandler presenter;
    {
        std::lock_guard<std::mutex> lock(g_boxMutex);
        handler = g_handler;
        presenter = g_presenter;
    }
    if (handler)
        return handler(request);
    QCoreApplication* app = QCoreApplication::instance();
    if (!presenter || !app) {
        std::fprintf(stderr, "%s: %s\n", request.caption.GetString(), request.text.GetString());
        return DefaultMessageBoxButton(request.type);
    }
    // A blocking queued call to the thread it is made from would deadlock, so this thread calls
    // the presenter directly.
    if (QThread::currentThread() == app->thread())
        return presenter(request);
    int answer = DefaultMessageBoxButton(request.type);
    QMetaObject::invokeMethod(app, [&] { answer = presenter(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

CString GetMessageBoxTitle()
{
    std::lock_guard<std::mutex> lock(g_boxMutex);
    return g_title;
}

void SetMessageBoxTitle(const CString& title)
{
    std::lock_guard<std::mutex> lock(g_boxMutex);
    g_title = title;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(g_boxMutex);
    MessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

struct CMessageBoxCapture::State
{
    mutable std::mutex mutex;
    MessageBoxHandler answer;
    std::vector<MessageBoxRequest> requests;
};

CMessageBoxCapture::CMessageBoxCapture(int answer)
    : CMessageBoxCapture([answer](const MessageBoxRequest&) { return answer; })
{
}

CMessageBoxCapture::CMessageBoxCapture(MessageBoxHandler answer) : m_state(std::make_unique<State>())
{
    m_state->answer = std::move(answer);
    // The handler holds the address of the heap state, not of the capture object.
    State* state = m_state.get();
    m_previous = SetMessageBoxHandler([state](const MessageBoxRequest& request) {
        // Held while the answer function runs, so that function must not call this capture's
        // methods.
        std::lock_guard<std::mutex> lock(state->mutex);
        state->requests.push_back(request);
        return state->answer(request);
    });
}

CMessageBoxCapture::~CMessageBoxCapture()
{
    // Nested captures must end in reverse order, or a handler whose state is gone would be put
    // back.
    SetMessageBoxHandler(std::move(m_previous));
}

void CMessageBoxCapture::SetAnswer(int answer)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->answer = [answer](const MessageBoxRequest&) { return answer; };
}

std::vector<MessageBoxRequest> CMessageBoxCapture::Requests() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->requests;
}

std::vector<CString> CMessageBoxCapture::Texts() const
{
    std::vector<CString> texts;
    for (const MessageBoxRequest& request : Requests())
        texts.push_back(request.text);
    return texts;
}

void CMessageBoxCapture::Clear()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->requests.clear();
}

#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <mutex>

namespace {

std::mutex g_mutex;
MessageBoxHandler g_handler;
CString g_title = "Kestrava";
QPointer<QWidget> g_owner;

// The answer when nobody can be asked: the box's first button.
int DefaultButton(UINT type)
{
    switch (type & 0xF) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

int ShowQtBox(const MessageBoxRequest& request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.type & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox::StandardButtons buttons;
    switch (request.type & 0xF) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_ABORTRETRYIGNORE: buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MB_RETRYCANCEL: buttons = QMessageBox::Retry | QMessageBox::Cancel; break;
    default: buttons = QMessageBox::Ok; break;
    }
    QWidget* owner = request.hasOwner ? g_owner.data() : nullptr;
    QMessageBox box(icon, request.caption.ToQString(), request.text.ToQString(), buttons, owner);
    if (request.type & MB_DEFBUTTON2) {
        auto list = box.buttons();
        if (list.size() > 1)
            box.setDefaultButton(qobject_cast<QPushButton*>(list[1]));
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Abort: return IDABORT;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Ignore: return IDIGNORE;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return (request.type & 0xF) == MB_OK ? IDOK : IDCANCEL;
    }
}

} // namespace

int ShowMessageBox(const MessageBoxRequest& request)
{
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        handler = g_handler;
    }
    if (handler)
        return handler(request);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", request.caption.GetString(), request.text.GetString());
        return DefaultButton(request.type);
    }
    if (QThread::currentThread() == qApp->thread())
        return ShowQtBox(request);
    int answer = DefaultButton(request.type);
    QMetaObject::invokeMethod(qApp, [&] { answer = ShowQtBox(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

CString GetMessageBoxTitle()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_title;
}

void SetMessageBoxTitle(const CString& title)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_title = title;
}

void SetMessageBoxOwner(QWidget* owner)
{
    g_owner = owner;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    MessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

struct CMessageBoxCapture::State
{
    mutable std::mutex mutex;
    int answer;
    std::vector<MessageBoxRequest> requests;
};

CMessageBoxCapture::CMessageBoxCapture(int answer) : m_state(new State{{}, answer, {}})
{
    State* state = m_state;
    m_previous = SetMessageBoxHandler([state](const MessageBoxRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->requests.push_back(request);
        return state->answer;
    });
}

CMessageBoxCapture::~CMessageBoxCapture()
{
    SetMessageBoxHandler(std::move(m_previous));
    delete m_state;
}

void CMessageBoxCapture::SetAnswer(int answer)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->answer = answer;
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

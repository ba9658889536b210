#pragma once

// Every message box of the program goes through ShowMessageBox, so that a
// test can intercept it: a handler records the request and answers with a
// button instead of showing a window. The window itself comes from the
// user-interface library (platform/ui), which installs its presenter; the
// libraries that link only this core never need a widget.

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <functional>
#include <memory>
#include <vector>

// Box types (buttons in the low nibble, icon in the next).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_DEFBUTTON2 = 0x100;

// Button results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest
{
    CString text;
    CString caption;
    UINT type = MB_OK;
    bool hasOwner = false;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Shows a box and returns the button pressed. Safe from any thread: a call
// from a worker waits while the user-interface thread shows the box. Without
// a presenter the text goes to standard error and the default button is the
// answer.
KESTRAVA_EXPORT int ShowMessageBox(const MessageBoxRequest& request);

// The answer when nobody can be asked: the box's first button.
KESTRAVA_EXPORT int DefaultMessageBoxButton(UINT type);

// Installs the function that shows a box as a window; it is always called on
// the thread of the application object.
KESTRAVA_EXPORT void SetMessageBoxPresenter(MessageBoxHandler presenter);

// The application title used as the caption of owned boxes.
KESTRAVA_EXPORT CString GetMessageBoxTitle();
KESTRAVA_EXPORT void SetMessageBoxTitle(const CString& title);
// Installs a handler (empty to remove it) and returns the previous one.
KESTRAVA_EXPORT MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The one way a test answers boxes: while alive, records every box and
// answers with a button, or with what the answer function says for the box.
class KESTRAVA_EXPORT CMessageBoxCapture
{
public:
    explicit CMessageBoxCapture(int answer = IDOK);
    explicit CMessageBoxCapture(MessageBoxHandler answer);
    ~CMessageBoxCapture();
    CMessageBoxCapture(const CMessageBoxCapture&) = delete;
    CMessageBoxCapture& operator=(const CMessageBoxCapture&) = delete;

    void SetAnswer(int answer);
    std::vector<MessageBoxRequest> Requests() const;
    // The texts in the order shown.
    std::vector<CString> Texts() const;
    void Clear();

private:
    struct State;
    std::unique_ptr<State> m_state;
    MessageBoxHandler m_previous;
};

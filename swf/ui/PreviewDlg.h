#pragma once

// The preview window: plays a test movie in the player control at the
// movie's size (scaled down on a smaller screen), answers the movie's
// FSCommand calls (trace output to the Output pane, full screen, scaling, the
// player's menu) and deletes the test file when the user closes it. One
// preview window exists at a time.

#include "platform/String.h"

#include <QDialog>
#include <QRect>

#include <functional>

class CShockwaveflash;

// What the preview needs of the main window, which installs it.
struct CPreviewHost
{
    // The window the preview belongs to.
    std::function<QWidget*()> parentWindow;
    // Shows the Output pane without taking the focus and appends the line
    // while the pane exists.
    std::function<void(const CString&)> appendOutput;
    // Empties the Output pane before a test.
    std::function<void()> clearOutput;
};
void SetPreviewHost(CPreviewHost host);

class CPreviewDlg : public QDialog
{
public:
    // makePlayer gives the player control (a stand-in in tests).
    explicit CPreviewDlg(QWidget* parent = nullptr, std::function<CShockwaveflash*(QWidget*)> makePlayer = {});
    ~CPreviewDlg() override;

    // The window shows the file: sized to the current movie, scaled down to
    // fit the screen where it is larger, and centred on the host.
    void ShowMovie(const CString& path);
    // Stop, then Movie := "not preview"; the window closes.
    void StopMovie();

    void OnFSCommand(const CString& command, const CString& args);
    void AppendTrace(const CString& text);
    void SetFullScreen(const CString& arg);
    void SetAllowScale(const CString& arg);
    void SetShowMenu(const CString& arg);
    void OnLeaveFullScreen();
    // The user closed the window: stop and delete the test file.
    void OnCancel();

    bool IsFullScreen() const { return m_fullScreen != 0; }
    const CString& GetPath() const { return m_path; }
    CShockwaveflash* GetPlayer() const { return m_player; }

    // The boolean of an FSCommand argument: a number is true when its
    // integer part is not 0; any other text unless it is "false" (any case).
    static bool ParseBool(const CString& arg);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    int m_fullScreen = 0;
    CString m_path;
    QRect m_savedRect;
    CShockwaveflash* m_player;
};

// The one preview window; made on the first ShowPreview.
void ShowPreview(const CString& path);
void StopPreview();
void DestroyPreview();
CPreviewDlg* GetPreviewDlg();
// The preview object when one exists, without making or stopping it.
CPreviewDlg* FindPreviewDlg();
// Tests use a stand-in player in the previews made from then on.
void SetPreviewPlayerFactory(std::function<CShockwaveflash*(QWidget*)> makePlayer);

// The test file of a movie: "~" + the project's title + ".swf" next to a
// saved project, else "~preview" + the first free counter in the temporary
// folder, where the file is made empty at once to hold the name. The preview
// page takes the same name with "html".
CString MakeTestMoviePath(const CString& projectPath, const char* extension = "swf");
// Test Movie: stops the preview, empties the Output pane, has exportTo write
// the test file and shows it; false when the export failed.
bool RunTestMovie(const CString& path, const std::function<bool(const CString&)>& exportTo);

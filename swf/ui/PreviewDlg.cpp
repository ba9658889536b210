#include "swf/ui/PreviewDlg.h"

#include "editing/CommandLayer.h"
#include "platform/Paths.h"
#include "platform/TemporaryFiles.h"
#include "swf/ui/RufflePlayerView.h"
#include "swf/ui/ScreenFit.h"
#include "swf/ui/ShockwaveFlash.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace {

CPreviewDlg* g_preview = nullptr;
CPreviewHost g_host;
std::function<CShockwaveflash*(QWidget*)> g_makePlayer;

// The Movie value that empties the player.
constexpr char kNotPreview[] = "not preview";

QWidget* HostWindow()
{
    return g_host.parentWindow ? g_host.parentWindow() : nullptr;
}

void AppendOutput(const CString& text)
{
    if (g_host.appendOutput)
        g_host.appendOutput(text);
}

} // namespace

void SetPreviewHost(CPreviewHost host)
{
    g_host = std::move(host);
}

void SetPreviewPlayerFactory(std::function<CShockwaveflash*(QWidget*)> makePlayer)
{
    g_makePlayer = std::move(makePlayer);
}

CPreviewDlg::CPreviewDlg(QWidget* parent, std::function<CShockwaveflash*(QWidget*)> makePlayer)
    : QDialog(parent)
    , m_player(makePlayer ? makePlayer(this) : new CShockwaveflash(this))
{
    setWindowTitle(QStringLiteral("Preview"));
    setModal(false);
    m_player->setObjectName(QStringLiteral("1266"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_player);
    m_player->SetFSCommandHandler([this](const CString& command, const CString& args) { OnFSCommand(command, args); });
    // Why a movie does not play is told where its trace lines go.
    m_player->SetErrorHandler([](const CString& reason) { AppendOutput(reason); });
}

CPreviewDlg::~CPreviewDlg()
{
    if (g_preview == this)
        g_preview = nullptr;
}

void CPreviewDlg::ShowMovie(const CString& path)
{
    m_fullScreen = 0;
    // The movie's stage size; without a movie (0) a size of its own.
    const int width = GetMovieWidth();
    const int height = GetMovieHeight();
    const QSize movie(width > 0 ? width : 400, height > 0 ? height : 300);
    const QWidget* host = parentWidget();
    const QScreen* screen = host ? host->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QPoint centre = host && host->isVisible() ? host->geometry().center() : area.center();
    // Where the platform tells a window's frame before it is shown, it is
    // told of the window made; else the host's, from the same window manager,
    // stands in for it.
    create();
    QMargins frame = WindowFrameMargins(*this);
    if (frame.isNull() && host)
        frame = WindowFrameMargins(*host->window());
    setGeometry(FitToScreen(movie, frame, area, centre));
    // The test file is the preview's to remove.
    OwnTemporaryFile(path);
    m_path = path;
    m_player->SetMovie(path);
    show();
    // The keys go to the movie from now on: left with the main window, a
    // close key the user meant for the preview would close the program.
    raise();
    activateWindow();
}

void CPreviewDlg::StopMovie()
{
    m_player->Stop();
    m_player->SetMovie(kNotPreview);
    if (m_fullScreen)
        SetFullScreen("false");
    hide();
}

void CPreviewDlg::OnCancel()
{
    StopMovie();
    RemoveOwnedTemporaryFile(m_path);
    m_path.Empty();
}

bool CPreviewDlg::ParseBool(const CString& arg)
{
    return ParseFSCommandBool(arg.ToQString());
}

void CPreviewDlg::OnFSCommand(const CString& command, const CString& args)
{
    if (command == "trace") {
        AppendTrace(args);
    } else if (command == "fullscreen") {
        SetFullScreen(args);
    } else if (command == "allowscale") {
        SetAllowScale(args);
    } else if (command == "showmenu") {
        SetShowMenu(args);
    } else if (command == "exec" || command == "trapallkeys") {
        // Never runs programs; keys stay with the preview.
    } else {
        CString line;
        line.Format("fscommand: %s, %s", command.GetString(), args.GetString());
        AppendOutput(line);
    }
}

void CPreviewDlg::AppendTrace(const CString& text)
{
    AppendOutput(text);
}

void CPreviewDlg::SetFullScreen(const CString& arg)
{
    const bool on = ParseBool(arg);
    if (on && !m_fullScreen) {
        m_savedRect = geometry();
        showFullScreen();
        m_fullScreen = 1;
    } else if (!on && m_fullScreen) {
        showNormal();
        setGeometry(m_savedRect);
        m_fullScreen = 0;
    }
}

void CPreviewDlg::SetAllowScale(const CString& arg)
{
    m_player->SetScaleMode(ParseBool(arg) ? CShockwaveflash::ShowAll : CShockwaveflash::NoScale);
}

void CPreviewDlg::SetShowMenu(const CString& arg)
{
    m_player->SetMenu(ParseBool(arg));
}

void CPreviewDlg::OnLeaveFullScreen()
{
    SetFullScreen("false");
}

void CPreviewDlg::keyPressEvent(QKeyEvent* event)
{
    // Keys reach only the full-screen window's Esc, which leaves full screen.
    if (m_fullScreen && event->key() == Qt::Key_Escape && isVisible())
        OnLeaveFullScreen();
    event->accept();
}

void CPreviewDlg::closeEvent(QCloseEvent* event)
{
    OnCancel();
    event->accept();
}

void CPreviewDlg::reject()
{
    // Esc in the windowed state does not close the preview.
}

CPreviewDlg* FindPreviewDlg()
{
    return g_preview;
}

CPreviewDlg* GetPreviewDlg()
{
    if (g_preview) {
        StopPreview();
        return g_preview;
    }
    g_preview = new CPreviewDlg(HostWindow(), g_makePlayer);
    return g_preview;
}

void ShowPreview(const CString& path)
{
    const CString previous = g_preview ? g_preview->GetPath() : CString();
    CPreviewDlg* preview = GetPreviewDlg();
    // The replaced preview's test file goes with it.
    if (!previous.IsEmpty() && previous != path)
        RemoveOwnedTemporaryFile(previous);
    preview->ShowMovie(path);
}

void StopPreview()
{
    if (g_preview)
        g_preview->StopMovie();
}

void DestroyPreview()
{
    // The test file goes with the window, at the program's end too.
    if (g_preview)
        g_preview->OnCancel();
    delete g_preview;
    g_preview = nullptr;
}

CString MakeTestMoviePath(const CString& projectPath, const char* extension)
{
    // Made at once, so that another running program cannot take the same
    // name before this one has written its movie there.
    if (projectPath.IsEmpty() || !FolderTakesFiles(GetPathFolder(projectPath.GetString()).GetString()))
        return CreateUniqueTempFile(nullptr, "~preview", extension);
    const CString title = GetPathTitleOrName(GetPathFileName(projectPath.GetString()).GetString());
    return GetPathFolder(projectPath.GetString()) + "/~" + title + "." + extension;
}

bool RunTestMovie(const CString& path, const std::function<bool(const CString&)>& exportTo)
{
    StopPreview();
    if (g_host.clearOutput)
        g_host.clearOutput();
    if (!exportTo(path))
        return false;
    ShowPreview(path);
    return true;
}

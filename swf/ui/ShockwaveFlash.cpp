#include "swf/ui/ShockwaveFlash.h"

#include "platform/Paths.h"
#include "swf/ui/RufflePlayerView.h"

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>

namespace {

CString g_playerFolder;

} // namespace

CShockwaveflash::CShockwaveflash(QWidget* parent)
    : QWidget(parent)
    , m_view(new CRufflePlayerView(GetPlayerFolder().ToQString(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->onFSCommand = [this](const QString& command, const QString& args) {
        FireFSCommand(CString::FromQString(command), CString::FromQString(args));
    };
    m_view->onError = [this](const QString& text) {
        if (m_onError)
            m_onError(CString::FromQString(text));
    };
}

void CShockwaveflash::SetErrorHandler(std::function<void(const CString&)> handler)
{
    m_onError = std::move(handler);
}

void CShockwaveflash::SetPlayerFolder(const CString& folder)
{
    g_playerFolder = folder;
}

CString CShockwaveflash::GetPlayerFolder()
{
    return g_playerFolder.IsEmpty() ? MakeAppPath("Player") : g_playerFolder;
}

bool CShockwaveflash::IsPlayerInstalled()
{
    return QFileInfo::exists(GetPlayerFolder().ToQString() + QStringLiteral("/ruffle/ruffle.js"));
}

void CShockwaveflash::SetFirstFrameHandler(std::function<void()> handler)
{
    m_view->onFirstFrame = std::move(handler);
}

void CShockwaveflash::SetMovie(const CString& path)
{
    m_movie = path;
    QFile file(path.ToQString());
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!bytes.isEmpty() && !IsPlayerInstalled()) {
        if (m_onError)
            m_onError("The SWF player is not installed in " + GetPlayerFolder());
        return;
    }
    m_view->Load(bytes, m_scaleMode == NoScale ? QStringLiteral("noScale") : QStringLiteral("showAll"), m_menu);
}

void CShockwaveflash::Zoom(int factor)
{
    if (factor == 0)
        m_scaleMode = ShowAll;
}

void CShockwaveflash::Play()
{
    m_view->Play();
}

void CShockwaveflash::Stop()
{
    m_view->Stop();
}

void CShockwaveflash::FireFSCommand(const CString& command, const CString& args)
{
    if (m_onFSCommand)
        m_onFSCommand(command, args);
}

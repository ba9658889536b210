#include "swf/ui/ShockwaveFlash.h"

#include "platform/Paths.h"
#include "swf/ui/RufflePlayerView.h"
#include "swf/ui/SwfTargetFrames.h"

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
    m_bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    LoadMovie();
}

void CShockwaveflash::LoadMovie()
{
    m_playing = !m_bytes.isEmpty();
    m_loadPending = !isVisible();
    if (m_loadPending)
        return;
    if (!m_bytes.isEmpty() && !IsPlayerInstalled()) {
        if (m_onError)
            m_onError("The SWF player is not installed in " + GetPlayerFolder());
        return;
    }
    const QString background =
        m_backgroundColor < 0 ? QString() : QStringLiteral("#%1").arg(m_backgroundColor & 0xFFFFFF, 6, 16, QChar('0'));
    m_view->Load(m_bytes, m_scaleMode == NoScale ? QStringLiteral("noScale") : QStringLiteral("showAll"), m_menu,
                 background);
}

void CShockwaveflash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loadPending)
        return;
    const bool playing = m_playing;
    LoadMovie();
    if (!playing)
        Stop();
}

void CShockwaveflash::SetBackgroundColor(int rgb)
{
    if (rgb == m_backgroundColor)
        return;
    m_backgroundColor = rgb;
    if (!m_bytes.isEmpty()) {
        const bool playing = m_playing;
        LoadMovie();
        if (!playing)
            Stop();
    }
}

void CShockwaveflash::TPlay(const CString& target)
{
    if (CountTargetFrames(m_bytes, target.ToQString()) > 0)
        Play();
}

void CShockwaveflash::TStopPlay(const CString& target)
{
    if (CountTargetFrames(m_bytes, target.ToQString()) > 0)
        Stop();
}

double CShockwaveflash::TGetPropertyNum(const CString& target, int property)
{
    return property == kPropertyTotalFrames ? CountTargetFrames(m_bytes, target.ToQString()) : 0.0;
}

void CShockwaveflash::Zoom(int factor)
{
    if (factor == 0)
        m_scaleMode = ShowAll;
}

void CShockwaveflash::Play()
{
    m_playing = !m_bytes.isEmpty();
    m_view->Play();
}

void CShockwaveflash::Stop()
{
    m_playing = false;
    m_view->Stop();
}

void CShockwaveflash::FireFSCommand(const CString& command, const CString& args)
{
    if (m_onFSCommand)
        m_onFSCommand(command, args);
}

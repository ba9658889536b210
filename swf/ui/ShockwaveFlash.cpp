#include "swf/ui/ShockwaveFlash.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

CString g_playerFolder;

constexpr char kEventPrefix[] = "kestrava:";

} // namespace

// Hands the page's event lines to the widget; the page's other console
// output is Ruffle's own log.
class CShockwaveflash::CPlayerPage : public QWebEnginePage
{
public:
    explicit CPlayerPage(CShockwaveflash* owner) : QWebEnginePage(owner), m_owner(owner) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        if (!message.startsWith(QLatin1String(kEventPrefix)))
            return;
        const QJsonObject event = QJsonDocument::fromJson(message.mid(int(sizeof(kEventPrefix)) - 1).toUtf8()).object();
        m_owner->OnPageEvent(event.value("kind").toString(), event.value("a").toString(), event.value("b").toString());
    }

    // Links in a movie never open pages inside the player.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || url.isLocalFile();
    }

private:
    CShockwaveflash* m_owner;
};

CShockwaveflash::CShockwaveflash(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CShockwaveflash::~CShockwaveflash() = default;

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

void CShockwaveflash::EnsureView()
{
    if (m_view)
        return;
    // The web engine starts with the first movie, not with the widget.
    m_view = new QWebEngineView(this);
    m_page = new CPlayerPage(this);
    m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout()->addWidget(m_view);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_pageReady = ok;
        if (!ok) {
            if (m_onError)
                m_onError("The player page did not load: " + GetPlayerFolder());
            return;
        }
        for (const QString& script : std::exchange(m_pendingScripts, {}))
            m_page->runJavaScript(script);
    });
    m_page->load(QUrl::fromLocalFile(GetPlayerFolder().ToQString() + QStringLiteral("/player.html")));
}

void CShockwaveflash::RunScript(const QString& script)
{
    EnsureView();
    if (m_pageReady)
        m_page->runJavaScript(script);
    else
        m_pendingScripts.append(script);
}

void CShockwaveflash::SetMovie(const CString& path)
{
    m_movie = path;
    QFile file(path.ToQString());
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (bytes.isEmpty() && !m_view)
        return; // nothing shown yet, nothing to clear
    const QString scale = m_scaleMode == NoScale ? QStringLiteral("noScale") : QStringLiteral("showAll");
    RunScript(QStringLiteral("kestravaLoad('%1', '%2', %3);")
                  .arg(QString::fromLatin1(bytes.toBase64()), scale, m_menu ? QStringLiteral("true") : QStringLiteral("false")));
}

void CShockwaveflash::Play()
{
    if (m_view)
        RunScript(QStringLiteral("kestravaPlay();"));
}

void CShockwaveflash::Stop()
{
    if (m_view)
        RunScript(QStringLiteral("kestravaStop();"));
}

void CShockwaveflash::FireFSCommand(const CString& command, const CString& args)
{
    if (m_onFSCommand)
        m_onFSCommand(command, args);
}

void CShockwaveflash::OnPageEvent(const QString& kind, const QString& a, const QString& b)
{
    if (kind == QLatin1String("fscommand"))
        FireFSCommand(CString::FromQString(a), CString::FromQString(b));
    else if (kind == QLatin1String("trace"))
        FireFSCommand("trace", CString::FromQString(a));
    else if (kind == QLatin1String("firstframe") && m_onFirstFrame)
        m_onFirstFrame();
    else if (kind == QLatin1String("error") && m_onError)
        m_onError(CString::FromQString(a));
}

#include "swf/ui/RufflePlayerView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

namespace {

constexpr char kEventPrefix[] = "kestrava:";

} // namespace

// Hands the page's event lines to the view; the page's other console output
// is Ruffle's own log.
class CRufflePlayerView::CPlayerPage : public QWebEnginePage
{
public:
    explicit CPlayerPage(CRufflePlayerView* owner) : QWebEnginePage(owner), m_owner(owner) {}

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
    CRufflePlayerView* m_owner;
};

CRufflePlayerView::CRufflePlayerView(const QString& playerFolder, QWidget* parent)
    : QWidget(parent)
    , m_playerFolder(playerFolder)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CRufflePlayerView::~CRufflePlayerView() = default;

void CRufflePlayerView::EnsurePage()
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
            if (onError)
                onError(QStringLiteral("The player page did not load from ") + m_playerFolder);
            return;
        }
        for (const QString& script : std::exchange(m_pendingScripts, {}))
            m_page->runJavaScript(script);
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus, int exitCode) {
                m_pageReady = false;
                if (onError)
                    onError(QStringLiteral("The player's page process ended (exit code %1)").arg(exitCode));
            });
    m_page->load(QUrl::fromLocalFile(m_playerFolder + QStringLiteral("/player.html")));
}

void CRufflePlayerView::RunScript(const QString& script)
{
    EnsurePage();
    if (m_pageReady)
        m_page->runJavaScript(script);
    else
        m_pendingScripts.append(script);
}

void CRufflePlayerView::Load(const QByteArray& movie, const QString& scale, bool menu)
{
    if (movie.isEmpty() && !m_view)
        return; // nothing shown yet, nothing to clear
    RunScript(QStringLiteral("kestravaLoad('%1', '%2', %3);")
                  .arg(QString::fromLatin1(movie.toBase64()), scale, menu ? QStringLiteral("true") : QStringLiteral("false")));
}

void CRufflePlayerView::Play()
{
    if (m_view)
        RunScript(QStringLiteral("kestravaPlay();"));
}

void CRufflePlayerView::Stop()
{
    if (m_view)
        RunScript(QStringLiteral("kestravaStop();"));
}

void CRufflePlayerView::OnPageEvent(const QString& kind, const QString& a, const QString& b)
{
    if (kind == QLatin1String("fscommand") && onFSCommand)
        onFSCommand(a, b);
    else if (kind == QLatin1String("trace") && onFSCommand)
        onFSCommand(QStringLiteral("trace"), a);
    else if (kind == QLatin1String("loaded") && onLoaded)
        onLoaded(qRound(a.toDouble()), qRound(b.toDouble()));
    else if (kind == QLatin1String("firstframe") && onFirstFrame)
        onFirstFrame();
    else if (kind == QLatin1String("error") && onError)
        onError(a);
}

bool ParseFSCommandBool(const QString& arg)
{
    bool number = false;
    const double value = arg.toDouble(&number);
    if (number && value == value) // not NaN
        return value >= 1.0 || value <= -1.0;
    return arg.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

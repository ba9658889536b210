#include "swf/webplayer/WebPlayerPage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

constexpr char kEventPrefix[] = "kestrava:";

// Hands the page's event lines to the hooks; the page's other console output
// is Ruffle's own log.
class CEventPage : public QWebEnginePage
{
public:
    CEventPage(QObject* parent, const PlayerPageHooks& hooks) : QWebEnginePage(parent), m_hooks(hooks) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        if (!message.startsWith(QLatin1String(kEventPrefix)) || !m_hooks.event)
            return;
        const QJsonObject event = QJsonDocument::fromJson(message.mid(int(sizeof(kEventPrefix)) - 1).toUtf8()).object();
        m_hooks.event(event.value("kind").toString(), event.value("a").toString(), event.value("b").toString());
    }

    // Links in a movie never open pages inside the player.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || url.isLocalFile();
    }

private:
    const PlayerPageHooks& m_hooks;
};

class CWebPlayerPage : public CPlayerPage
{
public:
    CWebPlayerPage(QWidget* parent, const QString& hostPage, PlayerPageHooks hooks)
        : m_hooks(std::move(hooks)), m_view(new QWebEngineView(parent)), m_page(new CEventPage(nullptr, m_hooks))
    {
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        m_page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        m_view->setPage(m_page);
        m_view->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
            if (m_hooks.loadFinished)
                m_hooks.loadFinished(ok);
        });
        QObject::connect(m_page, &QWebEnginePage::renderProcessTerminated, m_view,
                         [this](QWebEnginePage::RenderProcessTerminationStatus, int exitCode) {
                             if (m_hooks.processEnded)
                                 m_hooks.processEnded(exitCode);
                         });
        m_page->load(QUrl::fromLocalFile(hostPage));
    }

    // The view goes before the page it shows.
    ~CWebPlayerPage() override
    {
        delete m_view;
        delete m_page;
    }

    QWidget* Widget() override { return m_view; }
    void RunJavaScript(const QString& script) override { m_page->runJavaScript(script); }

private:
    PlayerPageHooks m_hooks;
    QWebEngineView* m_view;
    CEventPage* m_page;
};

} // namespace

std::unique_ptr<CPlayerPage> CreateWebPlayerPage(QWidget* parent, const QString& hostPage, PlayerPageHooks hooks)
{
    return std::make_unique<CWebPlayerPage>(parent, hostPage, std::move(hooks));
}

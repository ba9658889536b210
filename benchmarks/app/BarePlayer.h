#pragma once

// The floor of Test Movie: a bare Qt web view in a profile of its own, at the
// preview's size for a window without a movie, that loads the player page
// and hands it the movie's bytes, timed to the same first-frame event of the
// page.

#include "benchmarks/app/FirstFrameWait.h"

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>
#include <utility>

// The page's first-frame event line.
class CBarePage : public QWebEnginePage
{
public:
    CBarePage(QWebEngineProfile* profile, bool* drawn) : QWebEnginePage(profile), m_drawn(drawn) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        if (message.startsWith(QLatin1String("kestrava:")) && message.contains(QLatin1String("\"firstframe\"")))
            *m_drawn = true;
    }

private:
    bool* m_drawn;
};

class CBarePlayer
{
public:
    explicit CBarePlayer(const QString& hostPage)
        : m_profile(std::make_unique<QWebEngineProfile>())
        , m_page(std::make_unique<CBarePage>(m_profile.get(), &m_drawn))
        , m_view(std::make_unique<QWebEngineView>())
    {
        m_view->setPage(m_page.get());
        m_view->resize(400, 300);
        QObject::connect(m_page.get(), &QWebEnginePage::loadFinished, [this](bool) {
            m_loaded = true;
            if (!m_script.isEmpty())
                m_page->runJavaScript(std::exchange(m_script, {}));
        });
        m_page->load(QUrl::fromLocalFile(hostPage));
        m_view->show();
    }
    ~CBarePlayer()
    {
        m_view.reset();
        m_page.reset();
    }

    void Hand(const QByteArray& movie)
    {
        m_drawn = false;
        const QString script =
            QStringLiteral("kestravaLoad('%1', 'showAll', true, '');").arg(QString::fromLatin1(movie.toBase64()));
        if (m_loaded)
            m_page->runJavaScript(script);
        else
            m_script = script;
    }
    bool Drawn() const { return m_drawn; }

private:
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<CBarePage> m_page;
    std::unique_ptr<QWebEngineView> m_view;
    bool m_loaded = false;
    bool m_drawn = false;
    QString m_script;
};

// The floor handing the movie to the player given, or to a new one (kept in
// it) on the host page when it is empty; seconds, or negative.
inline double TimeFloor(std::unique_ptr<CBarePlayer>& player, const QString& hostPage, const QByteArray& movie)
{
    QElapsedTimer clock;
    clock.start();
    if (!player)
        player = std::make_unique<CBarePlayer>(hostPage);
    player->Hand(movie);
    const CBarePlayer* shown = player.get();
    return WaitUntil(clock, [shown] { return shown->Drawn(); }) ? clock.nsecsElapsed() / 1e9 : -1;
}

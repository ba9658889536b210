#include "swf/ui/RufflePlayerView.h"

#include "swf/ui/PlayerPage.h"

#include <QVBoxLayout>

#include <utility>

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
    if (m_page)
        return;
    // The web engine starts with the first movie, not with the widget.
    PlayerPageHooks hooks;
    hooks.loadFinished = [this](bool ok) {
        m_pageReady = ok;
        if (!ok) {
            if (onError)
                onError(QStringLiteral("The player page did not load from ") + m_playerFolder);
            return;
        }
        for (const QString& script : std::exchange(m_pendingScripts, {}))
            m_page->RunJavaScript(script);
    };
    hooks.processEnded = [this](int exitCode) {
        m_pageReady = false;
        if (onError)
            onError(QStringLiteral("The player's page process ended (exit code %1)").arg(exitCode));
    };
    hooks.event = [this](const QString& kind, const QString& a, const QString& b) { OnPageEvent(kind, a, b); };
    QString error;
    m_page = CreatePlayerPage(this, m_playerFolder + QStringLiteral("/player.html"), std::move(hooks), &error);
    if (!m_page) {
        if (onError)
            onError(error);
        return;
    }
    layout()->addWidget(m_page->Widget());
}

void CRufflePlayerView::RunScript(const QString& script)
{
    EnsurePage();
    if (!m_page)
        return;
    if (m_pageReady)
        m_page->RunJavaScript(script);
    else
        m_pendingScripts.append(script);
}

void CRufflePlayerView::Load(const QByteArray& movie, const QString& scale, bool menu, const QString& background)
{
    if (movie.isEmpty() && !m_page)
        return; // nothing shown yet, nothing to clear
    RunScript(QStringLiteral("kestravaLoad('%1', '%2', %3, '%4');")
                  .arg(QString::fromLatin1(movie.toBase64()), scale, menu ? QStringLiteral("true") : QStringLiteral("false"),
                       background));
}

void CRufflePlayerView::Play()
{
    if (m_page)
        RunScript(QStringLiteral("kestravaPlay();"));
}

void CRufflePlayerView::Stop()
{
    if (m_page)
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

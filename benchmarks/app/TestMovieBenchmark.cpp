// Test Movie of a small movie: from the command (stop the preview, empty the
// Output pane, write the test file, show it) until the player has drawn the
// movie's first frame, beside its floor in the same run: a bare Qt web view
// that loads the same player page from the program folder and hands it the
// same movie's bytes, timed to the same first-frame event of the page. The
// two run in turns, the order swapped every round. Cold: a new preview
// window beside a new web view in a new profile each round; warm: the
// preview and the view of the first round play again. The web engine starts
// (and the player's module loads) before the first round.
//
// Runs on the display it is given (xvfb-run), else on the offscreen platform.

#include "tests/player/SwfTestMovie.h"
#include "swf/ui/PreviewDlg.h"
#include "swf/ui/ShockwaveFlash.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>
#include <utility>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 20000;

// Runs events until done() or the wait's end; false at its end.
template <class F>
bool WaitUntil(const QElapsedTimer& clock, F done)
{
    while (!done() && clock.elapsed() < kWaitMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// One Test Movie until the first frame; seconds, or a negative value when
// the frame did not come in time.
double TimeTestMovie(const QString& path, const QByteArray& movie)
{
    QElapsedTimer clock;
    clock.start();
    bool drawn = false;
    RunTestMovie(CString::FromQString(path), [&](const CString& target) {
        QFile file(target.ToQString());
        return file.open(QIODevice::WriteOnly) && file.write(movie) == movie.size();
    });
    FindPreviewDlg()->GetPlayer()->SetFirstFrameHandler([&drawn] { drawn = true; });
    return WaitUntil(clock, [&drawn] { return drawn; }) ? clock.nsecsElapsed() / 1e9 : -1;
}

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

// The floor: a bare web view in a profile of its own, at the preview's size
// for a window without a movie, showing the player page.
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

QString HostPage()
{
    return CShockwaveflash::GetPlayerFolder().ToQString() + QStringLiteral("/player.html");
}

// The floor handing the movie to the player given, or to a new one (kept in
// it) when it is empty; seconds, or negative.
double TimeFloor(std::unique_ptr<CBarePlayer>& player, const QByteArray& movie)
{
    QElapsedTimer clock;
    clock.start();
    if (!player)
        player = std::make_unique<CBarePlayer>(HostPage());
    player->Hand(movie);
    const CBarePlayer* shown = player.get();
    return WaitUntil(clock, [shown] { return shown->Drawn(); }) ? clock.nsecsElapsed() / 1e9 : -1;
}

QByteArray SmallMovie()
{
    CSwfTestMovie movie(kTestMovieStage, 12);
    movie.SetBackgroundColor(kTestMovieBackground);
    movie.DefineRectangle(1, kTestMovieRectangle, kTestMovieRed);
    movie.PlaceObject(1, 1);
    movie.ShowFrame();
    return movie.Finish(7, true);
}

// Rounds of Test Movie and its floor in turns; reports both means and their
// ratio (x_floor, goal 1.1 or less).
void RunRounds(benchmark::State& state, bool cold)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("~bench.swf"));
    const QByteArray movie = SmallMovie();
    std::unique_ptr<CBarePlayer> bare;
    // The web engine starts, the module loads, and warm rounds find both
    // players shown once.
    if (TimeTestMovie(path, movie) < 0 || TimeFloor(bare, movie) < 0) {
        state.SkipWithError("the first frame was not drawn within 20 s");
        return;
    }
    double measured = 0, floor = 0;
    bool floorFirst = false;
    for (auto _ : state) {
        if (cold) {
            DestroyPreview();
            bare.reset();
        }
        double program = -1, bareSeconds = -1;
        if (floorFirst)
            bareSeconds = TimeFloor(bare, movie);
        program = TimeTestMovie(path, movie);
        if (!floorFirst)
            bareSeconds = TimeFloor(bare, movie);
        floorFirst = !floorFirst;
        if (program < 0 || bareSeconds < 0) {
            state.SkipWithError("the first frame was not drawn within 20 s");
            break;
        }
        state.SetIterationTime(program);
        measured += program;
        floor += bareSeconds;
    }
    const double n = double(state.iterations());
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["ms"] = measured / n * 1e3;
    state.counters["x_floor"] = floor > 0 ? measured / floor : 0;
    bare.reset();
    DestroyPreview();
}

void BM_TestMovieFirstFrameCold(benchmark::State& state)
{
    RunRounds(state, true);
}
BENCHMARK(BM_TestMovieFirstFrameCold)->Iterations(13)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TestMovieFirstFrameWarm(benchmark::State& state)
{
    RunRounds(state, false);
}
BENCHMARK(BM_TestMovieFirstFrameWarm)->Iterations(13)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine's sandbox cannot run as root.
    if (getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    CShockwaveflash::SetPlayerFolder(KESTRAVA_PROGRAM_DIR "/Player");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    DestroyPreview();
    return 0;
}

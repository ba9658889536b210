// Measures on a corpus of generated movies (CorpusMovies.h) what two roads
// keep of what a movie prints and shows: the SWF library's own read-write
// round trip, and an import into a movie and its export without edits. Each
// movie is played in the test player before and after each road; the trace
// lines must be the same and the last frame must look the same within a
// small tolerance.
//
// Not part of the test run: it plays each movie three times. Run it from
// the build folder:
//   tests/ImportExportCorpus [--gtest_filter=...]
// with KESTRAVA_CORPUS_SIZE (movies, 300 by default),
// KESTRAVA_CORPUS_STRUCTURES (movies of other tools' structures, ten per
// group by default, spread evenly over their groups) and KESTRAVA_CORPUS_JOBS
// (player processes in parallel, 3 by default). It prints the share of
// movies each road keeps, and each movie that differs with its first
// differing trace line or the pixels that differ. With KESTRAVA_CORPUS_KEEP
// naming an existing folder, the movies and what the roads made of them
// stay there, with the pictures of the plays that differ.

#include "CorpusMovies.h"
#include "ImportExportRoundTrip.h"

#include "mordalen/Mordalen.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include "support/SwfPlayer.h"
#include "support/TestData.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kShardVariable[] = "KESTRAVA_CORPUS_SHARD";
// Lines of a shard's results start with this, tab-separated:
// road, movie, "same" or "differs" or "failed", what differs.
constexpr char kResultMark[] = "CORPUS\t";

int EnvironmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

void PrintResult(const char* road, const std::string& movie, const QString& status, const QString& detail)
{
    std::printf("%s%s\t%s\t%s\t%s\n", kResultMark, road, movie.c_str(), status.toUtf8().constData(),
                QString(detail).replace('\n', ' ').replace('\t', ' ').toUtf8().constData());
    std::fflush(stdout);
}

// The movie played after a road: "same", "differs" with what, or "failed"
// when the road made no movie.
void Measure(const char* road, const CCorpusMovie& movie, const SwfPlayResult& before, const std::string& after,
             const QString& whyNot)
{
    if (after.empty()) {
        PrintResult(road, movie.name, QStringLiteral("failed"), whyNot);
        return;
    }
    SwfPlayOptions options;
    options.frames = movie.frames;
    SwfPlayResult played = PlaySwf(QString::fromStdString(after), options);
    QString difference = PlayDifference(before, played);
    if ((before.audibleSamples > 0) != (played.audibleSamples > 0)) {
        // Whether a short sound is heard yet depends on the machine's load:
        // both movies play again before a sound counts as changed.
        const SwfPlayResult again = PlaySwf(QString::fromStdString(movie.path), options);
        played = PlaySwf(QString::fromStdString(after), options);
        difference = PlayDifference(again, played);
    }
    if (!difference.isEmpty() && std::getenv("KESTRAVA_CORPUS_KEEP")) {
        before.screenshot.save(QString::fromStdString(movie.path + ".png"));
        played.screenshot.save(QString::fromStdString(after + ".png"));
    }
    PrintResult(road, movie.name, difference.isEmpty() ? QStringLiteral("same") : QStringLiteral("differs"), difference);
}

void RunShard(int shard, int shards, int size, int structures)
{
    const char* keep = std::getenv("KESTRAVA_CORPUS_KEEP");
    const std::string folder = keep ? std::string(keep) : MakeTestFolder();
    ASSERT_TRUE(PrepareImportExport(folder)) << "KESTRAVA_SOURCE_DIR is not set";
    // Importing asks nothing of a user; a box would stop the run.
    const CMessageBoxCapture boxes;
    for (int index = shard; index < size + structures; index += shards) {
        const CCorpusMovie movie = index < size ? MakeCorpusMovie(static_cast<uint32_t>(index), folder)
                                                : MakeStructureMovie(static_cast<uint32_t>(index - size), folder);
        if (movie.path.empty()) {
            PrintResult("made", movie.name, QStringLiteral("failed"), GetLastMovieFileError());
            continue;
        }
        SwfPlayOptions options;
        options.frames = movie.frames;
        const SwfPlayResult before = PlaySwf(QString::fromStdString(movie.path), options);
        if (!before.error.isEmpty()) {
            PrintResult("made", movie.name, QStringLiteral("failed"), before.error);
            continue;
        }
        PrintResult("made", movie.name, QStringLiteral("same"), QString::number(before.traces.size()) + " lines");
        QString whyNot;
        Measure("read-write", movie, before, ReadAndWrite(movie.path, whyNot), whyNot);
        std::vector<std::string> messages;
        const std::string again = ImportAndExport(movie.path, folder, messages);
        Measure("import-export", movie, before, again,
                messages.empty() ? QStringLiteral("import or export failed") : QString::fromStdString(messages.front()));
        if (!again.empty() && !messages.empty())
            PrintResult("compiler", movie.name, QStringLiteral("differs"), QString::fromStdString(messages.front()));
    }
    SetProfileFile(CString());
}

struct CResult
{
    std::string road, movie, status, detail;
};

std::vector<CResult> ReadResults(const QString& path)
{
    std::vector<CResult> results;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return results;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(QLatin1String(kResultMark)))
            continue;
        const QStringList fields = line.split('\t');
        if (fields.size() >= 4)
            results.push_back({fields[1].toStdString(), fields[2].toStdString(), fields[3].toStdString(),
                               fields.size() > 4 ? fields[4].toStdString() : std::string()});
    }
    return results;
}

void PrintSummary(const std::vector<CResult>& results)
{
    std::map<std::string, bool> made;
    for (const CResult& r : results)
        if (r.road == "made")
            made[r.movie] = r.status == "same";
    int playable = 0;
    for (const auto& entry : made)
        playable += entry.second ? 1 : 0;
    std::printf("\nCorpus: %zu movies, %d played\n", made.size(), playable);
    for (const CResult& r : results)
        if (r.road == "made" && r.status != "same")
            std::printf("  not played: %s: %s\n", r.movie.c_str(), r.detail.c_str());
    for (const char* road : {"read-write", "import-export"}) {
        // By kind (the name's first word) and version (its last).
        std::map<std::string, std::pair<int, int>> groups;
        std::vector<const CResult*> differing;
        for (const CResult& r : results) {
            if (r.road != road)
                continue;
            const std::string kind = r.movie.substr(0, r.movie.find('-')) + " " + r.movie.substr(r.movie.rfind('-') + 1);
            for (const std::string& group : {std::string("all"), kind}) {
                ++groups[group].second;
                groups[group].first += r.status == "same" ? 1 : 0;
            }
            if (r.status != "same")
                differing.push_back(&r);
        }
        std::printf("\n%s:\n", road);
        for (const auto& [group, counts] : groups)
            std::printf("  %-14s %4d of %4d the same (%.1f %%)\n", group.c_str(), counts.first, counts.second,
                        counts.second ? 100.0 * counts.first / counts.second : 0.0);
        for (const CResult* r : differing)
            std::printf("  %s %s: %s\n", r->movie.c_str(), r->status.c_str(), r->detail.c_str());
    }
    int compiler = 0;
    for (const CResult& r : results)
        if (r.road == "compiler")
            std::printf("%s compiler: %s: %s\n", compiler++ ? "" : "\n", r.movie.c_str(), r.detail.c_str());
    std::fflush(stdout);
}

} // namespace

TEST(ImportExportCorpus, PrintsTheSharesOfMoviesEachRoadKeeps)
{
    KESTRAVA_REQUIRE_SWF_PLAYER();
    const int size = EnvironmentNumber("KESTRAVA_CORPUS_SIZE", 300);
    const int structures = EnvironmentNumber("KESTRAVA_CORPUS_STRUCTURES", 10 * CountStructureGroups());
    if (const char* shard = std::getenv(kShardVariable)) {
        int index = 0;
        int count = 1;
        ASSERT_EQ(std::sscanf(shard, "%d/%d", &index, &count), 2) << shard;
        RunShard(index, count, size, structures);
        return;
    }
    // Each shard plays in its own player process; their lines go to files.
    const int jobs = EnvironmentNumber("KESTRAVA_CORPUS_JOBS", 3);
    const std::string folder = MakeTestFolder();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < jobs; ++i) {
        auto worker = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kShardVariable, QStringLiteral("%1/%2").arg(i).arg(jobs));
        worker->setProcessEnvironment(environment);
        worker->setStandardOutputFile(QString::fromStdString(folder + "/shard" + std::to_string(i) + ".txt"));
        worker->setStandardErrorFile(QString::fromStdString(folder + "/shard" + std::to_string(i) + ".err"));
        worker->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=ImportExportCorpus.PrintsTheSharesOfMoviesEachRoadKeeps")});
        workers.push_back(std::move(worker));
    }
    std::vector<CResult> results;
    for (int i = 0; i < jobs; ++i) {
        EXPECT_TRUE(workers[i]->waitForFinished(-1));
        EXPECT_EQ(workers[i]->exitCode(), 0) << "shard " << i << ": see " << folder << "/shard" << i << ".err";
        const std::vector<CResult> shard = ReadResults(QString::fromStdString(folder + "/shard" + std::to_string(i) + ".txt"));
        results.insert(results.end(), shard.begin(), shard.end());
    }
    PrintSummary(results);
}

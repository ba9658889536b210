/*
 * Runs small shell scripts in the player's place to check how CSwfPlayerProcess starts a child,
 * exchanges JSON lines with it and gives up on it. A script that is to start well first prints a
 * line with ready set to true, and the tests check that StartError is empty before they call
 * Exchange. Failures of either step come back as error text, which is matched by a fragment only,
 * and must leave no running child behind.
 */
#include "support/SwfPlayerProcess.h"

#include <QElapsedTimer>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

using namespace std::chrono_literals;

namespace
{

// A stand-in for the player script: a shell script on stdin and stdout.
std::unique_ptr<CSwfPlayerProcess> StartShell(const char* script,
                                              std::chrono::milliseconds readyTimeout = 10s)
{
    return std::make_unique<CSwfPlayerProcess>(
        QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script)},
        readyTimeout);
}

bool Contains(const QString& text, const char* part)
{
    return text.contains(QLatin1String(part));
}

} // namespace

TEST(SwfPlayerProcess, AnswersEachRequestInTurn)
{
    auto process = StartShell(R"(echo '{"ready":true}'; while read line; do echo "$line"; done)");
    ASSERT_EQ(process->StartError().toStdString(), "");
    // The script echoes the request line, so the number in the answer shows that it belongs to
    // this request and is not left over from the round before.
    for (int number = 1; number <= 3; ++number) {
        QJsonObject answer;
        const QString error = process->Exchange({{"number", number}}, 5s, answer);
        ASSERT_EQ(error.toStdString(), "");
        EXPECT_EQ(answer.value("number").toInt(), number);
    }
    EXPECT_TRUE(process->IsRunning());
}

TEST(SwfPlayerProcess, StartFailuresAreReported)
{
    // Only the case that never answers waits for the short time-out; the
    // others answer, however slowly a loaded machine starts the shell.
    const struct { const char* script; std::chrono::milliseconds timeout; const char* error; } cases[] = {
        {R"(echo '{"ready":false,"error":"no browser"}'; exit 1)", 20s, "no browser"},
        {"exit 3", 20s, "ended unexpectedly"},
        {"exec sleep 30", 500ms, "did not answer"},
        {"echo 'not json'; exec sleep 30", 20s, "unreadable"},
    };
    for (const auto& startCase : cases) {
        SCOPED_TRACE(startCase.script);
        QElapsedTimer timer;
        timer.start();
        auto process = StartShell(startCase.script, startCase.timeout);
        EXPECT_TRUE(Contains(process->StartError(), startCase.error))
            << process->StartError().toStdString();
        EXPECT_FALSE(process->IsRunning());
        // The bound lies above the longest time-out, 20 s, and below the 30 s sleep, so a start
        // that waited for the sleep to finish would fail here.
        EXPECT_LT(timer.elapsed(), 25000) << "the child is ended, never waited for";
    }
}

TEST(SwfPlayerProcess, MissedAnswersEndTheChild)
{
    // The array [1,2] is valid JSON but not an object, so it must count as unreadable too.
    const struct { const char* script; std::chrono::milliseconds timeout; const char* error; } cases[] = {
        // Hangs on the request, and ignores the end of its input.
        {R"(echo '{"ready":true}'; read line; exec sleep 30)", 500ms, "did not answer"},
        {R"(echo '{"ready":true}'; read line; exit 0)", 20s, "ended unexpectedly"},
        {R"(echo '{"ready":true}'; read line; echo '[1,2]'; exec sleep 30)", 20s, "unreadable"},
    };
    for (const auto& exchangeCase : cases) {
        SCOPED_TRACE(exchangeCase.script);
        auto process = StartShell(exchangeCase.script);
        ASSERT_EQ(process->StartError().toStdString(), "");
        QElapsedTimer timer;
        timer.start();
        QJsonObject answer;
        const QString error = process->Exchange({{"swf", "x"}}, exchangeCase.timeout, answer);
        EXPECT_TRUE(Contains(error, exchangeCase.error)) << error.toStdString();
        EXPECT_FALSE(process->IsRunning());
        EXPECT_LT(timer.elapsed(), 25000) << "the child is ended, never waited for";
        // Once an exchange has failed the process stays unusable: a second request must return an
        // error as well.
        EXPECT_FALSE(process->Exchange({{"swf", "x"}}, 500ms, answer).isEmpty());
    }
}

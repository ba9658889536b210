#include "support/SwfPlayerProcess.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonParseError>

using namespace std::chrono_literals;

CSwfPlayerProcess::CSwfPlayerProcess(const QString& program, const QStringList& arguments,
                                     std::chrono::milliseconds readyTimeout)
{
    // The child's diagnostics belong in the test log, not in its answers.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(static_cast<int>(readyTimeout.count()))) {
        m_startError = QStringLiteral("The SWF player could not be started: %1")
                           .arg(m_process.errorString());
        return;
    }
    QJsonObject ready;
    m_startError = ReadAnswer(readyTimeout, ready);
    if (m_startError.isEmpty() && !ready.value(QStringLiteral("ready")).toBool()) {
        m_startError = QStringLiteral("The SWF player is not ready: %1")
                           .arg(ready.value(QStringLiteral("error")).toString());
    }
    if (!m_startError.isEmpty())
        Stop(0ms);
}

CSwfPlayerProcess::~CSwfPlayerProcess()
{
    Stop(10s);
}

bool CSwfPlayerProcess::IsRunning() const
{
    return m_process.state() == QProcess::Running;
}

QString CSwfPlayerProcess::Exchange(const QJsonObject& request, std::chrono::milliseconds timeout,
                                    QJsonObject& answer)
{
    if (!IsRunning())
        return QStringLiteral("The SWF player is not running");
    m_process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const QString error = ReadAnswer(timeout, answer);
    if (!error.isEmpty())
        Stop(0ms);
    return error;
}

QString CSwfPlayerProcess::ReadAnswer(std::chrono::milliseconds timeout, QJsonObject& answer)
{
    const QDeadlineTimer deadline(timeout);
    while (!m_process.canReadLine()) {
        if (m_process.state() != QProcess::Running) {
            return QStringLiteral("The SWF player ended unexpectedly (exit code %1)")
                .arg(m_process.exitCode());
        }
        if (deadline.hasExpired()) {
            return QStringLiteral("The SWF player did not answer within %1 s")
                .arg(timeout.count() / 1000.0);
        }
        m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    const QByteArray line = m_process.readLine();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (!document.isObject()) {
        return QStringLiteral("The SWF player answered something unreadable: %1")
            .arg(QString::fromUtf8(line.trimmed().left(200)));
    }
    answer = document.object();
    return {};
}

void CSwfPlayerProcess::Stop(std::chrono::milliseconds grace)
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (m_process.waitForFinished(static_cast<int>(grace.count())))
        return;
    // SIGTERM lets node close the browser it started; SIGKILL would orphan it.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

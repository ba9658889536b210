#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

// A child process that answers one JSON line on stdout for each JSON line it
// reads on stdin, after a first line {"ready": true} (or {"ready": false,
// "error": text}) once it is ready. Ends the child when destroyed.
class CSwfPlayerProcess
{
public:
    // Starts `program` and waits up to `readyTimeout` for its ready line.
    CSwfPlayerProcess(const QString& program, const QStringList& arguments,
                      std::chrono::milliseconds readyTimeout);
    ~CSwfPlayerProcess();

    CSwfPlayerProcess(const CSwfPlayerProcess&) = delete;
    CSwfPlayerProcess& operator=(const CSwfPlayerProcess&) = delete;

    // Empty when the child started and reported ready; otherwise why not.
    const QString& StartError() const { return m_startError; }
    bool IsRunning() const;

    // Sends `request` and waits up to `timeout` for the answer. Returns the
    // error text, empty on success. A child that misses its answer is out of
    // step with its requests, so it is ended.
    QString Exchange(const QJsonObject& request, std::chrono::milliseconds timeout,
                     QJsonObject& answer);

private:
    QString ReadAnswer(std::chrono::milliseconds timeout, QJsonObject& answer);
    // Closes the child's input, which ends it, and forces the end after `grace`.
    void Stop(std::chrono::milliseconds grace);

    QProcess m_process;
    QString m_startError;
};

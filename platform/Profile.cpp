#include "platform/Profile.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <memory>
#include <mutex>

namespace {

std::mutex g_profileMutex;
CString g_profileFile;
// Opened once and kept: opening the profile looks for it and its fallbacks
// on the disk each time, a dozen times during start-up. The profile is this
// process's own (one instance runs per user), so what was read stays true.
std::unique_ptr<QSettings> g_settings;

// Called with the mutex held.
QSettings& Settings()
{
    if (!g_settings) {
        g_settings = g_profileFile.IsEmpty()
                         ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Pendrick", "Kestrava")
                         : std::make_unique<QSettings>(g_profileFile.ToQString(), QSettings::IniFormat);
        // Every write syncs at once; the deferred sync it would post to
        // itself could run on another thread than the one holding the mutex.
        g_settings->moveToThread(nullptr);
    }
    return *g_settings;
}

// Writes out what was set; false when it failed. A settings object keeps its
// first error for good, so one that failed is let go and the next access
// opens the profile afresh.
bool Sync()
{
    g_settings->sync();
    const bool written = g_settings->status() == QSettings::NoError;
    if (!written)
        g_settings.reset();
    return written;
}

QString Key(const char* section, const char* entry)
{
    return QString::fromUtf8(section ? section : "") + '/' + QString::fromUtf8(entry ? entry : "");
}

} // namespace

int GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QVariant value = Settings().value(Key(section, entry));
    bool ok = false;
    int number = value.toInt(&ok);
    return value.isValid() && ok ? number : defaultValue;
}

bool WriteProfileInt(const char* section, const char* entry, int value)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QSettings& settings = Settings();
    settings.setValue(Key(section, entry), value);
    return Sync();
}

CString GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QVariant value = Settings().value(Key(section, entry));
    return value.isValid() ? CString::FromQString(value.toString()) : CString(defaultValue);
}

bool WriteProfileString(const char* section, const char* entry, const char* value)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QSettings& settings = Settings();
    settings.setValue(Key(section, entry), QString::fromUtf8(value ? value : ""));
    return Sync();
}

bool GetProfileBinary(const char* section, const char* entry, std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QVariant value = Settings().value(Key(section, entry));
    if (!value.isValid())
        return false;
    QByteArray bytes = value.toByteArray();
    data.assign(bytes.begin(), bytes.end());
    return true;
}

bool WriteProfileBinary(const char* section, const char* entry, const std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QSettings& settings = Settings();
    settings.setValue(Key(section, entry),
                       QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    return Sync();
}

void RemoveProfileEntry(const char* section, const char* entry)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QSettings& settings = Settings();
    settings.remove(entry ? Key(section, entry) : QString::fromUtf8(section ? section : ""));
    Sync();
}

bool WriteProfileSection(const char* section, const std::vector<std::pair<CString, CString>>& entries)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QSettings& settings = Settings();
    settings.remove(QString::fromUtf8(section ? section : ""));
    for (const auto& [entry, value] : entries)
        settings.setValue(Key(section, entry.GetString()), QString::fromUtf8(value.GetString()));
    return Sync();
}

void SetProfileFile(const CString& path)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    g_profileFile = path;
    g_settings.reset();
}

CString GetProfileFile()
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    return CString::FromQString(Settings().fileName());
}

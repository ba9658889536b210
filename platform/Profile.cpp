#include "platform/Profile.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <memory>
#include <mutex>

namespace {

std::mutex g_profileMutex;
CString g_profileFile;

std::unique_ptr<QSettings> OpenSettings()
{
    if (!g_profileFile.IsEmpty())
        return std::make_unique<QSettings>(g_profileFile.ToQString(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Pendrick", "Kestrava");
}

QString Key(const char* section, const char* entry)
{
    return QString::fromUtf8(section ? section : "") + '/' + QString::fromUtf8(entry ? entry : "");
}

} // namespace

int GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QVariant value = OpenSettings()->value(Key(section, entry));
    bool ok = false;
    int number = value.toInt(&ok);
    return value.isValid() && ok ? number : defaultValue;
}

bool WriteProfileInt(const char* section, const char* entry, int value)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    auto settings = OpenSettings();
    settings->setValue(Key(section, entry), value);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

CString GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QVariant value = OpenSettings()->value(Key(section, entry));
    return value.isValid() ? CString::FromQString(value.toString()) : CString(defaultValue);
}

bool WriteProfileString(const char* section, const char* entry, const char* value)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    auto settings = OpenSettings();
    settings->setValue(Key(section, entry), QString::fromUtf8(value ? value : ""));
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool GetProfileBinary(const char* section, const char* entry, std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    QVariant value = OpenSettings()->value(Key(section, entry));
    if (!value.isValid())
        return false;
    QByteArray bytes = value.toByteArray();
    data.assign(bytes.begin(), bytes.end());
    return true;
}

bool WriteProfileBinary(const char* section, const char* entry, const std::vector<uint8_t>& data)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    auto settings = OpenSettings();
    settings->setValue(Key(section, entry),
                       QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
    settings->sync();
    return settings->status() == QSettings::NoError;
}

void RemoveProfileEntry(const char* section, const char* entry)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    auto settings = OpenSettings();
    settings->remove(entry ? Key(section, entry) : QString::fromUtf8(section ? section : ""));
    settings->sync();
}

bool WriteProfileSection(const char* section, const std::vector<std::pair<CString, CString>>& entries)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    auto settings = OpenSettings();
    settings->remove(QString::fromUtf8(section ? section : ""));
    for (const auto& [entry, value] : entries)
        settings->setValue(Key(section, entry.GetString()), QString::fromUtf8(value.GetString()));
    settings->sync();
    return settings->status() == QSettings::NoError;
}

void SetProfileFile(const CString& path)
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    g_profileFile = path;
}

CString GetProfileFile()
{
    std::lock_guard<std::mutex> lock(g_profileMutex);
    return CString::FromQString(OpenSettings()->fileName());
}

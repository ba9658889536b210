#include "app/MainApp.h"

#include <QFileInfo>
#include <QSettings>

#include <clocale>
#include <cstdlib>

StartupAction DecideStartupAction(const StartupFacts& facts)
{
    if (facts.fileNamed)
        return StartupAction::OpenFile;
    if (facts.reloadLastDocument && facts.lastDocumentExists)
        return StartupAction::OpenLastDocument;
    if (facts.templatesModulePresent && facts.wizardAutoShow)
        return StartupAction::RunWizardLater;
    return StartupAction::NewDocument;
}

int ReadWizardAutoShow(const CString& iniPath)
{
    if (!QFileInfo::exists(iniPath.ToQString()))
        return 1;
    QSettings ini(iniPath.ToQString(), QSettings::IniFormat);
    const QVariant value = ini.value(QStringLiteral("Wizard/Auto Show Wizard At Startup"));
    if (!value.isValid())
        return 1;
    // Read as a number the way the setting always was: leading digits, at
    // most nine characters.
    const QByteArray text = value.toString().left(9).toUtf8();
    return std::atoi(text.constData());
}

void InitLocale()
{
    std::setlocale(LC_ALL, "");
    // Numbers are read and written the same everywhere: scripts, project
    // files and exports never see "1,5".
    std::setlocale(LC_NUMERIC, "C");
}

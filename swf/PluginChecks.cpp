#include "swf/PluginChecks.h"

#include "platform/Messages.h"
#include "platform/Paths.h"

#include <initializer_list>

#include <sys/stat.h>

namespace {

bool IsFile(const CString& path)
{
    struct stat info;
    return ::stat(path.GetString(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsFolder(const CString& path)
{
    struct stat info;
    return ::stat(path.GetString(), &info) == 0 && S_ISDIR(info.st_mode);
}

BOOL Present(bool present, BOOL report, UINT messageId)
{
    if (!present && report)
        ShowStringMessage(MB_OK | MB_ICONEXCLAMATION, messageId, "Kestrava");
    return present ? TRUE : FALSE;
}

bool FilesIn(const CString& folder, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (!IsFile(MakeAppPath(name, folder.GetString())))
            return false;
    return true;
}

} // namespace

BOOL CheckTemplatesModuleIn(const CString& folder, BOOL report)
{
    return Present(FilesIn(folder, {"Wizard.so"}) && IsFolder(MakeAppPath("Templates", folder.GetString())), report,
                   IDS_NO_TEMPLATES_MODULE);
}

BOOL CheckEffectsModulesIn(const CString& folder, BOOL report)
{
    return Present(FilesIn(folder, {"Effects/EffectWizard.so", "Effects/Effects.so", "Effects/EffectsConfig.xml"}),
                   report, IDS_NO_EFFECTS_MODULE);
}

BOOL CheckEffectsRuntimeIn(const CString& folder, BOOL report)
{
    return Present(FilesIn(folder, {"Effects/Effects.so", "Effects/EffectsConfig.xml"}), report,
                   IDS_NO_EFFECTS_MODULE);
}

BOOL CheckTemplatesModule(BOOL report)
{
    return CheckTemplatesModuleIn(GetAppDir(), report);
}

BOOL CheckEffectsModules(BOOL report)
{
    return CheckEffectsModulesIn(GetAppDir(), report);
}

BOOL CheckEffectsRuntime(BOOL report)
{
    return CheckEffectsRuntimeIn(GetAppDir(), report);
}

#include "ImportExportRoundTrip.h"

#include "model/document/OptionAccessors.h"
#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"
#include "platform/Profile.h"
#include "swf/export/CompilerReports.h"
#include "swf/import/SwfImporter.h"
#include "swf/ui/ExportMovie.h"

#include <cstdlib>

bool PrepareImportExport(const std::string& folder)
{
    SetProfileFile((folder + "/profile.ini").c_str());
    const char* source = std::getenv("KESTRAVA_SOURCE_DIR");
    if (!source)
        return false;
    const std::string classPath = std::string(source) + "/program/Classes/FP7;" + folder + "/classes";
    WriteProfileString(OPTION_SECTION, "Class Path", classPath.c_str());
    return true;
}

std::string ImportAndExport(const std::string& path, const std::string& folder,
                            std::vector<std::string>& compilerMessages)
{
    CMovieModel imported;
    GetWorkspace().AddMovieWithScene(&imported);
    CSwfImporter importer(&imported, CString(path.c_str()), nullptr);
    bool ok = importer.ReadSwf() && importer.ConvertToMovie() != nullptr;
    importer.SetClassFolder((folder + "/classes").c_str());
    ok = ok && importer.WriteClassScripts();
    const std::string again = path + ".again.swf";
    ok = ok && ExportMovie(&imported, again.c_str(), nullptr, 0, 0);
    GetWorkspace().RemoveMovie(&imported);
    for (const auto& report : CCompilerReports::TakeAll())
        for (const CompilerMessageEntry* e = report->list->Begin(); e; e = e->next)
            compilerMessages.push_back(e->messageText.Str());
    return ok ? again : std::string();
}

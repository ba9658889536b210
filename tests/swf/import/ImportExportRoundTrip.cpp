/*
 * Takes an SWF file through a round trip and tells how the new file plays against the old.
 * ImportAndExport goes through the program's movie model and relies on the profile and class path
 * from PrepareImportExport, with the same folder. ReadAndWrite uses the library's description
 * alone, so a difference seen in only one of them narrows down its source. PlayDifference compares
 * two plays already recorded.
 */
#include "ImportExportRoundTrip.h"

#include "mordalen/Mordalen.h"
#include "model/document/OptionAccessors.h"
#include "model/document/ProjectHeader.h"
#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Profile.h"
#include "swf/export/CompilerReports.h"
#include "swf/import/SwfImporter.h"
#include "swf/ui/ExportMovie.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A pixel differs when one of its channels differs by more than this;
// anti-aliasing of edges stays within it.
constexpr int kChannelTolerance = 24;
// A picture differs when more than this share of its pixels differ.
constexpr double kPixelShare = 0.005;

QString Shown(const QStringList& lines, int index)
{
    return index < lines.size() ? QStringLiteral("\"%1\"").arg(lines[index]) : QStringLiteral("(none)");
}

} // namespace

// The profile is switched before the class path is written, so that the path lands in the folder's
// own profile. It stays switched even when the result is false.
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
                            std::vector<std::string>& compilerMessages, bool reopen,
                            const std::function<void(CMovieModel&)>& edit)
{
    CMovieModel imported;
    GetWorkspace().AddMovieWithScene(&imported);
    CSwfImporter importer(&imported, CString(path.c_str()), nullptr);
    bool ok = importer.ReadSwf() && importer.ConvertToMovie() != nullptr;
    // WriteClassScripts is given no path, so the folder is set before it. Scripts go where the
    // class path of PrepareImportExport looks for them.
    importer.SetClassFolder((folder + "/classes").c_str());
    ok = ok && importer.WriteClassScripts();
    const std::string again = path + ".again.swf";
    CMovieModel reopened;
    CMovieModel* exported = &imported;
    if (ok && reopen) {
        CMemFile file;
        {
            // The inner block closes and destroys the archive before Detach takes the bytes out of
            // the file.
            CArchive ar(&file, CArchive::store);
            imported.Serialize(ar, ProjectDataVersion);
            ar.Close();
        }
        // Only one of the two movies is in the workspace at a time. `exported` follows the change,
        // so the removal after the export takes out the right one before these locals die.
        GetWorkspace().RemoveMovie(&imported);
        GetWorkspace().AddMovie(&reopened);
        CMemFile stored(file.Detach());
        CArchive ar(&stored, CArchive::load);
        reopened.Serialize(ar, ProjectDataVersion);
        exported = &reopened;
    }
    if (ok && edit)
        edit(*exported);
    ok = ok && ExportMovie(exported, again.c_str(), nullptr, 0, 0);
    GetWorkspace().RemoveMovie(exported);
    // Messages are collected after a failure too, so the caller can see why an export failed.
    for (const auto& report : CCompilerReports::TakeAll())
        for (const CompilerMessageEntry* e = report->list->Begin(); e; e = e->next)
            compilerMessages.push_back(e->messageText.Str());
    return ok ? again : std::string();
}

std::string ReadAndWrite(const std::string& path, QString& whyNot)
{
    CMovieDesc* read = nullptr;
    if (ReadMovieFile(&read, path.c_str(), nullptr) != 1) {
        whyNot = QStringLiteral("read: ") + GetLastMovieFileError();
        return {};
    }
    std::unique_ptr<CMovieDesc> description(read);
    const std::string again = path + ".written.swf";
    if (WriteMovieFile(description.get(), again.c_str(), nullptr) != 1) {
        whyNot = QStringLiteral("write: ") + GetLastMovieFileError();
        return {};
    }
    return again;
}

QString PlayDifference(const SwfPlayResult& before, const SwfPlayResult& after)
{
    if (!after.error.isEmpty())
        return QStringLiteral("does not play: ") + after.error;
    const int lines = std::max(before.traces.size(), after.traces.size());
    for (int i = 0; i < lines; ++i) {
        if (i >= before.traces.size() || i >= after.traces.size() || before.traces[i] != after.traces[i])
            return QStringLiteral("trace line %1: %2 became %3").arg(i + 1).arg(Shown(before.traces, i), Shown(after.traces, i));
    }
    // Only sound against silence counts: 900 audible samples against 40 pass, 900 against 0 do
    // not.
    if ((before.audibleSamples > 0) != (after.audibleSamples > 0))
        return QStringLiteral("sound: %1 audible samples became %2").arg(before.audibleSamples).arg(after.audibleSamples);
    // The pixel loop reads both pictures at the same coordinates, so their sizes must agree first.
    if (before.screenshot.size() != after.screenshot.size())
        return QStringLiteral("stage size changed");
    int differing = 0;
    QPoint first;
    for (int y = 0; y < before.screenshot.height(); ++y)
        for (int x = 0; x < before.screenshot.width(); ++x) {
            const QRgb a = before.screenshot.pixel(x, y);
            const QRgb b = after.screenshot.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > kChannelTolerance || std::abs(qGreen(a) - qGreen(b)) > kChannelTolerance
                || std::abs(qBlue(a) - qBlue(b)) > kChannelTolerance) {
                if (differing++ == 0)
                    first = QPoint(x, y);
            }
        }
    const int area = before.screenshot.width() * before.screenshot.height();
    // In a picture of 100 by 100 pixels, 50 differing pixels pass and 51 are reported.
    if (differing > area * kPixelShare)
        return QStringLiteral("picture: %1 pixels differ, the first at (%2, %3)").arg(differing).arg(first.x()).arg(first.y());
    return {};
}

/*
 * Prepares the script compiler and answers its questions during a compile. InitCompiler loads the
 * class path into the caller's context and registers the callbacks together with a pointer to that
 * context, which the scene, label and class callbacks cast back to reach the movie or the path
 * list. Scene questions walk the movie's scene list and add up exported lengths. File questions
 * build candidate paths with forward slashes, and a found path is copied into the compiler's
 * buffer only if it fits.
 */
#include "swf/CompilerSetup.h"

#include "model/movie/MovieModel.h"
#include "model/document/OptionAccessors.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "quintrel/Quintrel.h"
#include "swf/export/ExportedLayers.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace {

// Paths written on another system may use "\" between folders.
CString WithSlashes(CString path)
{
    ReplaceCharInString(path, '\\', '/');
    return path;
}

CString Canonical(const CString& path)
{
    // cleanPath works on the text alone: "/work/./src/../B.as" becomes "/work/B.as", and doubled
    // slashes become one.
    return CString::FromQString(QDir::cleanPath(path.ToQString()));
}

// The folder of a file path ("" when it has none).
CString FolderOfFile(const char* path)
{
    const CString file = WithSlashes(path ? path : "");
    const int slash = file.ReverseFind('/');
    return slash < 0 ? CString() : file.Left(slash);
}

bool IsAbsolute(const CString& path)
{
    // Only a leading "/" counts, so callers convert backslashes with WithSlashes first.
    return !path.IsEmpty() && path[0] == '/';
}

// Copies a candidate that names an existing file into the caller's buffer;
// false when it does not exist or does not fit.
bool Accept(const CString& candidate, char* outPath, int outSize)
{
    // An empty candidate is how ResolveClassFile passes on a relative entry for which there is no
    // current folder.
    if (candidate.IsEmpty() || IsReservedDeviceName(candidate.GetString()) ||
        !QFileInfo(candidate.ToQString()).isFile())
        return false;
    // The length must stay below outSize because the terminating zero is copied too: a buffer of
    // 260 bytes takes at most 259. On failure the buffer is left as it was.
    if (!outPath || outSize <= 0 || candidate.GetLength() >= outSize)
        return false;
    std::memcpy(outPath, candidate.GetString(), static_cast<size_t>(candidate.GetLength()) + 1);
    return true;
}

const CMovieModel* Movie(void* context)
{
    return context ? static_cast<const CCompileContext*>(context)->movie : nullptr;
}

} // namespace

std::vector<CString> SplitClassPath(const CString& value)
{
    std::vector<CString> entries;
    int start = 0;
    // "a;;b;" gives "a", "" and "b": after the last semicolon start equals the length, so nothing
    // more is added. An empty value gives no entries.
    for (int semicolon = value.Find(';'); semicolon >= 0; semicolon = value.Find(';', start)) {
        entries.push_back(value.Mid(start, semicolon - start));
        start = semicolon + 1;
    }
    if (start < value.GetLength())
        entries.push_back(value.Mid(start));
    return entries;
}

std::vector<CString> LoadClassPaths()
{
    // ResolveClassFile takes the first match, so the order of this list decides which of two
    // classes with the same name is used.
    std::vector<CString> classPaths{MakeAppPath("Classes/FP7")};
    for (const CString& entry : SplitClassPath(GetProfileString(OPTION_SECTION, "Class Path", ".")))
        classPaths.push_back(entry);
    return classPaths;
}

bool GetOmitTraceWhileRelease()
{
    return GetProfileInt(OPTION_SECTION, "Omit Trace While Release", 1) != 0;
}

void InitCompiler(CScriptCompiler& compiler, CCompileContext& context)
{
    // The movie in the context is left as the caller set it; each callback reads it when it is
    // called.
    context.classPaths = LoadClassPaths();
    compiler.Initialize(FindSceneFrame, FindSceneIndexFrame, FindLabelFrame, ResolveClassFile, ResolveIncludeFile,
                        &context);
}

// Scene start frames as the export writes them: a scene is as long as its
// longest exported layer (guide, folder and note layers are not written).
int FindSceneFrame(void* context, const char* sceneName)
{
    if (!Movie(context))
        return -1;
    const CString name = sceneName ? sceneName : "";
    // The name is only turned into an index here, so that the frame arithmetic stays in
    // FindSceneIndexFrame. Case is ignored, and the first of several scenes with the same name
    // wins.
    int index = 0;
    for (const CTimelineModel* scene = Movie(context)->GetTimelineList(CTimelineModel::Scene)->GetHead(); scene;
         scene = scene->GetNext(), ++index)
        if (scene->m_name.CompareNoCase(name) == 0)
            return FindSceneIndexFrame(context, index);
    return -1;
}

int FindSceneIndexFrame(void* context, int sceneIndex)
{
    if (!Movie(context) || sceneIndex < 0)
        return -1;
    // Frames count from 1. With scenes of 10 and 20 exported frames, index 0 gives 1, index 1
    // gives 11, and index 2 runs off the list and gives -1.
    int start = 1;
    for (const CTimelineModel* scene = Movie(context)->GetTimelineList(CTimelineModel::Scene)->GetHead(); scene;
         scene = scene->GetNext()) {
        if (sceneIndex-- == 0)
            return start;
        start += CountExportedFrames(*scene);
    }
    return -1;
}

int FindLabelFrame(void* context, int sceneNumber, const char* label)
{
    return Movie(context) ? Movie(context)->FindFrameLabel(sceneNumber, label ? label : "") : -1;
}

bool ResolveClassFile(void* context, const char* className, char* outPath, const char* currentFile, int outSize)
{
    if (!context)
        return false;
    CString classPath = className ? className : "";
    ReplaceCharInString(classPath, '.', '/');
    const CString folder = FolderOfFile(currentFile);
    for (const CString& entry : static_cast<const CCompileContext*>(context)->classPaths) {
        const CString path = WithSlashes(entry);
        CString candidate;
        if (IsAbsolute(path))
            candidate = path + "/" + classPath + ".as";
        else if (!folder.IsEmpty())
            candidate = Canonical(folder + "/" + path + "/" + classPath + ".as");
        // A refused candidate, whether absent or too long for the buffer, does not end the search;
        // the next entry is tried.
        if (Accept(candidate, outPath, outSize))
            return true;
    }
    return false;
}

bool ResolveIncludeFile(const char* includePath, const char* currentFile, char* outPath, const char* fallbackPath,
                        int outSize)
{
    const CString include = WithSlashes(includePath ? includePath : "");
    if (IsAbsolute(include)) {
        if (!QFileInfo(include.ToQString()).isFile() || include.GetLength() >= outSize || !outPath)
            return false;
        std::memcpy(outPath, include.GetString(), static_cast<size_t>(include.GetLength()) + 1);
        return true;
    }
    // An empty current file name counts as none, so the fallback file then supplies the folder.
    const char* base = currentFile && *currentFile ? currentFile : fallbackPath;
    const CString folder = FolderOfFile(base);
    if (folder.IsEmpty())
        return false;
    // "../common.as" included from "/work/src/Main.as" is looked up as "/work/common.as".
    return Accept(Canonical(folder + "/" + include), outPath, outSize);
}

bool IsReservedDeviceName(const char* path)
{
    CString name = GetPathFileName(WithSlashes(path ? path : "").GetString());
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    // The whole remaining name is compared: "lib/Con.as" matches, while "Console.as" does not.
    for (const char* device : {"NUL", "PRN", "CON", "AUX"})
        if (name.CompareNoCase(device) == 0)
            return true;
    return false;
}

int ReplaceCharInString(CString& text, char oldByte, char newByte)
{
    if (oldByte == newByte)
        return 0;
    std::string bytes(text.GetString());
    int replaced = 0;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        // UTF-8: a lead byte says how long its character is.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Stray continuation bytes also have length 1, so damaged text is still walked to its end
        // one byte at a time.
        if (length == 1 && bytes[i] == oldByte) {
            bytes[i] = newByte;
            ++replaced;
        }
        // A character cut off at the end may carry i past the size, which simply ends the loop.
        i += length;
    }
    // The text is assigned only after a change, so a call that finds nothing leaves the string
    // untouched.
    if (replaced)
        text = bytes.c_str();
    return replaced;
}

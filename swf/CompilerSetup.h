#pragma once

// How every use of the compiler is prepared, for export and for syntax
// checks: the compiler gets the callbacks through which it asks about the
// movie's scenes and labels and finds class and include files. Each compile
// has its own context: the movie (none for a syntax check, where every scene
// and label question answers -1) and the class path read when it was set up,
// so that compiles on different threads never share a list.

#include "platform/String.h"

#include <vector>

class CMovieModel;
class CScriptCompiler;

struct CCompileContext
{
    const CMovieModel* movie = nullptr;
    std::vector<CString> classPaths;
};

// The class-path list: the standard classes of the program folder first,
// then the entries of the option "Class Path" (default "."), split at ";"
// (empty entries between two ";" kept, a trailing empty one dropped).
std::vector<CString> LoadClassPaths();
// A stored class path's entries: the parts between ";", empty ones between
// two ";" kept, a trailing empty one dropped.
std::vector<CString> SplitClassPath(const CString& value);
// The option "Omit Trace While Release" (default on).
bool GetOmitTraceWhileRelease();

// Reads the class path into the context and hands the compiler the
// callbacks with it; the context must outlive the compiler.
void InitCompiler(CScriptCompiler& compiler, CCompileContext& context);

// The callbacks; context is a CCompileContext (or null: no movie, no class
// path).

int FindSceneFrame(void* context, const char* sceneName);
int FindSceneIndexFrame(void* context, int sceneIndex);
int FindLabelFrame(void* context, int sceneNumber, const char* label);
// The file of a class: for each class-path entry in order, entry/a/b/C.as
// for the class a.b.C (relative entries from the current file's folder, and
// none without a current file). False when no entry holds the file or its
// path does not fit in outSize bytes.
bool ResolveClassFile(void* context, const char* className, char* outPath, const char* currentFile, int outSize);
// The file of an #include: an absolute path as it is; a relative one from
// the current file's folder, or from the fallback file's folder.
bool ResolveIncludeFile(const char* includePath, const char* currentFile, char* outPath, const char* fallbackPath,
                        int outSize);

// Whether a path's base name without its extension is NUL, PRN, CON or AUX
// (any case): device names that are never taken for class or include files.
bool IsReservedDeviceName(const char* path);
// Replaces every oldByte by newByte in whole characters (a byte inside a
// multibyte character is never replaced); returns how many were replaced.
int ReplaceCharInString(CString& text, char oldByte, char newByte);

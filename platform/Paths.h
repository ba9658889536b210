#pragma once

// Path helpers: the program folder, the private temporary folder, unique
// temporary names, folder creation and splitting paths. Paths are POSIX
// paths: "/" separates folders and a full path starts with "/".

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

// The folder of the executable, without a trailing separator (cached).
KESTRAVA_EXPORT CString GetAppDir();
// The program's private temporary folder with a trailing separator (cached):
// a folder of the user's own, mode 0700, inside the system's temporary
// folder. Empty when no such folder can be made.
KESTRAVA_EXPORT CString GetTempDir();
// A folder of the user's own, mode 0700, at a short path that does not
// depend on the environment (/tmp/kestrava-<uid>), with a trailing
// separator: where the user's processes meet, for names whose length is
// limited, such as local sockets. Empty when that name is taken by something
// we cannot trust.
KESTRAVA_EXPORT CString GetUserMeetingDir();
// The name combined with the folder, or with the program folder when null.
KESTRAVA_EXPORT CString MakeAppPath(const char* fileName, const char* folder = nullptr);
// Creates a new, empty file with a unique name and the prefix in the
// temporary folder; its full path, or empty on failure.
KESTRAVA_EXPORT CString MakeTempFileName(const char* prefix);
// The first path folder + prefix + N + "." + extension (N = 0, 1, ...) that
// does not exist; nothing is created. The folder defaults to the temporary
// folder, the prefix to "~" and the extension to "tmp".
KESTRAVA_EXPORT CString MakeUniqueTempPath(const char* folder = nullptr, const char* prefix = nullptr, const char* extension = nullptr);
// Creates the file exclusively under the first free name of the same
// pattern and returns its path, so that a name planted by someone else is
// never followed; empty on failure. With fd, the file stays open for
// writing and fd receives its descriptor (the caller closes it).
KESTRAVA_EXPORT CString CreateUniqueTempFile(const char* folder, const char* prefix, const char* extension,
                                             int* fd = nullptr);

// Whether a new file can be made in the folder, found by making one and
// removing it again: permissions alone do not tell (a read-only mount, a
// folder that has gone, a user whom the mode bits do not bind).
KESTRAVA_EXPORT bool FolderTakesFiles(const char* folder);

KESTRAVA_EXPORT BOOL IsValidFilePath(const char* path);
KESTRAVA_EXPORT BOOL CreateDirectoryChain(const char* path);
KESTRAVA_EXPORT BOOL EnsureDirectory(const char* path);

KESTRAVA_EXPORT CString GetPathTitle(const char* path);
KESTRAVA_EXPORT CString GetPathFileName(const char* path);
KESTRAVA_EXPORT CString GetPathExtension(const char* path, BOOL lowerCase = FALSE);
KESTRAVA_EXPORT CString GetPathTitleOrName(const char* path);
KESTRAVA_EXPORT CString GetPathFolder(const char* path);
KESTRAVA_EXPORT CString ReplacePathExtension(const char* path, const char* extension);

// The multibyte code page is UTF-8, so both conversions copy the text. The
// pointer is replaced by a copy from malloc that the caller frees; the old
// string stays the caller's.
KESTRAVA_EXPORT void AnsiToUtf8InPlace(char** text);
KESTRAVA_EXPORT void Utf8ToAnsiInPlace(char** text);

// Tests point the temporary folder's parent elsewhere; empty restores the
// system's temporary folder. Clears the cached folder.
KESTRAVA_EXPORT void SetTempRootForTesting(const CString& root);
// Tests point the program folder at the built program's folder (where the
// projector's player and the class files lie); empty restores the
// executable's own. Set it before any other thread asks.
KESTRAVA_EXPORT void SetAppDirForTesting(const CString& folder);

/*
 * Works out the program and temporary folders, creates files under unused names, and checks and
 * splits path texts. Temporary files go to a private folder per user, which GetTempDir caches
 * under a mutex and checks again on each call. The name search is shared: FirstFreeName counts
 * upward and its accept function decides when to stop, by a look at the disk or by creating the
 * file. The functions that split paths work on the text alone and never touch the disk.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_tempMutex;
CString g_tempRoot;
CString g_tempDir;

CString WithSeparator(CString folder)
{
    // An empty text becomes "/", the root, so callers that mean "no folder" must test for that
    // first.
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '/')
        folder += '/';
    return folder;
}

// GetTempDir holds g_tempMutex when this runs, so it must not lock it again. A relative TMPDIR is
// ignored, as its meaning would change with the working directory.
CString SystemTempRoot()
{
    if (!g_tempRoot.IsEmpty())
        return g_tempRoot;
    const char* env = std::getenv("TMPDIR");
    return CString(env && *env == '/' ? env : "/tmp");
}

// A folder that only this user can enter: not a link, owned by us, mode 0700.
bool IsPrivateFolder(const CString& path)
{
    // lstat looks at a link itself instead of its target, so a link to a private folder is
    // refused.
    struct stat info {};
    if (::lstat(path.GetString(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0777) == 0700;
}

// The folder of the usual name inside the root.
CString UsualFolderIn(CString root)
{
    // Trimming avoids a double slash: the root "/" becomes empty and user 1000 gets
    // "/kestrava-1000".
    root.TrimRight('/');
    CString path;
    path.Format("%s/kestrava-%u", root.GetString(), static_cast<unsigned>(::getuid()));
    return path;
}

// Makes the folder when missing; false when the name is taken by something
// we cannot trust.
bool MakeOwnFolder(const CString& path)
{
    // An existing folder is accepted only if it passes the same check as a new one, since mkdir
    // leaves its owner and mode as they were.
    return (::mkdir(path.GetString(), 0700) == 0 || errno == EEXIST) && IsPrivateFolder(path);
}

CString MakePrivateTempDir()
{
    const CString path = UsualFolderIn(SystemTempRoot());
    if (MakeOwnFolder(path))
        return WithSeparator(path);
    // The usual name is taken by something we cannot trust: make a fresh one.
    CString pattern = path + "-XXXXXX";
    std::string buffer = pattern.Str();
    // mkdtemp replaces the six X characters inside the buffer, so the buffer holds the real name
    // afterwards.
    if (::mkdtemp(buffer.data()) && IsPrivateFolder(CString(buffer)))
        return WithSeparator(CString(buffer));
    return CString();
}

bool Exists(const CString& path)
{
    struct stat info {};
    // lstat also counts a link with a missing target as existing, so its name is not handed out.
    return ::lstat(path.GetString(), &info) == 0;
}

bool IsDirectory(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// The candidates folder + prefix + N + "." + extension, N = 0, 1, ...; the
// accept function says whether a candidate is taken.
template <typename Accept>
CString FirstFreeName(const char* folder, const char* prefix, const char* extension, Accept accept)
{
    CString base = folder && *folder ? WithSeparator(CString(folder)) : GetTempDir();
    if (base.IsEmpty())
        base = WithSeparator(GetAppDir());
    const char* pre = prefix ? prefix : "~";
    const char* ext = extension ? extension : "tmp";
    CString candidate;
    for (int n = 0;; ++n) {
        candidate.Format("%s%s%d.%s", base.GetString(), pre, n, ext);
        // The test for INT_MAX ends the loop before the increment could overflow.
        if (accept(candidate) || n == INT_MAX)
            return candidate;
    }
}

// The position of the last separator, or -1.
int LastSeparator(const CString& path)
{
    return path.ReverseFind('/');
}

// The program folder that tests set; empty when the executable's own.
CString& AppDirOverride()
{
    static CString folder;
    return folder;
}

} // namespace

CString GetAppDir()
{
    if (!AppDirOverride().IsEmpty())
        return AppDirOverride();
    // Worked out once and kept: if the first call comes before the application object exists, the
    // answer from /proc stays for good.
    static const CString dir = [] {
        QString app = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        if (!app.isEmpty())
            return CString::FromQString(app);
        char buffer[PATH_MAX + 1] = {};
        ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
        // readlink adds no terminating zero, so the length is passed on. A failure gives an empty
        // text, which ends as "/".
        CString exe(buffer, n > 0 ? static_cast<int>(n) : 0);
        int slash = exe.ReverseFind('/');
        return slash > 0 ? exe.Left(slash) : CString("/");
    }();
    return dir;
}

CString GetTempDir()
{
    std::lock_guard<std::mutex> lock(g_tempMutex);
    // The last slash is cut off because with it lstat would follow a link. A folder that was
    // deleted or changed in the meantime is made anew.
    if (g_tempDir.IsEmpty() || !IsPrivateFolder(g_tempDir.Left(g_tempDir.GetLength() - 1)))
        g_tempDir = MakePrivateTempDir();
    return g_tempDir;
}

CString GetUserMeetingDir()
{
    // The root is fixed here, so processes of one user agree on the folder even if their TMPDIR
    // differs. There is no fallback name either: if the folder cannot be used, the result is
    // empty.
    const CString path = UsualFolderIn("/tmp");
    return MakeOwnFolder(path) ? WithSeparator(path) : CString();
}

void SetTempRootForTesting(const CString& root)
{
    std::lock_guard<std::mutex> lock(g_tempMutex);
    g_tempRoot = root;
    // Dropping the cached folder makes the next GetTempDir build one under the new root.
    g_tempDir.Empty();
}

void SetAppDirForTesting(const CString& folder)
{
    AppDirOverride() = folder;
}

CString MakeAppPath(const char* fileName, const char* folder)
{
    CString base = folder ? CString(folder) : GetAppDir();
    CString name = fileName ? fileName : "";
    // An absolute name wins over the folder and is returned unchanged.
    if (!name.IsEmpty() && name[0] == '/')
        return name;
    if (base.IsEmpty())
        return name;
    name.TrimLeft('/');
    return WithSeparator(base) + name;
}

CString MakeTempFileName(const char* prefix)
{
    return CreateUniqueTempFile(nullptr, prefix, "tmp");
}

CString MakeUniqueTempPath(const char* folder, const char* prefix, const char* extension)
{
    // Creates nothing, so the name is not reserved; CreateUniqueTempFile does reserve it.
    return FirstFreeName(folder, prefix, extension, [](const CString& path) { return !Exists(path); });
}

CString CreateUniqueTempFile(const char* folder, const char* prefix, const char* extension, int* fd)
{
    if (fd)
        *fd = -1;
    bool failed = false;
    CString path = FirstFreeName(folder, prefix, extension, [&failed, fd](const CString& candidate) {
        // O_EXCL joins the test and the creation in one step, so two processes cannot both get the
        // same name. Mode 0600 keeps the file to its owner.
        const int created = ::open(candidate.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (created >= 0) {
            // The caller who passes fd owns the open descriptor and must close it.
            if (fd)
                *fd = created;
            else
                ::close(created);
            return true;
        }
        // Any error but a taken name ends the search.
        failed = errno != EEXIST;
        // True stops the search for a failure as well as for a success; the flag tells them apart
        // below.
        return failed;
    });
    return failed || (fd && *fd < 0) ? CString() : path;
}

BOOL IsValidFilePath(const char* path)
{
    if (!path)
        return FALSE;
    size_t length = std::strlen(path);
    // The root alone is refused, since at least one character must follow the slash.
    if (length < 2 || path[0] != '/')
        return FALSE;
    for (size_t i = 1; i < length; ++i) {
        // Unsigned, so that the bytes of UTF-8 letters count as 128 and above and not as negative
        // control characters.
        unsigned char ch = static_cast<unsigned char>(path[i]);
        if (ch < 32)
            return FALSE;
        if (ch == '/' && path[i - 1] == '/')
            return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryChain(const char* path)
{
    if (!IsValidFilePath(path))
        return FALSE;
    std::string prefix;
    const size_t length = std::strlen(path);
    // Makes each parent before its child: "/a/b" is cut at 2 and 4, giving "/a" and then "/a/b".
    // The step at i == length handles the last part, which has no slash after it.
    for (size_t i = 1; i <= length; ++i) {
        if (i < length && path[i] != '/')
            continue;
        prefix.assign(path, i);
        struct stat info {};
        // EEXIST is no failure, because another process may have made the folder between the two
        // calls.
        if (::stat(prefix.c_str(), &info) != 0 && ::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return FALSE;
    }
    return TRUE;
}

bool FolderTakesFiles(const char* folder)
{
    // Creating a real file also notices what permission bits do not show, such as a read-only file
    // system.
    const CString probe = CreateUniqueTempFile(folder, ".~probe", "tmp");
    if (probe.IsEmpty())
        return false;
    std::remove(probe.GetString());
    return true;
}

BOOL EnsureDirectory(const char* path)
{
    if (!IsValidFilePath(path))
        return FALSE;
    // Checked again after the chain, which also succeeds when the last name is an existing plain
    // file.
    return IsDirectory(path) || (CreateDirectoryChain(path) && IsDirectory(path));
}

CString GetPathTitle(const char* path)
{
    CString text(path);
    int slash = LastSeparator(text);
    int dot = text.ReverseFind('.');
    // A dot before the last slash belongs to a folder: "/a.b/c" has no title. "/x/a.tar.gz" gives
    // "a.tar", since only the last dot counts.
    if (dot < 0 || dot < slash)
        return CString();
    return text.Mid(slash + 1, dot - slash - 1);
}

CString GetPathFileName(const char* path)
{
    CString text(path);
    // Without a slash the position is -1, so the text is taken from 0, which is all of it.
    return text.Mid(LastSeparator(text) + 1);
}

CString GetPathExtension(const char* path, BOOL lowerCase)
{
    CString text(path);
    int dot = text.ReverseFind('.');
    if (dot < 0)
        return CString();
    CString extension = text.Mid(dot + 1);
    if (lowerCase)
        extension.MakeLower();
    return extension;
}

CString GetPathTitleOrName(const char* path)
{
    CString text(path);
    int slash = LastSeparator(text);
    int dot = text.ReverseFind('.');
    if (dot < 0)
        return text;
    if (dot > slash)
        return GetPathTitle(path);
    return text.Mid(slash + 1);
}

CString GetPathFolder(const char* path)
{
    CString text(path);
    int slash = LastSeparator(text);
    return slash > 0 ? text.Left(slash) : text;
}

CString ReplacePathExtension(const char* path, const char* extension)
{
    CString text(path);
    int dot = text.ReverseFind('.');
    CString ext = extension ? extension : "";
    // The dot must lie in the file name: "/a.b/c" with "txt" becomes "/a.b/c.txt". The extension
    // is passed without its dot.
    if (dot > 0 && dot > LastSeparator(text))
        return text.Left(dot + 1) + ext;
    return text + "." + ext;
}

namespace {

// Points the caller at a malloc copy of the same bytes, to be released with free. The old block is
// not freed here, and if memory runs out the pointer stays as it was.
void CopyInPlace(char** text)
{
    if (!text || !*text)
        return;
    size_t length = std::strlen(*text);
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy)
        return;
    std::memcpy(copy, *text, length + 1);
    *text = copy;
}

} // namespace

void AnsiToUtf8InPlace(char** text)
{
    // The bytes are copied without conversion, as in Utf8ToAnsiInPlace; only the pointer changes.
    CopyInPlace(text);
}

void Utf8ToAnsiInPlace(char** text)
{
    CopyInPlace(text);
}

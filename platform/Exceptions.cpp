/*
 * Turns the cause number in an exception into a fixed English sentence, and an errno value into a
 * cause number. The sentences are string literals, so asking for one allocates nothing and the
 * pointer stays valid after the exception is gone.
 */
#include "platform/Exceptions.h"

#include <cerrno>

const char* CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case endOfFile: return "The archive ended early.";
    case badIndex: return "The archive has a wrong header.";
    case badClass: return "The archive holds an unexpected record.";
    case badSchema: return "The archive has an unsupported version.";
    case readOnly: return "The archive is open for reading only.";
    case writeOnly: return "The archive is open for writing only.";
    default: return "The archive could not be read or written.";
    }
}

const char* CFileException::what() const noexcept
{
    switch (m_cause) {
    case fileNotFound: return "The file was not found.";
    case badPath: return "The path is not valid.";
    case accessDenied: return "Access to the file was denied.";
    case diskFull: return "The disk is full.";
    case endOfFile: return "The file ended early.";
    case badSeek: return "The file position could not be set.";
    // Causes without a sentence of their own, such as tooManyOpenFiles and hardIO, also end here.
    default: return "The file could not be read or written.";
    }
}

// Several errno values share one cause: EROFS, EEXIST and EISDIR all become accessDenied. CFile
// therefore stores the raw errno beside the cause.
int CFileException::CauseFromErrno(int error)
{
    switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR: return accessDenied;
    case ENOSPC:
    case EDQUOT: return diskFull;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    default: return genericException;
    }
}

/*
 * Puts archive and file failures under one base below std::exception, so a handler can catch
 * either kind alone, both through CException, or everything through std::exception. The text comes
 * from the virtual what(), while code that must react to a failure compares m_cause.
 */
#pragma once

// The framework's exception classes. They are thrown by value and caught by
// reference; each carries the cause code that callers test.

#include "platform/Export.h"
#include "platform/String.h"

#include <exception>

class KESTRAVA_EXPORT CException : public std::exception
{
public:
    const char* what() const noexcept override { return "CException"; }
};

class KESTRAVA_EXPORT CArchiveException : public CException
{
public:
    // The numbers belong to this class alone: endOfFile is 3 here but 14 in CFileException, so a
    // cause must be compared with the enum of the class that was caught.
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    explicit CArchiveException(int cause = none, CString fileName = CString())
        : m_cause(cause), m_strFileName(std::move(fileName)) {}

    const char* what() const noexcept override;

    int m_cause;
    CString m_strFileName;
};

class KESTRAVA_EXPORT CFileException : public CException
{
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    explicit CFileException(int cause = none, int osError = 0, CString fileName = CString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

    const char* what() const noexcept override;

    // The cause that matches an errno value.
    static int CauseFromErrno(int error);

    int m_cause;
    // The errno value behind the cause, or 0 when none was given.
    int m_lOsError;
    CString m_strFileName;
};

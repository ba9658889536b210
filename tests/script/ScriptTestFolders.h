/*
 * Points the profile file and the temporary root at paths under one test folder while the object
 * lives. The destructor sets both to empty strings, not to what they were before, so two of these
 * must not overlap.
 */
#pragma once

#include "platform/Paths.h"
#include "platform/Profile.h"
#include "support/TestData.h"

#include <QDir>

#include <string>

// A test's own profile and private temporary folder, given back after it.
class ScriptTestFolders
{
public:
    ScriptTestFolders() : m_folder(MakeTestFolder())
    {
        SetProfileFile((m_folder + "/profile.ini").c_str());
        QDir().mkpath(QString::fromStdString(m_folder + "/tmp"));
        SetTempRootForTesting((m_folder + "/tmp").c_str());
    }
    ~ScriptTestFolders()
    {
        SetTempRootForTesting(CString());
        SetProfileFile(CString());
    }
    ScriptTestFolders(const ScriptTestFolders&) = delete;
    ScriptTestFolders& operator=(const ScriptTestFolders&) = delete;

    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};

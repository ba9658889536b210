/*
 * Reads the script editor's switches and the class path from the profile, keeping no copy between
 * calls, and checks the entries a user types.
 */
#include "script/ScriptOptions.h"

#include "model/document/OptionAccessors.h"
#include "platform/Profile.h"
#include "swf/CompilerSetup.h"

bool GetAutoListMembers()
{
    return GetProfileInt(OPTION_SECTION, "Auto List Members", 1) != 0;
}

bool GetAutoIndentAction()
{
    return GetProfileInt(OPTION_SECTION, "Auto Indent Action", 1) != 0;
}

bool GetShowSelectionMargin()
{
    return GetProfileInt(OPTION_SECTION, "Show Selection Margin", 1) != 0;
}

bool GetShowLineNumber()
{
    return GetProfileInt(OPTION_SECTION, "Show Line Number", 1) != 0;
}

std::vector<CString> LoadClassPathEntries()
{
    return SplitClassPath(GetProfileString(OPTION_SECTION, "Class Path", "."));
}

void SaveClassPathEntries(const std::vector<CString>& entries)
{
    CString value;
    for (const CString& entry : entries)
        value += entry + ";";
    WriteProfileString(OPTION_SECTION, "Class Path", value.GetString());
}

bool IsValidClassPathEntry(const CString& entry)
{
    if (entry.IsEmpty())
        return true;
    // Trimming serves the blank test alone: " lib " passes with its blanks, since the loop below
    // reads the entry as given.
    CString trimmed = entry;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return false;
    // Without the unsigned cast, bytes from 0x80 up could be negative, fall below 0x20 and make
    // UTF-8 folder names invalid.
    for (const char c : entry.Str())
        if (c == ';' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

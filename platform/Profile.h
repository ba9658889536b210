#pragma once

// The user's profile: sections and keys of settings with a default given at
// each read. Stored with QSettings in INI form under the user's configuration
// folder, organisation "Pendrick", application "Kestrava".

#include "platform/Export.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <utility>
#include <vector>

KESTRAVA_EXPORT int GetProfileInt(const char* section, const char* entry, int defaultValue);
KESTRAVA_EXPORT bool WriteProfileInt(const char* section, const char* entry, int value);
KESTRAVA_EXPORT CString GetProfileString(const char* section, const char* entry, const char* defaultValue = "");
KESTRAVA_EXPORT bool WriteProfileString(const char* section, const char* entry, const char* value);
KESTRAVA_EXPORT bool GetProfileBinary(const char* section, const char* entry, std::vector<uint8_t>& data);
KESTRAVA_EXPORT bool WriteProfileBinary(const char* section, const char* entry, const std::vector<uint8_t>& data);
// Removes an entry, or a whole section when entry is null.
KESTRAVA_EXPORT void RemoveProfileEntry(const char* section, const char* entry);
// Replaces a whole section with the entries given (name, value), with one
// write of the profile to the disk.
KESTRAVA_EXPORT bool WriteProfileSection(const char* section, const std::vector<std::pair<CString, CString>>& entries);

// Points the profile at another file (tests); an empty path restores the
// user's own profile.
KESTRAVA_EXPORT void SetProfileFile(const CString& path);
CString GetProfileFile();

#pragma once

// The ActionScript options of section "Option" (each read with its default
// where it takes effect) and the class-path entries the options page edits.

#include "platform/String.h"

#include <vector>

bool GetAutoListMembers();
bool GetAutoIndentAction();
bool GetShowSelectionMargin();
bool GetShowLineNumber();

// The stored "Class Path" (default ".") as its entries, and the entries
// written back, each followed by ";".
std::vector<CString> LoadClassPathEntries();
void SaveClassPathEntries(const std::vector<CString>& entries);
// A class-path entry as a Linux folder: an empty entry is valid (it is not
// stored); one of blanks only is not, nor one holding ";" (the list's
// separator) or a control character. Relative entries are taken from the
// folder of the document being compiled.
bool IsValidClassPathEntry(const CString& entry);

// Push one editor option to every open script document and to the Actions
// pane's editors; the result is the pane's.
bool ApplyAutoListMembers(bool value);
bool ApplyShowSelectionMargin(bool value);
bool ApplyShowLineNumber(bool value);
bool ApplyAutoIndentAction(bool value);

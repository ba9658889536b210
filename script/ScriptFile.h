#pragma once

// The bytes of an ActionScript file and the text edited from them. Text is
// UTF-8 throughout, so a file's bytes are its text: nothing is converted or
// replaced, and a NUL byte is kept like any other. A file that starts with
// the UTF-8 byte-order mark EF BB BF is edited without it and written back
// with it.

#include "platform/String.h"

#include <string>

// The text of the file's bytes; bom tells whether they began with the mark.
CString DecodeScriptFile(const std::string& bytes, bool& bom);
std::string EncodeScriptFile(const CString& text, bool bom);

#pragma once

// The ActionScript auto-formatter: splits a script into tokens and writes
// them out again with its own blanks, line breaks (CR LF) and tab
// indentation, ignoring the input's layout. A pure function of its text: it
// never changes what the script means, and formatting its result again gives
// the same text.

#include "platform/String.h"

#include <string>
#include <vector>

// The tokens of the text in order. Quoted strings (double or single quotes)
// and comments are kept whole, byte for byte; an unclosed string or block
// comment runs to the end of the text.
std::vector<std::string> TokenizeActionScript(const std::string& text);

// The whole script laid out again: opening braces on lines of their own,
// tokens separated by blanks, comments kept, lines ended by CR LF.
CString FormatActionScript(const CString& text);

// Whether the text holds one of ( ) = > < ; : + - * / ~ & | ! ? , ^ ' ".
bool ContainsOperatorChar(const std::string& text);
bool IsCharInSet(const char* set, char c);

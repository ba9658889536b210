#pragma once

// Class recognition: init actions that define an ActionScript 2 class the
// way class compilers write it, back as the class file.

#include "mordalen/decompiler/AsTree.h"

#include <string>

namespace decompiler {

// True when the statements define the class of that dotted name; text then
// holds the class file.
bool RecognizeClass(const StmtList& statements, const std::string& className, std::string& text);

} // namespace decompiler

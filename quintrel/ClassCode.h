#pragma once

#include "quintrel/ClassModel.h"

namespace quintrel {

// The statements that define a checked class or interface when its class
// sprite's init actions run: its package objects under _global, the
// constructor, the prototype chain, interfaces, members and statics. The
// member functions move out of the class's syntax tree into the result.
Program BuildClassProgram(ClassInfo& info);
// The expression a.b.c for a dotted name.
ExprPtr NameExpr(const std::string& dotted, SourcePos pos);
// Object.registerClass(linkage, the class), at the end of the class's statements.
void AppendRegistration(Program& program, const ClassInfo& info, const std::string& linkage);

} // namespace quintrel

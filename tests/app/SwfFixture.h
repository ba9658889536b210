#pragma once

#include "platform/String.h"

// Writes an SWF movie of a red square on a 200 x 100 stage and, when asked,
// a class sprite of the class pkg.Hello.
CString WriteSwf(const CString& path, bool withClass);

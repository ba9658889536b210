#pragma once

// The receiver of the compiler messages of exports until the compiler pane
// takes them: the export work posts each report here from its thread, the
// user interface (and the tests) take them on theirs.

#include "quintrel/Quintrel.h"
#include "swf/export/ASSourceLocation.h"

#include <memory>
#include <vector>

// The messages of one compile with the location of the script they came
// from, which the messages point to; null for messages of class files and
// of the builder itself.
struct CCompilerReport
{
    int result = 0;
    std::unique_ptr<CCompilerMessageList> list;
    std::unique_ptr<CASSourceLocation> location;
};

class CCompilerReports
{
public:
    static void Post(std::unique_ptr<CCompilerReport> report);
    // Every report posted since the last call, oldest first.
    static std::vector<std::unique_ptr<CCompilerReport>> TakeAll();
};

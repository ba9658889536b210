#pragma once

// How the compiler messages of an export reach the user: the export work
// posts each report from its thread to the compiler-information pane, as the
// registered message UWM_COMPILER_INFO_REPORT with the heap report in
// lParam, which the pane then owns. Without a pane (tests, previews) the
// reports wait here until taken.

#include "quintrel/Quintrel.h"
#include "swf/export/ASSourceLocation.h"

#include <memory>
#include <vector>

class QObject;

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
    // The pane that receives the reports from now on; null to keep them.
    static void SetReceiver(QObject* receiver);
};

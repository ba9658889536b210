#include "mordalen/MovieFileError.h"

#include "mordalen/Mordalen.h"
#include "platform/ProgressWork.h"
#include "platform/String.h"

#include <string>

namespace {

// A file broken throughout would otherwise give a reason for every tag.
constexpr int kMaxReasons = 100;
constexpr std::string_view kMoreReasons = "(further reasons left out)";

// Per thread: reads and writes run on the works' threads.
thread_local std::string t_reasons;
thread_local int t_count = 0;

} // namespace

void ClearMovieFileError()
{
    t_reasons.clear();
    t_count = 0;
}

void AddMovieFileError(CProgressWork* work, std::string_view reason)
{
    if (t_count > kMaxReasons)
        return;
    if (++t_count > kMaxReasons)
        reason = kMoreReasons;
    if (!t_reasons.empty())
        t_reasons += '\n';
    t_reasons += reason;
    if (work)
        work->SetText(CString(reason));
}

const char* GetLastMovieFileError()
{
    return t_reasons.c_str();
}

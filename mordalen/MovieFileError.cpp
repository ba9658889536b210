#include "mordalen/MovieFileError.h"

#include "mordalen/Mordalen.h"
#include "platform/ProgressWork.h"
#include "platform/String.h"

#include <string>

namespace {

// Per thread: reads and writes run on the works' threads.
thread_local std::string t_reasons;

} // namespace

void ClearMovieFileError()
{
    t_reasons.clear();
}

void AddMovieFileError(CProgressWork* work, std::string_view reason)
{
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

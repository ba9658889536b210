#pragma once

// The procedure of a work's thread, shared by every background work: it waits
// until the progress dialog has handed over its window and signalled the
// start event, runs the job and makes sure that the work ends, so that the
// dialog never waits for an end message that does not come.

#include "platform/Export.h"

#include <functional>

class CProgressWork;

// The job reports through the work and ends it with Done, Fail or Cancel.
using WorkJob = std::function<void(CProgressWork&)>;

// A work that is already stopped when released (its dialog could not be
// shown) ends with Fail without running the job. CWorkCancel ends the job
// quietly; any other exception, or a job that returns without ending the
// work, ends it with Fail, the exception's text becoming the status text.
KESTRAVA_EXPORT void RunWorkThread(CProgressWork& work, const WorkJob& job);

#pragma once

// The reasons that the last ReadMovieFile or WriteMovieFile call on a thread
// gives: why it failed, or what a read that succeeded had to leave out. Each
// reason is one line; a work passed to the call gets each line in its log.

#include <string_view>

class CProgressWork;

// Starts the reasons of a new call.
void ClearMovieFileError();
void AddMovieFileError(CProgressWork* work, std::string_view reason);

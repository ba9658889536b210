#pragma once

// Internal failures of the SWF writer: a description that cannot become a
// valid file. WriteMovieFile turns them into its failure result.

#include "platform/Export.h"

#include <stdexcept>

class KESTRAVA_EXPORT CSwfWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

#pragma once

// Exporting a movie as an SWF file behind the progress dialog.

#include "platform/Types.h"
#include "swf/SwfStrings.h"

class CMovieModel;
class CTimelineModel;

// Exports the whole movie (scene null) or one scene to the path; TRUE when
// the file was written. The compiler's messages go to the compiler pane's
// receiver; a file that cannot be written is told to the user and leaves
// what was at the path unchanged.
BOOL ExportMovie(CMovieModel* movie, const char* path, CTimelineModel* scene, int secondFlag, int omitTrace);

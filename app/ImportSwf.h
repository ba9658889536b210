#pragma once

// Opening an ".swf" file: the "Import SWF" work fills the movie behind the
// progress dialog, then the class files it found are written into a folder
// that the user picks. On the user-interface thread.

#include "platform/String.h"
#include "platform/Types.h"

#include <functional>

class CMovieModel;
class CSelectFolderDialog;

// TRUE when the movie was filled and every class file was written.
BOOL ImportSwf(CMovieModel* movie, const CString& path);

// Tests answer the folder dialog instead of a user (empty: the dialog is
// shown); returns the previous answerer.
using SelectFolderAnswer = std::function<int(CSelectFolderDialog&)>;
SelectFolderAnswer SetSelectFolderAnswer(SelectFolderAnswer answer);

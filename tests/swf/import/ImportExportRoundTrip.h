#pragma once

// Imports an SWF file into a new movie and exports it again without edits,
// as a user would: the test player tests and the corpus measurement share it,
// with the library's own read-write round trip and the comparison of plays.

#include "support/SwfPlayer.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class CMovieModel;

// Points the profile at a file in the folder and the class path at the
// program's classes and the folder's "classes" (where imported classes go).
// Needs KESTRAVA_SOURCE_DIR; false without it.
bool PrepareImportExport(const std::string& folder);

// Exports the import of the file beside it (path + ".again.swf"); empty when
// the import or the export failed. The compiler's messages are appended to
// `compilerMessages`. With `reopen`, the movie exported is the import
// stored as a project body and read back, as a saved and reopened project.
// An edit given changes the movie before the export.
std::string ImportAndExport(const std::string& path, const std::string& folder,
                            std::vector<std::string>& compilerMessages, bool reopen = false,
                            const std::function<void(CMovieModel&)>& edit = {});

// Writes what the SWF library reads of the file beside it (path +
// ".written.swf"); empty, with the reason in whyNot, when reading or
// writing failed.
std::string ReadAndWrite(const std::string& path, QString& whyNot);

// Empty when the two plays print and show the same: the same trace lines,
// sound heard in both or neither, and pictures alike but for edges that
// anti-aliasing draws differently. Otherwise what differs first.
QString PlayDifference(const SwfPlayResult& before, const SwfPlayResult& after);

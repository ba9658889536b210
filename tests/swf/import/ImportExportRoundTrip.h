#pragma once

// Imports an SWF file into a new movie and exports it again without edits,
// as a user would: the test player tests and the corpus measurement share it.

#include <string>
#include <vector>

// Points the profile at a file in the folder and the class path at the
// program's classes and the folder's "classes" (where imported classes go).
// Needs KESTRAVA_SOURCE_DIR; false without it.
bool PrepareImportExport(const std::string& folder);

// Exports the import of the file beside it (path + ".again.swf"); empty when
// the import or the export failed. The compiler's messages are appended to
// `compilerMessages`.
std::string ImportAndExport(const std::string& path, const std::string& folder,
                            std::vector<std::string>& compilerMessages);

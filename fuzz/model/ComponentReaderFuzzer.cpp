// libFuzzer target: a component file read into a movie from arbitrary bytes,
// then added to it with every reference rewritten. Every input must end in
// an import or an archive error, without a crash, a hang or a sanitizer
// report.

#include "model/clipboard/ArchiveImporter.h"
#include "model/movie/MovieModel.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Messages (ids running out) are answered without showing anything.
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file(std::vector<uint8_t>(data, data + size));
    CMovieModel movie;
    CArchiveImporter importer(&movie);
    try {
        CArchive ar(&file, CArchive::load);
        importer.Serialize(ar);
    } catch (const CException&) {
        return 0;
    }
    importer.RemapReferences();
    importer.CreateLibraryElements();
    return 0;
}

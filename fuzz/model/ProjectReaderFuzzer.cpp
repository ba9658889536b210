// libFuzzer target: a project file read into a movie document from arbitrary
// bytes. Every input must end in a movie or an archive error, without a
// crash, a hang or a sanitizer report.

#include "model/document/UntitledDoc.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The version messages are answered without showing anything.
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file(std::vector<uint8_t>(data, data + size));
    CUntitledDoc document;
    try {
        CArchive ar(&file, CArchive::load);
        document.Serialize(ar);
    } catch (const CException&) {
    }
    return 0;
}

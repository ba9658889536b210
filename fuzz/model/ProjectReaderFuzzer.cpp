// libFuzzer target: a project file read into a movie document from arbitrary
// bytes. Every input must end in a movie or an archive error, without a
// crash, a hang or a sanitizer report.

#include "fuzz/model/ProjectBytes.h"
#include "platform/MessageBox.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The version messages are answered without showing anything.
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CUntitledDoc document;
    ReadProjectBytes(document, data, size);
    return 0;
}

// libFuzzer target: the action decompiler on arbitrary bytes. The first byte
// picks the form (frame actions, clip handlers, button handlers or class
// init actions) and the SWF version; every input must give a text without
// a crash, a hang or a sanitizer report. Frame actions also give the texts
// they push, which the export reads of the actions an import kept.

#include "mordalen/decompiler/Decompiler.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    int form = data[0] & 0x03;
    int version = 1 + (data[0] >> 2) % 10;
    const uint8_t* bytes = data + 1;
    size_t count = size - 1;
    switch (form) {
    case 0:
        DecompileActions(bytes, count, version);
        PushedTexts(bytes, count, version);
        break;
    case 1: DecompileClipActions(bytes, count, version); break;
    case 2: DecompileButtonActions(bytes, count, version); break;
    default: DecompileInitActions(bytes, count, version, "1__Packages.a.b.C"); break;
    }
    return 0;
}

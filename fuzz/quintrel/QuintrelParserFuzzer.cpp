// Feeds arbitrary text to the compiler. The first byte picks the script kind
// and the SWF version, so that frame code, both handler forms and script
// files are all reached; the rest is the script.

#include "quintrel/Quintrel.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const ScriptCodeKind kind = static_cast<ScriptCodeKind>(data[0] & 3);
    const int swfVersion = (data[0] & 4) ? 7 : 6;
    const bool testMovie = (data[0] & 8) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CScriptCompiler compiler(swfVersion, 2, false, testMovie, "/fuzz/Main.as");
    CByteCodeBuffer code;
    CCompilerMessageList messages;
    compiler.Compile(kind, text.c_str(), code, messages, 1, nullptr);
    return 0;
}

// libFuzzer target: the SWF reader on arbitrary bytes. Every input must end
// in a result code without a crash, a hang or a sanitizer report.

#include "mordalen/reader/SwfMovieReader.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Qt's image decoders complain about every broken image; the fuzzer feeds
// nothing else.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(Quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<CMovieDesc> movie;
    ReadMovieBytes(data, size, nullptr, movie);
    return 0;
}

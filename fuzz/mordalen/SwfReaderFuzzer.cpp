// libFuzzer target: the SWF reader on arbitrary bytes. Every input must end
// in a result code without a crash, a hang or a sanitizer report, and what
// the reader makes of it the writer must write (the import road depends on
// that).

#include "mordalen/decompiler/Decompiler.h"
#include "mordalen/reader/SwfMovieReader.h"
#include "mordalen/writer/MovieWriter.h"
#include "mordalen/writer/SwfWriteError.h"
#include "mordalen/writer/TextWriter.h"
#include "mordalen/writer/WriteProgress.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
    if (ReadMovieBytes(data, size, nullptr, movie) != kSwfReadOk)
        return 0;
    // The scripts' texts, as an import makes them.
    FillActionTexts(*movie);
    try {
        CWriteProgress progress(nullptr);
        CTextWriter texts(movie->m_header->m_dictionary, movie->m_header->m_embeddedFonts);
        CMovieWriter(*movie, progress, texts).Write();
    } catch (const CSwfWriteError& error) {
        std::fprintf(stderr, "The writer refused what the reader made: %s\n", error.what());
        std::abort();
    }
    return 0;
}

#include "mordalen/Mordalen.h"

#include "mordalen/MovieFileError.h"
#include "mordalen/writer/MovieWriter.h"
#include "mordalen/writer/TextWriter.h"
#include "mordalen/writer/WriteProgress.h"
#include "platform/File.h"
#include "platform/ProgressWork.h"

#include <QString>

#include <exception>
#include <new>
#include <string>

namespace {

int Refuse(CProgressWork* work, const std::string& reason)
{
    AddMovieFileError(work, reason);
    return -1;
}

} // namespace

int WriteMovieFile(CMovieDesc* description, const char* path, CProgressWork* work)
{
    ClearMovieFileError();
    if (!description || !description->m_header)
        return Refuse(work, "the movie description has no header");
    if (!path || !*path)
        return Refuse(work, "no file name was given");
    std::vector<uint8_t> file;
    try {
        CWriteProgress progress(work);
        CTextWriter texts(description->m_header->m_dictionary, description->m_header->m_embeddedFonts);
        file = CMovieWriter(*description, progress, texts).Write();
    } catch (const CWriteStopped&) {
        // Nothing has reached the disk; the work's protocol ends the job.
        work->Cancel();
    } catch (const std::bad_alloc&) {
        return Refuse(work, "not enough memory to write the movie");
    } catch (const std::exception& error) {
        // A description that cannot become a valid file.
        return Refuse(work, error.what());
    }
    // The file appears complete or not at all: written beside the path and
    // renamed over it.
    try {
        WriteFileReplacing(path, [&file](CFile& output) {
            output.Write(file.data(), static_cast<unsigned>(file.size()));
        });
    } catch (const CFileException& error) {
        return Refuse(work, "cannot write " + std::string(path) + ": " + error.what());
    }
    return 1;
}

#include "mordalen/Mordalen.h"

#include "mordalen/MovieFileError.h"
#include "mordalen/writer/MovieWriter.h"
#include "mordalen/writer/TextWriter.h"
#include "mordalen/writer/WriteProgress.h"
#include "platform/ProgressWork.h"

#include <QSaveFile>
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
        CWriteProgress progress(work, CMovieWriter::CountUnits(*description));
        CTextWriter texts(description->m_header->m_dictionary);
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
    QSaveFile output(QString::fromUtf8(path));
    auto failed = [&] {
        return Refuse(work, "cannot write " + std::string(path) + ": " + output.errorString().toStdString());
    };
    if (!output.open(QIODevice::WriteOnly))
        return failed();
    if (output.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size())) !=
        static_cast<qint64>(file.size())) {
        int result = failed();
        output.cancelWriting();
        return result;
    }
    return output.commit() ? 1 : failed();
}

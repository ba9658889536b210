#include "mordalen/Mordalen.h"

#include "mordalen/writer/MovieWriter.h"
#include "mordalen/writer/TextWriter.h"
#include "mordalen/writer/WriteProgress.h"
#include "platform/ProgressWork.h"

#include <QSaveFile>
#include <QString>

#include <exception>

int WriteMovieFile(CMovieDesc* description, const char* path, CProgressWork* work)
{
    if (!description || !description->m_header || !path || !*path)
        return -1;
    std::vector<uint8_t> file;
    try {
        CWriteProgress progress(work, CMovieWriter::CountUnits(*description));
        CTextWriter texts(description->m_header->m_dictionary);
        file = CMovieWriter(*description, progress, texts).Write();
    } catch (const CWriteStopped&) {
        // Nothing has reached the disk; the work's protocol ends the job.
        work->Cancel();
    } catch (const std::exception&) {
        // A description that cannot become a valid file, or no memory.
        return -1;
    }
    // The file appears complete or not at all: written beside the path and
    // renamed over it.
    QSaveFile output(QString::fromUtf8(path));
    if (!output.open(QIODevice::WriteOnly))
        return -1;
    if (output.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size())) !=
        static_cast<qint64>(file.size())) {
        output.cancelWriting();
        return -1;
    }
    return output.commit() ? 1 : -1;
}

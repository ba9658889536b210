// Real movies opened as File > Open opens an .swf, saved as projects,
// reopened and exported. With KESTRAVA_PROJECT_SEEDS set, the projects are
// also written there: the project export fuzz target's seeds are made so.

#include "model/document/ThreadMovie.h"
#include "model/document/UntitledDoc.h"
#include "model/movie/MovieModel.h"
#include "mordalen/Mordalen.h"
#include "platform/Archive.h"
#include "platform/Event.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/ProgressWork.h"
#include "swf/export/ExportMovieWork.h"
#include "swf/import/ImportSwfWork.h"
#include "support/TestData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> StoreProject(CUntitledDoc& document)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        document.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

void LoadProject(CUntitledDoc& document, const std::vector<uint8_t>& bytes)
{
    CMemFile file{std::vector<uint8_t>(bytes)};
    CArchive ar(&file, CArchive::load);
    document.Serialize(ar);
}

// The movie that the file imports into, as File > Open fills it: a movie of
// one scene, current on the work's thread only; null when the import fails.
std::unique_ptr<CMovieModel> ImportAsOpened(const QString& path)
{
    auto movie = std::make_unique<CMovieModel>();
    {
        const CThreadMovieScope own(movie.get());
        movie->NewScene(CString());
    }
    CEvent start(true);
    CImportSwfWork work(nullptr, &start, 0, CImportSwfWork::RangeEnd, TRUE, movie.get(),
                        CString::FromQString(path));
    try {
        ImportSwfThreadProc(work);
    } catch (const CWorkCancel&) {
        return nullptr;
    }
    return movie;
}

// Seeds are kept small, so that a replay stays quick: a movie whose
// project outgrows this is left out.
constexpr size_t kMaxSeedBytes = 64 * 1024;

void KeepAsSeed(const std::vector<uint8_t>& bytes)
{
    const char* folder = std::getenv("KESTRAVA_PROJECT_SEEDS");
    if (!folder || bytes.size() > kMaxSeedBytes)
        return;
    const QByteArray content(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    const QString name = QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex().left(12);
    QFile file(QString(folder) + "/" + name + ".kvp");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(ImportedProject, CorpusMoviesSaveReopenAndExport)
{
    const CMessageBoxCapture boxes;
    const std::string folder = MakeTestFolder();
    int exported = 0;
    for (const char* corpus : {"../../fuzz/swf/corpus", "../../fuzz/mordalen/corpus"}) {
        const QDir dir(QString::fromStdString(TestDataPath(corpus)));
        for (const QString& name : dir.entryList({"*.swf"}, QDir::Files, QDir::Name)) {
            SCOPED_TRACE(name.toStdString());
            const std::unique_ptr<CMovieModel> movie = ImportAsOpened(dir.filePath(name));
            if (!movie)
                continue;
            CUntitledDoc imported;
            CMovieModel* blank = imported.GetMovie();
            imported.SetMovie(movie.get());
            const std::vector<uint8_t> bytes = StoreProject(imported);
            imported.SetMovie(blank);

            CUntitledDoc reopened;
            LoadProject(reopened, bytes);
            EXPECT_EQ(StoreProject(reopened), bytes);
            const std::string path = folder + "/" + name.toStdString();
            CEvent start(true);
            CExportMovieWork work(&start, reopened.GetMovie(), path.c_str(), 0, 0, nullptr);
            ExportMovieThreadProc(work);
            EXPECT_TRUE(work.m_writeError.IsEmpty()) << work.m_writeError.Str();
            CMovieDesc* read = nullptr;
            EXPECT_EQ(ReadMovieFile(&read, path.c_str(), nullptr), 1) << GetLastMovieFileError();
            delete read;
            ++exported;
            KeepAsSeed(bytes);
        }
    }
    EXPECT_GT(exported, 20);
}

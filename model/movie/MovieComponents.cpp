/*
 * Forwards component export and import to a short-lived helper bound to this movie, and hands back
 * that helper's result unchanged.
 */
#include "model/movie/MovieModel.h"

#include "model/clipboard/ArchiveImporter.h"
#include "model/clipboard/ClipExporter.h"

int CMovieModel::ExportComponent(const char* path, int elementKind, int id)
{
    CClipExporter exporter(this);
    return exporter.ExportToFile(path, elementKind, id);
}

int CMovieModel::ImportComponent(const char* path, int* kind, int* id)
{
    CArchiveImporter importer(this);
    return importer.ImportFromFile(path, kind, id);
}

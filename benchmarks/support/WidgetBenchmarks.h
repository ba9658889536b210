#pragma once

// What a benchmark of widgets needs: an application on the offscreen
// platform unless another is asked for, and a movie of its own, current in
// the workspace while it lives.

#include "model/document/Workspace.h"
#include "model/movie/MovieModel.h"

#include <QApplication>

#include <benchmark/benchmark.h>

struct CBenchmarkMovie
{
    CBenchmarkMovie() : movie(new CMovieModel)
    {
        GetWorkspace().AddMovie(movie);
        GetWorkspace().SetCurrentMovie(movie);
    }
    ~CBenchmarkMovie()
    {
        GetWorkspace().RemoveMovie(movie);
        delete movie;
    }
    CBenchmarkMovie(const CBenchmarkMovie&) = delete;
    CBenchmarkMovie& operator=(const CBenchmarkMovie&) = delete;

    CMovieModel* movie;
};

inline int RunWidgetBenchmarks(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

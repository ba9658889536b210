#include "model/document/MovieDisposer.h"
#include "model/geometry/ShapeEdge.h"
#include "model/geometry/ShapePart.h"
#include "model/movie/BlockPool.h"
#include "model/movie/MovieModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Enough edges that a movie left unfreed stands far out of what the
// threads' caches of free blocks hold.
constexpr int kEdges = 20000;
constexpr long kCacheSlack = 4 * CBlockCache::Batch;

long IssuedEdges()
{
    return static_cast<long>(CPooled<CShapeEdge>::Pool().GetIssuedCount());
}

// A movie of one shape whose edges are numbered from offset, and library
// symbols with names of their own, so that both the edge pool and the heap
// are in use.
std::unique_ptr<CMovieModel> MakeMovie(int offset)
{
    auto movie = std::make_unique<CMovieModel>();
    auto* shape = new CShapeModel;
    auto* part = shape->AddPart(new CShapePart);
    for (int i = 0; i < kEdges; ++i)
        part->AddEdge(CShapeEdge::NewLine(0, 0, i + offset, -i));
    movie->AddShape(shape);
    for (int i = 0; i < kEdges / 10; ++i) {
        auto* symbol = new CElementInst;
        symbol->m_instanceName.Format("a symbol named at length %d", i + offset);
        movie->AppendLibrarySymbol(symbol);
    }
    return movie;
}

// The edges and symbols that still carry their own numbers, in order.
int CountIntact(const CMovieModel& movie, int offset)
{
    int intact = 0;
    const CShapeModel* shape = movie.GetShapes().GetHead();
    for (const CShapeEdge* e = shape->GetParts().GetHead()->GetEdges().GetHead(); e; e = e->GetNext(), ++intact)
        if (e->m_anchor.x != intact + offset || e->m_anchor.y != -intact)
            return intact;
    int i = 0;
    for (const CElementInst* s = movie.GetLibrarySymbols().GetHead(); s; s = s->GetNext(), ++i, ++intact) {
        CString expected;
        expected.Format("a symbol named at length %d", i + offset);
        if (s->m_instanceName != expected)
            return intact;
    }
    return intact;
}

TEST(MovieDisposer, MoviesBuiltWhileReplacedOnesAreFreedStayIntact)
{
    const long before = IssuedEdges();
    {
        CMovieDisposer disposer;
        disposer.Dispose(MakeMovie(0));
        // Built and changed here while the worker frees: the edges and the
        // heap blocks of the two threads must never meet.
        std::unique_ptr<CMovieModel> kept = MakeMovie(1000000);
        disposer.Dispose(MakeMovie(2000000));
        CShapePart* part = kept->GetShapes().GetHead()->GetParts().GetHead();
        for (int i = kEdges; i < 2 * kEdges; ++i)
            part->AddEdge(CShapeEdge::NewLine(0, 0, i + 1000000, -i));
        disposer.Drain();
        EXPECT_EQ(CountIntact(*kept, 1000000), 2 * kEdges + kEdges / 10);
        EXPECT_LT(IssuedEdges() - before, 2 * kEdges + kCacheSlack);
    }
    EXPECT_LT(IssuedEdges() - before, kCacheSlack);
}

TEST(MovieDisposer, EndingWithMoviesStillToFreeFreesThem)
{
    const long before = IssuedEdges();
    {
        CMovieDisposer disposer;
        // The second waits while the first is freed; the disposer ends at
        // once, with one or both not yet freed.
        disposer.Dispose(MakeMovie(0));
        disposer.Dispose(MakeMovie(0));
    }
    EXPECT_LT(IssuedEdges() - before, kCacheSlack);
}

} // namespace

// Packed shape edges: unpacked, walked, compared, cloned and saved, they are
// the edges an import made as objects, to the bit.

#include "ArchiveBytes.h"

#include "model/geometry/PackedEdges.h"
#include "model/geometry/ShapePart.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

// An edge in twips, as an SWF shape gives it.
struct TwipEdge
{
    enum Kind { Line, Curve, MoveTo } kind;
    // The control point matters for a curve alone; lines and move-tos leave it at 0. x and y are
    // the absolute end of the edge, not a delta.
    int32_t controlX, controlY, x, y;
};

struct EdgeCase
{
    const char* name;
    int32_t startX, startY;
    std::vector<TwipEdge> edges;
};

// Two tests take entry 2 by its index, so new cases belong after it. In the last case the first
// line runs in x from INT32_MAX to INT32_MIN, a step of -4294967295 that no 32-bit delta can hold.
const std::vector<EdgeCase>& Cases()
{
    static const std::vector<EdgeCase> cases = {
        {"horizontal, vertical and sloped lines", 0, 0,
         {{TwipEdge::Line, 0, 0, 200, 0}, {TwipEdge::Line, 0, 0, 200, 300}, {TwipEdge::Line, 0, 0, 17, -5}}},
        {"a line that goes nowhere", 40, 40, {{TwipEdge::Line, 0, 0, 40, 40}}},
        {"curves and move-tos", 0, 0,
         {{TwipEdge::Curve, 50, 80, 100, 0}, {TwipEdge::MoveTo, 0, 0, 30, 30},
          {TwipEdge::Curve, 30, 90, 90, 90}, {TwipEdge::Line, 0, 0, 30, 30}}},
        {"a move-to first, then a line along it", 10, 10,
         {{TwipEdge::MoveTo, 0, 0, -10, 10}, {TwipEdge::Line, 0, 0, -10, 99}}},
        {"negative coordinates and odd twips", -7, -13,
         {{TwipEdge::Line, 0, 0, -1, -13}, {TwipEdge::Curve, -3, -333, -19, -1}, {TwipEdge::Line, 0, 0, -19, -2}}},
        {"deltas of several bytes and the ends of the range", INT32_MAX, INT32_MIN,
         {{TwipEdge::Line, 0, 0, INT32_MIN, INT32_MAX},
          {TwipEdge::Curve, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
          {TwipEdge::MoveTo, 0, 0, 1 << 20, -(1 << 27)},
          {TwipEdge::Line, 0, 0, 1 << 20, 1 << 30}}},
    };
    return cases;
}

// The part as the import made it before edges were packed: edge objects
// of twips times 0.05, lines flagged by their pen.
std::unique_ptr<CShapePart> ObjectPart(const EdgeCase& c)
{
    // x and y follow the pen, because NewLine takes both ends of a line and a TwipEdge gives just
    // one. A move-to moves the pen too: in the case that starts with one, the line to (-10, 99)
    // begins at (-10, 10) and is vertical, which it would not be from (10, 10).
    auto part = std::make_unique<CShapePart>();
    double x = c.startX * 0.05, y = c.startY * 0.05;
    part->m_start = CPointD(x, y);
    for (const TwipEdge& e : c.edges) {
        // Keep the multiplication: 17 * 0.05 gives 0.8500000000000001 while 17 / 20 gives 0.85,
        // enough to fail a comparison of bits.
        const double x1 = e.x * 0.05, y1 = e.y * 0.05;
        switch (e.kind) {
        case TwipEdge::MoveTo: part->AddEdge(CShapeEdge::NewMoveTo(x1, y1)); break;
        case TwipEdge::Curve: part->AddEdge(CShapeEdge::NewCurve(e.controlX * 0.05, e.controlY * 0.05, x1, y1)); break;
        case TwipEdge::Line: part->AddEdge(CShapeEdge::NewLine(x, y, x1, y1)); break;
        }
        x = x1;
        y = y1;
    }
    return part;
}

// The writer gets whole twips and just the end of a line, as it knows the pen position from Start
// and the edges before. One writer serves many parts, so Start must open each run and Finish close
// it.
std::unique_ptr<CShapePart> PackedPart(const EdgeCase& c, CPackedEdgesWriter& writer)
{
    auto part = std::make_unique<CShapePart>();
    part->m_start = CPointD(c.startX * 0.05, c.startY * 0.05);
    writer.Start(c.startX, c.startY);
    for (const TwipEdge& e : c.edges) {
        switch (e.kind) {
        case TwipEdge::MoveTo: writer.MoveTo(e.x, e.y); break;
        case TwipEdge::Curve: writer.Curve(e.controlX, e.controlY, e.x, e.y); break;
        case TwipEdge::Line: writer.Line(e.x, e.y); break;
        }
    }
    part->SetPackedEdges(writer.Finish());
    return part;
}

// Flags, then the bits of the four doubles.
std::vector<uint64_t> EdgeBits(const CShapeEdge& e)
{
    // Each flag has its own byte, so three flags of 1 give 0x10101. Comparing bits also tells -0.0
    // from 0.0, which == calls equal.
    return {uint64_t(e.m_straight) << 16 | uint64_t(e.m_axisAligned) << 8 | e.m_vertical,
            std::bit_cast<uint64_t>(e.m_control.x), std::bit_cast<uint64_t>(e.m_control.y),
            std::bit_cast<uint64_t>(e.m_anchor.x), std::bit_cast<uint64_t>(e.m_anchor.y)};
}

// Copies the bits of an edge before asking for the next one, so the result does not depend on how
// long the cursor's pointer stays good.
std::vector<uint64_t> CursorBits(const CShapePart& part)
{
    std::vector<uint64_t> bits;
    CEdgeCursor edges(part);
    for (const CShapeEdge* e = edges.Next(); e; e = edges.Next())
        for (uint64_t b : EdgeBits(*e))
            bits.push_back(b);
    return bits;
}

// GetEdges unpacks a packed part, even through this const reference. Call it after the checks that
// need the part packed.
std::vector<uint64_t> ChainBits(const CShapePart& part)
{
    std::vector<uint64_t> bits;
    for (const CShapeEdge* e = part.GetEdges().GetHead(); e; e = e->GetNext())
        for (uint64_t b : EdgeBits(*e))
            bits.push_back(b);
    return bits;
}

} // namespace

TEST(PackedEdges, WalkedAndUnpackedTheyAreTheObjectEdgesToTheBit)
{
    CPackedEdgesWriter writer;
    for (const EdgeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto expected = ObjectPart(c);
        const auto packed = PackedPart(c, writer);
        ASSERT_TRUE(packed->HasPackedEdges());
        EXPECT_EQ(packed->GetEdgeCount(), int(c.edges.size()));
        // Walking makes no chain.
        EXPECT_EQ(CursorBits(*packed), ChainBits(*expected));
        EXPECT_TRUE(packed->HasPackedEdges());
        EXPECT_TRUE(packed->IsEqualChain(expected.get()));
        EXPECT_TRUE(expected->IsEqualChain(packed.get()));

        // The chain replaces the packed bytes.
        EXPECT_EQ(ChainBits(*packed), ChainBits(*expected));
        EXPECT_FALSE(packed->HasPackedEdges());
        EXPECT_EQ(packed->GetPackedEdges(), nullptr);
        EXPECT_EQ(packed->GetEdgeCount(), int(c.edges.size()));
        EXPECT_TRUE(packed->IsEqualChain(expected.get()));
    }
}

TEST(PackedEdges, APackedPartSavesTheBytesOfItsEdgeObjectsAndClonesShareThem)
{
    CPackedEdgesWriter writer;
    for (const EdgeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto expected = ObjectPart(c);
        const auto packed = PackedPart(c, writer);
        const Bytes bytes = StoreBytes(*expected);
        EXPECT_EQ(StoreBytes(*packed), bytes);
        EXPECT_TRUE(packed->HasPackedEdges()) << "saving makes no chain";

        // The caller owns the raw pointer Clone returns. The next check compares addresses, not
        // contents: both parts refer to one packed block.
        const std::unique_ptr<CShapePart> clone(packed->Clone());
        EXPECT_EQ(clone->GetPackedEdges(), packed->GetPackedEdges());
        EXPECT_EQ(StoreBytes(*clone), bytes);

        // An edit of the clone's chain leaves the original alone.
        clone->GetEdges().GetHead()->m_anchor.x += 1;
        EXPECT_FALSE(clone->IsEqualChain(packed.get()));
        // The comparison above read this part as its argument and still left it packed.
        EXPECT_TRUE(packed->HasPackedEdges());
        EXPECT_EQ(StoreBytes(*packed), bytes);

        // Read back, the part has its chain and the same bytes.
        CShapePart loaded;
        LoadBytes(loaded, bytes);
        EXPECT_FALSE(loaded.HasPackedEdges());
        EXPECT_EQ(StoreBytes(loaded), bytes);
        EXPECT_TRUE(loaded.IsEqualChain(packed.get()));
    }
}

TEST(PackedEdges, AddingAnEdgeUnpacksFirstAndAnEmptyPartStaysUnpacked)
{
    CPackedEdgesWriter writer;
    const EdgeCase& c = Cases()[2];
    const auto packed = PackedPart(c, writer);
    // The new edge goes behind the four unpacked ones: the head still ends at 100 twips, which is
    // 5.0, and the tail ends at 0.
    packed->AddEdge(CShapeEdge::NewLine(4.5, 4.5, 0, 0));
    EXPECT_FALSE(packed->HasPackedEdges());
    ASSERT_EQ(packed->GetEdgeCount(), int(c.edges.size()) + 1);
    EXPECT_EQ(packed->GetEdges().GetHead()->m_anchor.x, 5.0);
    EXPECT_EQ(packed->GetEdges().GetTail()->m_anchor.x, 0.0);

    // Finish straight after Start gives a run of no edges. A part given that run counts as
    // unpacked, and its cursor returns null at once.
    writer.Start(3, 4);
    CShapePart empty;
    empty.SetPackedEdges(writer.Finish());
    EXPECT_FALSE(empty.HasPackedEdges());
    EXPECT_EQ(empty.GetEdgeCount(), 0);
    EXPECT_EQ(CEdgeCursor(empty).Next(), nullptr);
}

// The export walks a movie on a worker while the user-interface thread may
// draw it, which makes the chains: both see the same edges, and the packed
// bytes a walk holds stay valid while their part unpacks.
TEST(PackedEdges, AWalkOnOneThreadAndTheUnpackingOnAnotherSeeTheSameEdges)
{
    const EdgeCase& c = Cases()[2];
    const std::vector<uint64_t> expected = ChainBits(*ObjectPart(c));
    CPackedEdgesWriter writer;
    std::vector<std::unique_ptr<CShapePart>> parts;
    // The walker goes from the front and this thread from the back, so they can meet on the same
    // part; many parts make that likelier.
    for (int i = 0; i < 2000; ++i)
        parts.push_back(PackedPart(c, writer));
    // Written by the walker and read here after the join, so it needs no lock.
    int walkedWrong = 0;
    std::thread walker([&] {
        for (const auto& part : parts)
            walkedWrong += CursorBits(*part) != expected;
    });
    int unpackedWrong = 0;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        unpackedWrong += ChainBits(**it) != expected;
    // The lambda refers to parts and walkedWrong, so the thread must end before the counter is
    // read and before either goes out of scope.
    walker.join();
    EXPECT_EQ(walkedWrong, 0);
    EXPECT_EQ(unpackedWrong, 0);
    for (const auto& part : parts)
        EXPECT_FALSE(part->HasPackedEdges());
}

#include "model/geometry/PointArray.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Points numbered from first: (first + i, -(first + i)).
void Append(CPointArray& points, int count, int first)
{
    for (int i = 0; i < count; ++i)
        points.push_back(CPointD(first + i, -(first + i)));
}

// The number of leading points that still carry their numbers.
size_t CountIntact(const CPointArray& points, int first)
{
    size_t i = 0;
    for (const CPointD& p : points) {
        if (p.x != first + int(i) || p.y != -(first + int(i)))
            break;
        ++i;
    }
    return i;
}

// Appending one point at a time across many growths, and a reserve in the
// middle, keep every point already there.
TEST(PointArray, GrowingKeepsEveryPoint)
{
    CPointArray points;
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(points.begin(), points.end());
    Append(points, 3, 0);
    points.reserve(1000);
    EXPECT_GE(points.capacity(), 1000u);
    Append(points, 5000 - 3, 3);
    ASSERT_EQ(points.size(), 5000u);
    EXPECT_EQ(CountIntact(points, 0), 5000u);
    EXPECT_EQ(points[4321].y, -4321);
    EXPECT_EQ(points.back().x, 4999);

    // A clear keeps the storage; the next points start from the front.
    const size_t room = points.capacity();
    points.clear();
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(points.capacity(), room);
    points = {CPointD(7, -7), CPointD(8, -8)};
    EXPECT_EQ(points.size(), 2u);
    EXPECT_EQ(CountIntact(points, 7), 2u);
}

// Copies own their points; a move hands the storage over and leaves the
// source empty and usable. Every array frees its own storage once (the
// sanitizer build checks).
TEST(PointArray, CopiesAreSeparateAndMovesHandOver)
{
    CPointArray original;
    Append(original, 40, 100);

    CPointArray copy(original);
    copy[0] = CPointD(-1, -1);
    Append(copy, 10, 500);
    EXPECT_EQ(CountIntact(original, 100), 40u);
    EXPECT_EQ(original.size(), 40u);
    EXPECT_EQ(copy.size(), 50u);

    CPointArray assigned;
    Append(assigned, 3, 0);
    assigned = original;
    EXPECT_EQ(assigned.size(), 40u);
    EXPECT_EQ(CountIntact(assigned, 100), 40u);
    assigned = std::as_const(assigned);
    EXPECT_EQ(CountIntact(assigned, 100), 40u);
    assigned = CPointArray();
    EXPECT_TRUE(assigned.empty());

    const CPointD* storage = original.data();
    CPointArray moved(std::move(original));
    EXPECT_EQ(moved.data(), storage);
    EXPECT_TRUE(original.empty());
    EXPECT_EQ(original.data(), nullptr);
    Append(original, 2, 9);
    EXPECT_EQ(CountIntact(original, 9), 2u);

    CPointArray target;
    Append(target, 5, 0);
    target = std::move(moved);
    EXPECT_EQ(target.data(), storage);
    EXPECT_EQ(CountIntact(target, 100), 40u);
    EXPECT_TRUE(moved.empty());
}

} // namespace

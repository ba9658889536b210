// A test program whose only case skips: under CI the shared entry point must
// fail it rather than let it pass having checked nothing.

#include <gtest/gtest.h>

TEST(AllSkipped, SkipsItsOnlyCase)
{
    GTEST_SKIP() << "nothing to check here";
}

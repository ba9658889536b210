// The random sequences the command-sequence fuzz target runs on: read as
// RunSequence reads bytes, every step names a step with a byte it tells
// apart, the steps other than rows are about half of them, and a seed gives
// one sequence.

#include "CommandTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The values the byte after each code tells apart, as RunSequence's
// comment gives them: the steps other than rows (Undo, Redo, the playhead,
// the layer, a click, the group opened, back to the scene), then the rows.
std::map<int, int> ValuesByCode()
{
    std::map<int, int> values = {{0, 0}, {1, 0}, {2, 20}, {3, LayerCount}, {4, TargetCount}, {5, 0}, {6, 0}};
    for (const Command& command : Commands())
        values[FirstRowCode + command.code] = LayerCount;
    return values;
}

// The codes of the bytes' steps, or why the bytes are not whole steps that
// each name one.
std::string ReadSteps(const std::vector<uint8_t>& bytes, const std::map<int, int>& values, std::vector<int>* codes)
{
    for (size_t at = 0; at < bytes.size();) {
        const int code = bytes[at];
        const auto found = values.find(code);
        if (found == values.end())
            return "byte " + std::to_string(at) + " is " + std::to_string(code) + ", which names no step";
        if (found->second) {
            if (at + 1 == bytes.size())
                return "the last step, " + std::to_string(code) + ", has no byte after it";
            if (bytes[at + 1] >= found->second)
                return "byte " + std::to_string(at + 1) + " is " + std::to_string(bytes[at + 1]) + ", past the " +
                       std::to_string(found->second) + " values step " + std::to_string(code) + " tells apart";
        }
        codes->push_back(code);
        at += found->second ? 2 : 1;
    }
    return {};
}

} // namespace

TEST(RandomSequence, NamesOnlyStepsWithTheirBytesAndGivesTheOtherStepsAsOftenAsTheRows)
{
    const std::map<int, int> values = ValuesByCode();
    std::set<int> unused;
    for (const auto& [code, count] : values)
        unused.insert(code);
    size_t others = 0, steps = 0;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        const size_t maxSize = seed % 257;
        const std::vector<uint8_t> bytes = RandomSequence(seed, maxSize);
        ASSERT_LE(bytes.size(), maxSize) << "seed " << seed;
        std::vector<int> codes;
        ASSERT_EQ(ReadSteps(bytes, values, &codes), "") << "seed " << seed;
        ASSERT_LE(codes.size(), size_t(MaxSequenceSteps)) << "seed " << seed;
        // Only a step of two bytes could have been left out at the end.
        if (codes.size() < size_t(MaxSequenceSteps)) {
            EXPECT_GE(bytes.size() + 1, maxSize) << "seed " << seed;
        }
        for (const int code : codes) {
            others += code < FirstRowCode;
            unused.erase(code);
        }
        steps += codes.size();
    }
    EXPECT_TRUE(unused.empty()) << unused.size() << " codes never drawn, the first " << *unused.begin();
    EXPECT_NEAR(double(others) / double(steps), 0.5, 0.03) << others << " of " << steps << " steps";
}

TEST(RandomSequence, ASeedGivesOneSequence)
{
    EXPECT_EQ(RandomSequence(7, 200), RandomSequence(7, 200));
    EXPECT_NE(RandomSequence(7, 200), RandomSequence(8, 200));
    // A shorter size ends the same steps sooner.
    const std::vector<uint8_t> longer = RandomSequence(7, 200), shorter = RandomSequence(7, 30);
    EXPECT_EQ(std::vector<uint8_t>(longer.begin(), longer.begin() + std::ptrdiff_t(shorter.size())), shorter);
    EXPECT_EQ(RandomSequence(7, 0), std::vector<uint8_t>());
}

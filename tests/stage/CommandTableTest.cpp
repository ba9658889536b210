// Every command that changes elements or frames, at a keyframe, a plain
// frame and a tweened frame of an eased tween (and the guide's path at the
// guide frame its tween walks), with the element's layer current and with
// another: the layers it does not act on, the frames before the playhead,
// the tweens and the paths they walk, the masks' clips, undo, redo and a
// save keep what they must. Then sequences of commands from fixed seeds (the
// fuzz target's corpus is replayed by its own test).

#include "CommandTable.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class CommandTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string folder = MakeTestFolder();
        std::string error;
        const std::string program = MakeEffectsProgramFolder(folder, &error);
        ASSERT_EQ(error, "");
        m_bench = std::make_unique<CommandBench>(folder, program);
        ASSERT_EQ(m_bench->BuildError(), "");
    }
    void TearDown() override
    {
        m_bench.reset();
        unsetenv("KESTRAVA_TEST_WIZARD_LOG");
        unsetenv("KESTRAVA_TEST_WIZARD");
    }

    std::unique_ptr<CommandBench> m_bench;
};

} // namespace

TEST_F(CommandTable, EveryCommandKeepsTheOtherLayersTheFramesBeforeItTheTweensAndItsUndo)
{
    for (const Command& command : Commands())
        for (const Place place : {Place::Keyframe, Place::PlainFrame, Place::TweenedFrame, Place::WalkedGuideFrame})
            for (const bool own : {true, false}) {
                if (!Offered(command, place, own))
                    continue;
                if (const std::string why = SkipReason(command, own); !why.empty()) {
                    std::printf("[ SKIPPED  ] %s: %s\n", RowKey(command, place, own).c_str(), why.c_str());
                    continue;
                }
                if (const std::string failure = RunChecked(*m_bench, command, place, own); !failure.empty())
                    ADD_FAILURE() << failure;
            }
}

// Random sequences of commands, Undo, Redo, playhead and layer changes,
// clicks and groups opened and left, from fixed seeds.
TEST_F(CommandTable, SequencesOfCommandsKeepTheTweensAndTheirUndo)
{
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        const std::vector<uint8_t> bytes = RandomSequence(seed, 48);
        EXPECT_EQ(RunSequence(*m_bench, bytes.data(), bytes.size()), "") << "seed " << seed;
    }
}

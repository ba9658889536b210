#include "library/sound/AudioPacketQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

std::unique_ptr<CAudioPacket> Packet(size_t size)
{
    auto packet = std::make_unique<CAudioPacket>();
    packet->m_bytes.assign(size, 0x5A);
    return packet;
}

TEST(AudioPacketQueue, HoldsTwoSecondsOfTheSoundAndAFloorForSlowOnes)
{
    const struct {
        uint64_t bytesPerSecond, limit;
    } cases[] = {
        {0, 64 * 1024},         // unknown rate
        {16'000, 64 * 1024},    // 128 kbit/s: two seconds are below the floor
        {40'000, 80'000},       // 320 kbit/s
        {176'400, 352'800},     // CD-quality PCM
    };
    for (const auto& c : cases)
        EXPECT_EQ(QueueLimitForRate(c.bytesPerSecond), c.limit) << c.bytesPerSecond << " bytes a second";
}

// The worker blocks on a full queue until the delivery side takes a packet
// (it sees the room that the take made), or until it is told to stop.
TEST(AudioPacketQueue, AWorkerWaitsForRoomUntilAPacketIsTakenOrItIsStopped)
{
    CAudioPacketQueue queue(100);
    queue.Push(Packet(60));
    queue.Push(Packet(60));
    std::atomic<bool> stopped{false};
    auto waiter = std::async(std::launch::async, [&] {
        const bool room = queue.WaitForRoom([&] { return stopped.load(); });
        return std::make_pair(room, queue.QueuedBytes());
    });
    std::unique_ptr<CAudioPacket> head;
    ASSERT_EQ(queue.Take(head), 2u);
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto [room, bytesSeen] = waiter.get();
    EXPECT_TRUE(room);
    EXPECT_EQ(bytesSeen, 60u);

    // A frame larger than the whole limit still gets in once the queue is at
    // its limit; after it the worker waits again, and a stop ends the wait.
    queue.Push(Packet(500));
    auto stoppedWaiter = std::async(std::launch::async, [&] { return queue.WaitForRoom([&] { return stopped.load(); }); });
    stopped = true;
    queue.Wake();
    ASSERT_EQ(stoppedWaiter.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(stoppedWaiter.get());
    EXPECT_EQ(queue.QueuedBytes(), 560u);
}

// The delivery side sleeps until an entry (the end marker counts) arrives or
// a request wakes it.
TEST(AudioPacketQueue, TheDeliverySideWaitsForAnEntryOrAWake)
{
    CAudioPacketQueue queue;
    std::atomic<bool> requested{false};
    auto waiter = std::async(std::launch::async, [&] { return queue.WaitForEntry([&] { return requested.load(); }); });
    queue.Push(nullptr);
    ASSERT_EQ(waiter.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(waiter.get());

    std::unique_ptr<CAudioPacket> head = Packet(1);
    ASSERT_EQ(queue.Take(head), 1u);
    EXPECT_EQ(head, nullptr) << "the end marker";
    auto woken = std::async(std::launch::async, [&] { return queue.WaitForEntry([&] { return requested.load(); }); });
    requested = true;
    queue.Wake();
    ASSERT_EQ(woken.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(woken.get());
}

} // namespace

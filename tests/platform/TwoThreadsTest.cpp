// Work shared with the second thread: every element once, failures carried
// back to the caller once both halves are done, and no wait on itself.

#include "platform/TwoThreads.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct Element
{
    int visits = 0;
    std::thread::id thread;
};

} // namespace

TEST(TwoThreads, EveryElementIsVisitedOnceOnOneSideOrTheOther)
{
    const struct
    {
        size_t count, minCount;
        bool shared;
    } cases[] = {{1000, 256, true}, {255, 256, false}, {0, 1, false}, {3, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<Element> elements(c.count);
        ForEachOnTwoThreads(elements, c.minCount, [](Element& e) {
            ++e.visits;
            e.thread = std::this_thread::get_id();
        });
        std::set<std::thread::id> threads;
        for (const Element& e : elements) {
            EXPECT_EQ(e.visits, 1);
            threads.insert(e.thread);
        }
        if (c.count == 0)
            continue;
        EXPECT_EQ(elements.front().thread, std::this_thread::get_id());
        const bool twoCores = std::thread::hardware_concurrency() > 1;
        EXPECT_EQ(threads.size(), c.shared && twoCores ? 2u : 1u);
    }
}

// A failure on either side reaches the caller, and only after the other
// side finished: the elements it refers to outlive every call.
TEST(TwoThreads, AFailureOnEitherSideIsThrownOnceBothAreDone)
{
    for (const size_t failing : {10u, 990u}) {
        SCOPED_TRACE(failing);
        std::vector<Element> elements(1000);
        try {
            ForEachOnTwoThreads(elements, 256, [&elements, failing](Element& e) {
                if (&e == &elements[failing])
                    throw std::runtime_error("element " + std::to_string(failing));
                ++e.visits;
            });
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "element " + std::to_string(failing));
        }
        // The side that did not fail went through all of its half.
        const size_t otherStart = failing < 500 ? 500 : 0;
        for (size_t i = otherStart; i < otherStart + 500; ++i)
            ASSERT_EQ(elements[i].visits, 1) << i;
    }
}

// A job on the second thread that shares its own work runs that at once
// rather than waiting for itself.
TEST(TwoThreads, WorkStartedFromTheSecondThreadRunsThere)
{
    std::thread::id outer, inner;
    StartOnSecondThread([&] {
        outer = std::this_thread::get_id();
        StartOnSecondThread([&] { inner = std::this_thread::get_id(); }).get();
    }).get();
    EXPECT_EQ(inner, outer);
}

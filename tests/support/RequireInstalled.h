#pragma once

// For tests that need something the set-up script installs (fonts, the SWF
// player): without it a test is skipped on a developer's machine, but fails
// under CI (CI=true), which installs everything, so that a missing package
// never lets a test pass without checking anything.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool RunningUnderCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

#define KESTRAVA_REQUIRE_INSTALLED(available, why)                           \
    do {                                                                     \
        if (!(available)) {                                                  \
            if (RunningUnderCi())                                            \
                FAIL() << (why);                                             \
            GTEST_SKIP() << (why);                                           \
        }                                                                    \
    } while (false)

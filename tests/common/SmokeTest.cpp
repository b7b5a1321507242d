/*
 * Passes unconditionally, showing that the test binary builds, links and runs.
 */
#include <gtest/gtest.h>

TEST(Smoke, BuildRuns) { SUCCEED(); }

/*
 * Pins down exact results of the runtime functions: the random sequence, its state per thread and
 * the conversion of doubles to 32-bit integers.
 */
#include "host/crt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

TEST(Crt, GeneratorMatchesTheOriginalRuntime) {
    crt::srand(1);
    const std::vector<int> expected{41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(crt::rand(), value);
}

TEST(Crt, EachThreadHasItsOwnStateStartingAtOne) {
    crt::srand(12345);
    crt::rand();
    int first = -1;
    // A new thread draws 41, the first value after srand(1), whatever this thread seeded. The join
    // makes the result ready to read.
    std::thread([&] { first = crt::rand(); }).join();
    EXPECT_EQ(first, 41);
}

TEST(Crt, DoubleToIntTruncatesAndGivesTheIndefiniteValueOutOfRange) {
    struct Case {
        double in;
        std::int32_t out;
    };
    const Case cases[] = {
        {0.0, 0},
        {1.9, 1},
        {-1.9, -1},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {-2147483648.0, INT32_MIN},
        {-2147483648.9, INT32_MIN},
        {2147483648.0, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {1e300, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::nan(""), INT32_MIN},
    };
    // The fraction is dropped before the range counts: 2147483647.9 still fits, 2147483648.0 does
    // not.
    for (const Case& c : cases) EXPECT_EQ(crt::DoubleToInt(c.in), c.out) << c.in;
}

}  // namespace

#include "platform/base/wrap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(Saturate, WideValuesStopAtTheEndsOfTheNarrowRange) {
    struct Case {
        std::int64_t value;
        std::int32_t as32;
        std::int16_t as16;
    };
    const Case cases[] = {
        {0, 0, 0},
        {-7, -7, -7},
        {INT16_MAX, INT16_MAX, INT16_MAX},
        {INT16_MAX + 1, INT16_MAX + 1, INT16_MAX},
        {INT16_MIN - 1, INT16_MIN - 1, INT16_MIN},
        {INT32_MAX, INT32_MAX, INT16_MAX},
        {std::int64_t{INT32_MAX} + 1, INT32_MAX, INT16_MAX},
        {std::int64_t{INT32_MIN} - 1, INT32_MIN, INT16_MIN},
        {INT64_MAX, INT32_MAX, INT16_MAX},
        {INT64_MIN, INT32_MIN, INT16_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturateInt32(c.value), c.as32) << c.value;
        EXPECT_EQ(SaturateInt16(c.value), c.as16) << c.value;
    }
}

}  // namespace

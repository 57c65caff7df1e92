// The number texts of the ranking and results windows, with the values a
// file or a wrapped sum can hold: negative ones and the ends of the int range.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/ranking.h"

namespace {

TEST(NumberTexts, NumbersAndTheirDigits) {
    const struct {
        std::int32_t value, width;
        bool zeroPad, plusSign;
        const char* text;
        std::int32_t digits;
    } cases[] = {
        {7, 3, false, true, "+  7", 1},
        {7, 3, true, false, "007", 1},
        {7, 3, true, true, "+007", 1},
        {0, 0, false, false, "0", 1},
        {0, 3, false, false, "  0", 1},
        {0, 3, false, true, "+  0", 1},
        {120, 5, false, false, "  120", 3},
        {12345, 2, false, false, "12345", 5},
        {9, 1, true, false, "9", 1},
        {10, 0, false, false, "10", 2},
        {999999, 8, true, false, "00999999", 6},
        {INT_MAX, 0, false, true, "+2147483647", 10},
        {5, -3, false, false, "5", 1},
        // A minus sign before the digits of |v|, whatever the padding.
        {-7, 3, false, true, "-  7", 1},
        {-7, 3, true, false, "-007", 1},
        {-10, 0, false, false, "-10", 2},
        {-45, 1, false, false, "-45", 2},
        {INT_MIN, 0, false, false, "-2147483648", 10},
        {INT_MIN, 12, true, false, "-002147483648", 10},
        {INT_MIN + 1, 0, false, true, "-2147483647", 10},
    };
    for (const auto& c : cases) {
        std::string text = "old";
        NumToStr(text, c.value, c.width, c.zeroPad, c.plusSign);
        EXPECT_EQ(text, c.text) << c.value << " width " << c.width;
        EXPECT_EQ(GetDigit(c.value), c.digits) << c.value;
    }
}

TEST(NumberTexts, Times) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "00:00.00"},        {6000, "01:00.00"},       {12345, "02:03.45"},
        {1234567, "205:45.67"}, {99, "00:00.99"},         {599999, "99:59.99"},
        {INT_MAX, "357913:56.47"},
        // No time is shorter than none.
        {-1, "00:00.00"},       {-12345, "00:00.00"},     {INT_MIN, "00:00.00"},
    };
    for (const auto& [hundredths, text] : cases) {
        std::string out;
        TimeToString(out, hundredths);
        EXPECT_EQ(out, text) << hundredths;
    }
}

TEST(NumberTexts, CountValue) {
    EXPECT_EQ(CountValue({-1, 3, -1, 0, -1}, -1), 3);
    EXPECT_EQ(CountValue({-1, 3, -1, 0, -1}, 3), 1);
    EXPECT_EQ(CountValue({-1, 3}, 7), 0);
    EXPECT_EQ(CountValue({}, 0), 0);
}

}  // namespace

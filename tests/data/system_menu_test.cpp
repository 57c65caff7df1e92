#include "data/system/system_menu.h"

#include <gtest/gtest.h>

#include "data/system/system_data.h"

namespace {

TEST(SystemMenu, GetMenuXCentresTheDefaultTexts) {
    cSystemData defaults;
    g_SystemData = defaults;
    // Texts 10 and 11 of the defaults are seven characters each.
    EXPECT_EQ(GetMenuX(320, 10, 2, 1), 256);
    EXPECT_EQ(GetMenuX(320, 10, 2, 0), 264);
}

}  // namespace

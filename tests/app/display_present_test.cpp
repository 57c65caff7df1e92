// The display set up in-process at each depth, drawn on and presented.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/window/window.h"
#include "platform/base/log.h"
#include "platform/display/color_table.h"
#include "platform/display/dd_init.h"
#include "platform/display/surface_table.h"
#include "support/run_game.h"
#include "support/files.h"

namespace {

class DisplayPresent : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(InitLog("Report_Game.txt")); }
    void TearDown() override {
        DDReleaseWindow();
        g_bDDInit = false;
    }
};

TEST_P(DisplayPresent, APresentShowsTheBackBufferInItsColours) {
    const int bits = GetParam();
    ASSERT_TRUE(DDInit(nullptr, 640, 480, bits, 1, 1, 60, false, &g_SurfaceTable, &g_SurfaceDefTable, 69));
    // The palette bitmap of the smallest game folder: colour i is
    // ((5i) & 255, (3i + 40) & 255, 255 - i), colour 16 black.
    ASSERT_EQ(std::system(("/usr/bin/python3 " QUORVEL_REFERENCE_DEFAULT "/game_folder.py . --bitmaps-only")), 0);
    ASSERT_TRUE(DDLoadPaletteFromFile(g_ColorTable, "bmp\\plt\\Palette.bmp"));
    g_SavedPalette = g_ColorTable;
    DDClear(g_sdBack, 16);
    DDFillRect(g_sdBack, 10, 20, 30, 40, 100);
    DDPresent();
    const std::vector<std::uint32_t> frame = host::PresentedFrame();
    const auto rgb = [&](int i) -> std::uint32_t {
        if (i == 16) return 0;
        std::uint32_t r = (5u * i) & 255u, g = (3u * i + 40u) & 255u, b = 255u - i;
        if (bits == 16) {  // what 5, 6, 5 bits keep of each
            r = (r >> 3) * 255 / 31;
            g = (g >> 2) * 255 / 63;
            b = (b >> 3) * 255 / 31;
        }
        return r << 16 | g << 8 | b;
    };
    EXPECT_EQ(frame[0], rgb(16));
    EXPECT_EQ(frame[20 * 640 + 10], rgb(100));
    EXPECT_EQ(frame[59 * 640 + 39], rgb(100));
    EXPECT_EQ(frame[60 * 640 + 40], rgb(16));
}

INSTANTIATE_TEST_SUITE_P(Depths, DisplayPresent, ::testing::Values(8, 16, 32));

TEST(DisplayProgram, TheHeadlessScreenshotShowsTheClearedScreen) {
    const auto run = testgame::RunGame(QUORVEL_BINARY, "game",
                                       {{"QUORVEL_FRAMES", "5"}, {"QUORVEL_SHOTS", "shots"}, {"QUORVEL_SHOT_AT", "5"}});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string bmp = testfiles::Read("game/shots/frame-000005.bmp");
    ASSERT_EQ(bmp.size(), 54u + 640 * 480 * 3);
    // The title, its picture in the clear colour, fades in from black.
    EXPECT_EQ(bmp.substr(54, 3), std::string(3, '\0'));
}

}  // namespace

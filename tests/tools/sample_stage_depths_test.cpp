// The first stage's banner frame played by the real binary at 8, 16 and 32
// bits: the same picture at every depth, as the presenter shows it. At 8
// bits only the palette's cycled entries (208 to 239) may show other
// colours; at 16 bits every colour goes through 5-6-5 pixels and the
// presenter's widening.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/option_data.h"
#include "host/video/pixel_format.h"
#include "support/files.h"
#include "support/run_game.h"
#include "support/screenshot.h"
#include "tools/sample_folder.h"

namespace {

using testshot::Screenshot;

constexpr int kBannerFrame = 50;

// The banner frame of a run at this depth: full screen at 8 and 16 bits
// (windowed the desktop's depth is taken), colour scheme 0.
Screenshot BannerAt(int bits) {
    const std::string folder = "depth" + std::to_string(bits);
    samplefolder::Copy(folder);
    testfiles::Write(folder + "/System.ini", std::string("WindowMode=") + (bits == 32 ? "1" : "0") +
                                                 "\r\nBpp=" + std::to_string(bits) +
                                                 "\r\nVSync=0\r\nShowFps=0\r\nExit\r\n");
    std::filesystem::create_directories(folder + "/user_data");
    cOptionData options;
    options.m_nColorScheme = 0;
    EXPECT_TRUE(options.Save(folder + "\\user_data\\Option.dat"));
    EXPECT_TRUE(testfiles::Exists(folder + "/user_data/Option.dat"));
    const testgame::Run run = testgame::RunGame(QUORVEL_BINARY, folder,
                                                {{"QUORVEL_SHOTS", "shots"},
                                                 {"QUORVEL_SHOT_AT", std::to_string(kBannerFrame)},
                                                 {"QUORVEL_FRAMES", std::to_string(kBannerFrame + 1)}},
                                                {"data/lvl7/Stage01-1.lvl7"});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(testfiles::Read(folder + "/Report_Game.txt").find("Option.dat:"), std::string::npos);
    char name[32];
    std::snprintf(name, sizeof name, "/shots/frame-%06d.bmp", kBannerFrame);
    return Screenshot(folder + name);
}

// Entries 208 to 239 of the game's palette file, as 0x00RRGGBB.
std::set<std::uint32_t> CycledColours() {
    const std::string bmp = testfiles::Read(samplefolder::Built() / "bmp" / "plt" / "Palette.bmp");
    std::set<std::uint32_t> colours;
    if (bmp.size() < 54 + 1024) return colours;
    const std::size_t table = 14 + static_cast<std::uint8_t>(bmp[14]);  // after the info header
    for (std::size_t i = 208; i < 240; ++i) {
        const std::size_t at = table + 4 * i;
        colours.insert(static_cast<std::uint8_t>(bmp[at]) | static_cast<std::uint8_t>(bmp[at + 1]) << 8 |
                       static_cast<std::uint8_t>(bmp[at + 2]) << 16);
    }
    return colours;
}

TEST(SampleStageDepths, TheBannerFrameIsTheSameAtEveryDepth) {
    std::map<int, Screenshot> shots;
    for (const int bits : {8, 16, 32}) shots.emplace(bits, BannerAt(bits));
    for (const auto& [bits, shot] : shots) ASSERT_TRUE(shot.Valid()) << bits;
    const Screenshot &eight = shots.at(8), &sixteen = shots.at(16), &full = shots.at(32);
    const std::set<std::uint32_t> cycled = CycledColours();
    ASSERT_EQ(cycled.empty(), false);
    int differ8 = 0, differ16 = 0;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::uint32_t rgb = full.At(x, y);
            colours.insert(rgb);
            differ8 += eight.At(x, y) != rgb && !cycled.count(rgb);
            differ16 += sixteen.At(x, y) != host::RgbFromPixel(16, host::PixelFromRgb(16, rgb));
        }
    EXPECT_EQ(differ8, 0);
    EXPECT_EQ(differ16, 0);
    EXPECT_GT(colours.size(), 40u) << "a frame with the stage in it";
}

}  // namespace

// The menu scenes in the real binary, headless over the sample game, driven
// by key scripts: a new story to its first stage, the options, a save and a
// continue, the challenge, a free play and quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/video/bitmap.h"
#include "support/files.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;

// The menus' keys: Z decides, X cancels.
struct Tap {
    int frame;
    const char* key;
};

class MenuProgram : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(QUORVEL_SAMPLE_DIR, "game", fs::copy_options::recursive);
        fs::remove_all("game/data");
        fs::remove_all("game/user_data");
    }

    // Runs the game for frames frames; each tap holds its key for one frame.
    testgame::Run Play(const std::vector<Tap>& taps, int frames, std::map<std::string, std::string> env = {}) {
        std::string script;
        for (const Tap& tap : taps)
            script += std::to_string(tap.frame) + " " + tap.key + "\n" + std::to_string(tap.frame + 1) + "\n";
        testfiles::Write("game/keys.txt", script);
        fs::remove("game/trace.txt");
        env["QUORVEL_CLOCK"] = "virtual";
        env["QUORVEL_FRAMES"] = std::to_string(frames);
        env["QUORVEL_KEYS"] = "keys.txt";
        env["QUORVEL_TRACE"] = "trace.txt";
        testgame::Run run = testgame::RunGame(QUORVEL_BINARY, "game", env);
        EXPECT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        return run;
    }
    static std::string Trace() { return testfiles::Read("game/trace.txt"); }
    // The frame number of the first trace line that ends with text, or -1.
    static int FrameOf(const std::string& text) {
        const std::string trace = Trace();
        const std::size_t at = trace.find(" " + text + "\n");
        if (at == std::string::npos) return -1;
        const std::size_t start = trace.rfind('\n', at);
        return std::stoi(trace.substr(start == std::string::npos ? 0 : start + 1));
    }
    // A pixel of a screenshot as 0xRRGGBB.
    static std::uint32_t ShotPixel(const std::string& shot, int x, int y) {
        const std::size_t at = 54 + static_cast<std::size_t>(479 - y) * 1920 + static_cast<std::size_t>(x) * 3;
        if (shot.size() < at + 3) return 0xFFFFFFFF;
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(shot[i])); };
        return byte(at + 2) << 16 | byte(at + 1) << 8 | byte(at);
    }
    // Whether the w by h picture at (sx, sy) of a bitmap shows at (x, y) of
    // the shot, its transparent pixels aside.
    static bool ShowsPicture(const std::string& shot, int x, int y, const host::Bitmap& bitmap, int sx, int sy, int w,
                             int h) {
        const std::uint32_t key = bitmap.ColourAt(0, 0);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const std::uint32_t colour = bitmap.ColourAt(sx + i, sy + j);
                if (colour != key && ShotPixel(shot, x + i, y + j) != colour) return false;
            }
        return true;
    }
};

TEST_F(MenuProgram, ANewStoryWalksToTheMeadowAndEntersIt) {
    // The title has faded in by frame 15; the map by about frame 45.
    Play({{20, "Z"}, {60, "RIGHT"}, {70, "RIGHT"}, {80, "RIGHT"}, {90, "UP"}, {110, "UP"}, {120, "Z"}}, 150,
         {{"QUORVEL_SHOTS", "shots"}, {"QUORVEL_SHOT_AT", "55,95,115"}});
    const std::string trace = Trace();
    EXPECT_EQ(FrameOf("title 0"), 20) << trace;
    EXPECT_GT(FrameOf("mode 0 -> 1"), 20);
    for (const char* line : {"map 3 11", "map 4 11", "map 5 11", "map 6 11", "map 6 10"})
        EXPECT_GT(FrameOf(line), 0) << line << "\n" << trace;
    EXPECT_EQ(FrameOf("enter data\\lvl7\\Stage01-1.lvl7_000"), 120);
    EXPECT_GT(FrameOf("mode 1 -> 4"), 120);

    const auto accessory = host::LoadBitmapFile("game\\bmp\\Accessory.bmp");
    const auto window = host::LoadBitmapFile("game\\bmp\\Window.bmp");
    ASSERT_TRUE(accessory && window);
    // The marker at (288, 224), walking down, then up on the stage.
    const std::string map = testfiles::Read("game/shots/frame-000055.bmp");
    EXPECT_TRUE(ShowsPicture(map, 288, 224, *accessory, 0, 64, 32, 32) ||
                ShowsPicture(map, 288, 224, *accessory, 32, 64, 32, 32));
    // The lives: 2, in a window one digit wide at x 589 with the life icon.
    EXPECT_TRUE(ShowsPicture(map, 589, 19, *accessory, 0, 48, 16, 16));
    const std::uint32_t frameColour = ShotPixel(map, 588, 27);
    EXPECT_EQ(ShotPixel(map, 589 + 32, 27), frameColour);
    EXPECT_EQ(ShotPixel(map, 600, 20), window->ColourAt(11, 3)) << "the window's body";
    // The question under the marker at y 260, its box framed like the lives'.
    const std::string question = testfiles::Read("game/shots/frame-000095.bmp");
    EXPECT_TRUE(ShowsPicture(question, 288, 224, *accessory, 64, 64, 32, 32) ||
                ShowsPicture(question, 288, 224, *accessory, 96, 64, 32, 32));
    EXPECT_EQ(ShotPixel(question, 239, 270), frameColour);
    EXPECT_NE(ShotPixel(map, 239, 270), frameColour);
    // The cursor on "no", then on "yes".
    EXPECT_TRUE(ShowsPicture(question, 240, 276, *accessory, 64, 0, 16, 16));
    EXPECT_TRUE(ShowsPicture(testfiles::Read("game/shots/frame-000115.bmp"), 240, 260, *accessory, 64, 0, 16, 16));
}

TEST_F(MenuProgram, TheOptionsKeepTheVolumeInOptionDat) {
    std::vector<Tap> taps;
    int frame = 20;
    for (int i = 0; i < 5; ++i, frame += 2) taps.push_back({frame, "DOWN"});
    taps.push_back({frame, "Z"});                               // options
    taps.insert(taps.end(), {{60, "DOWN"}, {62, "DOWN"}, {64, "Z"}, {66, "UP"}, {68, "Z"}, {70, "X"}});
    Play(taps, 110, {{"QUORVEL_SHOTS", "shots"}, {"QUORVEL_SHOT_AT", "105"}});
    EXPECT_GT(FrameOf("title 5"), 0) << Trace();
    EXPECT_EQ(FrameOf("option 2 8"), 66) << Trace();
    const int saved = FrameOf("option saved ok");
    EXPECT_GT(saved, 70);
    EXPECT_GT(FrameOf("mode 5 -> 0"), saved);
    const std::string options = testfiles::Read("game/user_data/Option.dat");
    ASSERT_EQ(options.size(), 36u);
    EXPECT_EQ(options[16], 8) << "the volume, the third of the four numbers";
    // Back at the title the cursor stands on the options row.
    const auto accessory = host::LoadBitmapFile("game\\bmp\\Accessory.bmp");
    ASSERT_TRUE(accessory);
    EXPECT_TRUE(ShowsPicture(testfiles::Read("game/shots/frame-000105.bmp"), 160, 240 + 32 * 5, *accessory, 0, 0, 32, 32));
}

TEST_F(MenuProgram, ASavedPlayContinuesOnItsCellInTheNextRun) {
    // New game, two steps right, the menu, save into slot 1.
    Play({{20, "Z"}, {60, "RIGHT"}, {70, "RIGHT"}, {80, "X"}, {110, "Z"}, {115, "Z"}, {120, "UP"}, {125, "Z"}}, 140);
    EXPECT_GT(FrameOf("map 5 11"), 0);
    EXPECT_EQ(FrameOf("save 1 ok"), 125) << Trace();
    ASSERT_TRUE(testfiles::Exists("game/user_data/story/Story01.dat"));
    // Continue, slot 1: the map opens on the saved cell.
    Play({{20, "DOWN"}, {22, "Z"}, {30, "Z"}}, 80);
    EXPECT_GT(FrameOf("title 1"), 0);
    EXPECT_GT(FrameOf("mode 0 -> 1"), 30);
    EXPECT_GT(FrameOf("map 5 11"), 30) << Trace();
    EXPECT_EQ(FrameOf("map 3 11"), -1);
}

TEST_F(MenuProgram, TheChallengeStartsItsFirstStage) {
    Play({{20, "DOWN"}, {22, "DOWN"}, {24, "Z"}, {60, "Z"}}, 90);
    EXPECT_GT(FrameOf("title 2"), 0);
    EXPECT_GT(FrameOf("mode 0 -> 3"), 0);
    EXPECT_EQ(FrameOf("enter data\\lvl7\\c01-1.lvl7_000"), 60) << Trace();
    EXPECT_GT(FrameOf("mode 3 -> 4"), 60);
}

TEST_F(MenuProgram, AFreePlayStartsTheFileTheDialogNames) {
    testfiles::Write("game/answers.txt", "data/lvl7/Stage02-1.lvl7_000\n");
    Play({{20, "DOWN"}, {22, "DOWN"}, {24, "DOWN"}, {26, "Z"}}, 60, {{"QUORVEL_DIALOG", "answers.txt"}});
    EXPECT_GT(FrameOf("title 3"), 0);
    EXPECT_EQ(FrameOf("enter .\\data\\lvl7\\Stage02-1.lvl7_000"), 26) << Trace();
    EXPECT_GT(FrameOf("mode 0 -> 4"), 26);
}

TEST_F(MenuProgram, QuitEndsTheGame) {
    std::vector<Tap> taps;
    for (int i = 0; i < 6; ++i) taps.push_back({20 + 2 * i, "DOWN"});
    taps.push_back({40, "Z"});
    Play(taps, 500);
    EXPECT_EQ(FrameOf("title 6"), 40);
    EXPECT_GE(FrameOf("WM_CLOSE"), 40);
    EXPECT_EQ(Trace().find(" close\n"), std::string::npos) << "closed by the menu, before the frames ran out";
}

}  // namespace

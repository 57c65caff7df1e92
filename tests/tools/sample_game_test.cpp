// The generator as the build runs it, and the game on what it writes: the
// same bytes on every run, the player's data kept and a stale project
// removed, and the real binary starting headless in a copy of the folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/files.h"
#include "support/run_game.h"
#include "tools/sample_folder.h"

namespace {

namespace fs = std::filesystem;

using testfiles::U8;

int Generate(const std::string& folder) {
    const std::string command = std::string("'") + QUORVEL_SAMPLE_TOOL + "' '" + QUORVEL_SAMPLE_SOURCES + "' '" +
                                folder + "' > /dev/null";
    return std::system(command.c_str());
}

// What the generator writes, without what the game or the build add.
std::vector<std::string> GeneratedFiles(const fs::path& folder) {
    std::vector<std::string> files;
    for (const char* part : {"default", "bmp", "bgm", "wave"})
        for (const std::string& file : samplefolder::Files(folder / part)) files.push_back(std::string(part) + "/" + file);
    files.push_back("System.ini");
    return files;
}

TEST(SampleGenerator, WritesTheSameBytesOnEveryRun) {
    ASSERT_EQ(Generate("a"), 0);
    ASSERT_EQ(Generate("b"), 0);
    const std::vector<std::string> files = GeneratedFiles("a");
    ASSERT_EQ(files, GeneratedFiles("b"));
    ASSERT_EQ(files, GeneratedFiles(samplefolder::Built()));
    EXPECT_GT(files.size(), 80u);
    for (const std::string& file : files) {
        const std::string bytes = testfiles::Read(fs::path("a") / file);
        EXPECT_EQ(bytes, testfiles::Read(fs::path("b") / file)) << file;
        EXPECT_EQ(bytes, testfiles::Read(samplefolder::Built() / file)) << file;
    }
    // The settings end with the line that closes them, and its line feed.
    const std::string ini = testfiles::Read("a/System.ini");
    EXPECT_EQ(ini.substr(ini.size() - 6), "Exit\r\n");
}

TEST(SampleGenerator, KeepsThePlayersDataAndRemovesAStaleProject) {
    testfiles::Write("c/user_data/Option.dat", "mine");
    testfiles::Write("c/data/System.dat", "an older project");
    testfiles::Write("c/notes.txt", "not the generator's");
    ASSERT_EQ(Generate("c"), 0);
    EXPECT_EQ(testfiles::Read("c/user_data/Option.dat"), "mine");
    EXPECT_EQ(testfiles::Read("c/notes.txt"), "not the generator's");
    EXPECT_FALSE(testfiles::Exists("c/data"));
    EXPECT_TRUE(testfiles::Exists("c/default/System.dat"));
}

TEST(SampleGame, StartsHeadlessAndMakesItsProjectFromTheDefault) {
    samplefolder::Copy("game");
    fs::remove_all("game/data");
    fs::remove_all("game/user_data");
    const testgame::Run run =
        testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "120"}, {"QUORVEL_TRACE", "trace.txt"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    // The start-up went through and the frames ran to the close.
    const std::string trace = testfiles::Read("game/trace.txt");
    EXPECT_NE(trace.find("120 close\n"), std::string::npos) << trace;
    // The log is UTF-8; the only message box is the question of the first
    // start, answered yes.
    const std::string report = testfiles::Read("game/Report_Game.txt");
    EXPECT_EQ(report.rfind("App : ver 217\n", 0), 0u) << report;
    for (const std::string& refusal : {std::string("err V["), std::string("err L["), U8(u8"失敗"), U8(u8"エラー"),
                                       std::string("refused"), std::string("cannot")})
        EXPECT_EQ(report.find(refusal), std::string::npos) << refusal << "\n" << report;
    // The first start copied the project from its default twin.
    for (const char* file : {"System.dat", "WorldMap.dat", "database/Bgm.dat"})
        EXPECT_EQ(testfiles::Read(fs::path("game/data") / file), testfiles::Read(fs::path("game/default") / file)) << file;
}

}  // namespace

// Whole-program runs of the real binary, headless on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/files.h"
#include "support/run_game.h"

namespace {

using testgame::RunGame;

using testfiles::U8;

TEST(Program, StartsAndClosesAfterTheGivenFrames) {
    // The second argument is the folder the game runs in, and the pairs are its environment.
    // Relative names such as trace.txt land in that folder, hence the "game/" when they are read
    // back.
    const auto run = RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "30"}, {"QUORVEL_TRACE", "trace.txt"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.stderrText;
    const std::string report = testfiles::Read("game/Report_Game.txt");
    // rfind with position 0 matches only at the very start, so these must be the first two lines
    // of the log.
    EXPECT_EQ(report.rfind("App : ver 217\nOS : ", 0), 0u) << report;
    const std::string trace = testfiles::Read("game/trace.txt");
    // A trace line starts with its frame number: the mode is set in frame 1, and the last frame is
    // the one given in QUORVEL_FRAMES.
    EXPECT_NE(trace.find("1 mode 0 -> 0\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("30 close\n"), std::string::npos) << trace;
}

TEST(Program, TheCloseSeamClosesAtItsTraceEvent) {
    // Posted during start-up, the close waits for the pump.
    const auto run = RunGame(QUORVEL_BINARY, "game",
                             {{"QUORVEL_CLOSE_ON", "InitGame"}, {"QUORVEL_TRACE", "trace.txt"}, {"QUORVEL_FRAMES", "50"}});
    EXPECT_EQ(run.exitCode, 0);
    const std::string trace = testfiles::Read("game/trace.txt");
    // Both events carry frame 0: the close is requested before the first frame has run.
    EXPECT_EQ(trace.rfind("0 InitGame \n0 close\n", 0), 0u) << trace;
    EXPECT_NE(trace.find(" WM_CLOSE\n"), std::string::npos) << trace;
    // The limit of 50 frames only ends a run in which the close was lost. Such a run would exit
    // with 0 as well, and this line tells the two apart.
    EXPECT_EQ(trace.find("50 close"), std::string::npos) << trace;
}

// Without the dummy audio driver on a machine without a sound card, SDL's own
// probing would write errors to standard error: the game does not let it.
TEST(Program, NoSoundCardKeepsStandardErrorQuiet) {
    // With the error code, a missing /dev/snd gives an empty loop instead of an exception, and the
    // test goes on, as it should on a machine without any sound.
    std::error_code ec;
    // The folder can exist without a card, holding only timer or sequencer devices; a pcm device
    // is what can play.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().starts_with("pcm")) GTEST_SKIP() << "this machine has a sound card";
    ASSERT_EQ(RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "1"}}).exitCode, 0);  // makes data\ quietly
    // The lines counted below must come from the second run alone.
    std::filesystem::remove("game/Report_Game.txt");
    // The video driver is a dummy, so no display is needed, but the audio driver is left open:
    // only then does the game meet the missing card.
    const auto run = RunGame(QUORVEL_BINARY, "game",
                             {{"QUORVEL_HEADLESS", "0"}, {"SDL_VIDEODRIVER", "dummy"}, {"QUORVEL_FRAMES", "5"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.stderrText, "");
    const std::string report = testfiles::Read("game/Report_Game.txt");
    int audioLines = 0;
    // The newline in the search counts only lines that begin with "Audio: ". Starting again at + 1
    // steps past the match just found.
    for (std::size_t at = report.find("\nAudio: "); at != std::string::npos; at = report.find("\nAudio: ", at + 1))
        ++audioLines;
    EXPECT_EQ(audioLines, 1) << report;
    EXPECT_NE(report.find("Audio: no sound card or sound server"), std::string::npos) << report;
}

// Counted in frames, the UI thread's answer is only meaningful on a paced
// clock: the virtual one runs frames as fast as the game thread can, however
// late a busy machine schedules the UI thread.
TEST(Program, EscapeInAKeyScriptCloses) {
    // A line is a frame number and the keys for it; # starts a comment. Escape shares its frame
    // with another key to show that it is found among several.
    testfiles::Write("game/keys.txt", "# frame keys\n10 LEFT\n20 ESCAPE LEFT\n");
    const auto run = RunGame(QUORVEL_BINARY, "game",
                             {{"QUORVEL_KEYS", "keys.txt"}, {"QUORVEL_TRACE", "trace.txt"}, {"QUORVEL_FRAMES", "500"},
                              {"QUORVEL_CLOCK", "real"}});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0);
    const std::string trace = testfiles::Read("game/trace.txt");
    const auto at = trace.find(" WM_CLOSE");
    ASSERT_NE(at, std::string::npos) << trace;
    // Goes back from the message to the start of its line, where the frame number stands; stoi
    // stops at the blank. For "21 WM_CLOSE" this gives 21.
    const int frame = std::stoi(trace.substr(trace.rfind('\n', at) + 1));
    EXPECT_GE(frame, 20);
    // The UI thread answers a little after the key, so up to three frames of delay are allowed.
    EXPECT_LE(frame, 23);
}

TEST(Program, ASecondInstanceIsRefusedWhileTheFirstRunsOn) {
    std::filesystem::create_directories("runtime");
    // Made absolute because the two games run in different folders: a relative path would give
    // each its own runtime folder, and they would never meet.
    const std::string runtime = std::filesystem::absolute("runtime").string();
    // Written by the thread and read here while it runs, so it has to be atomic. The result in
    // first is a plain object and may be read only after the join.
    std::atomic<bool> firstDone{false};
    testgame::Run first;
    // The first runs on the real clock for two seconds.
    std::thread firstRun([&] {
        first = RunGame(QUORVEL_BINARY, "one",
                        {{"XDG_RUNTIME_DIR", runtime}, {"QUORVEL_CLOCK", "real"}, {"QUORVEL_FRAMES", "125"}});
        firstDone = true;
    });
    // Wait until the first holds the lock (its report log exists).
    for (int i = 0; i < 5000 && !testfiles::Exists("one/Report_Game.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Some margin after the log appears; still short against the two seconds that the first game
    // runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto second = RunGame(QUORVEL_BINARY, "two", {{"XDG_RUNTIME_DIR", runtime}, {"QUORVEL_FRAMES", "5"}});
    // An EXPECT and not an ASSERT: returning here would destroy a thread not yet joined, which
    // ends the whole test program.
    EXPECT_FALSE(firstDone.load()) << "the first must still run";
    firstRun.join();
    // Being refused is no error for the caller; only the message on standard error shows it.
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_NE(second.stderrText.find(U8(u8"[二重起動] 既に起動しています")), std::string::npos) << second.stderrText;
    EXPECT_EQ(first.exitCode, 0);
}

TEST(Program, ScreenshotSeamWritesTheListedFrames) {
    const auto run = RunGame(QUORVEL_BINARY, "game",
                             {{"QUORVEL_FRAMES", "12"}, {"QUORVEL_SHOTS", "shots"}, {"QUORVEL_SHOT_AT", "3,10"}});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* name : {"game/shots/frame-000003.bmp", "game/shots/frame-000010.bmp"}) {
        const std::string bmp = testfiles::Read(name);
        // 54 bytes of headers, then 640 * 480 pixels of three bytes: 921654 in all. A row has 1920
        // bytes, a multiple of four, so it needs no padding.
        ASSERT_EQ(bmp.size(), 54u + 640 * 480 * 3) << name;
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        // Byte 28 of a bitmap file is the low byte of its bits per pixel.
        EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    }
    EXPECT_FALSE(testfiles::Exists("game/shots/frame-000004.bmp"));
}

// The editor's side of the link: a datagram socket in the runtime folder.
class FakeEditor {
public:
    // Build it before the game starts. Notices sent while the game runs then wait in the socket
    // until Notices is called.
    explicit FakeEditor(const std::string& runtime) {
        m_fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = runtime + "/Quorvel-editor.sock";
        // The address was zeroed, so leaving the last byte alone keeps the path terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~FakeEditor() { close(m_fd); }
    // The dwData of every notice received so far.
    std::vector<std::uint32_t> Notices() {
        std::vector<std::uint32_t> kinds;
        unsigned char buffer[64];
        for (;;) {
            // Does not wait: with nothing left, recv returns -1 and the loop ends. A datagram of
            // any size but 16 ends it too and would show as a missing notice.
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n != 16) break;
            // Puts bytes 4 to 7 together with the lowest first, so 1, 0, 0, 0 reads as 1. The top
            // byte is made unsigned before the shift, which could otherwise reach the sign bit.
            kinds.push_back(buffer[4] | buffer[5] << 8 | buffer[6] << 16 | static_cast<std::uint32_t>(buffer[7]) << 24);
            EXPECT_EQ(buffer[8], 4) << "cbData";
            EXPECT_EQ(buffer[12], 1) << "the value";
        }
        return kinds;
    }

private:
    int m_fd = -1;
};

TEST(Program, TheEditorLinkSendsItsTwoNoticesOnlyWithShowValueFive) {
    for (const char* show : {"5", "1"}) {
        // A folder for each value: closing a Unix socket leaves its file behind, and binding to
        // the same path again would fail.
        const std::string runtime = std::filesystem::absolute(std::string("runtime") + show).string();
        std::filesystem::create_directories(runtime);
        FakeEditor editor(runtime);
        const auto run = RunGame(QUORVEL_BINARY, std::string("game") + show,
                                 {{"XDG_RUNTIME_DIR", runtime}, {"QUORVEL_SHOWCMD", show}, {"QUORVEL_FRAMES", "5"}});
        EXPECT_EQ(run.exitCode, 0);
        if (std::string(show) == "5")
            EXPECT_EQ(editor.Notices(), (std::vector<std::uint32_t>{1, 0}));
        else
            EXPECT_TRUE(editor.Notices().empty());
    }
}

TEST(Program, TheCommandLineReachesInitGameInTheInternalForm) {
    const auto run = RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "3"}, {"QUORVEL_TRACE", "trace.txt"}},
                             {U8(u8"data/lvl7/ステージ1.lvl7"), "two"});
    EXPECT_EQ(run.exitCode, 0);
    const std::string trace = testfiles::Read("game/trace.txt");
    // The slashes have become backslashes, and the arguments are joined by a blank. The Japanese
    // name has to come through the change of encoding unharmed.
    EXPECT_NE(trace.find(U8(u8"0 InitGame data\\lvl7\\ステージ1.lvl7 two\n")), std::string::npos) << trace;
}

}  // namespace

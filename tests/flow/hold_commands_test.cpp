// The holding commands on the play fixture with the display at 32 bits, the
// frames paced on the virtual clock by a key script: how many frames each
// hold draws, its sounds, and that it takes away exactly what it showed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <functional>
#include <thread>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/main_window.h"
#include "flow/command_table.h"
#include "flow/commands.h"
#include "flow/effects_fixture.h"
#include "host/clock.h"
#include "host/window/frame_seams.h"
#include "host/window/input.h"
#include "platform/base/timer.h"
#include "platform/display/font.h"
#include "play/player.h"
#include "play/removal.h"
#include "support/command_override.h"
#include "support/files.h"
#include "support/flow_builder.h"
#include "support/paced_holds.h"
#include "support/trace_capture.h"

namespace {

using testflow::Command;
using testflow::With;

// A 4 x 2 picture, 24 bits, of colours none of which is black: each byte of
// its pixels is 0x40 + its offset in the file modulo 7.
bool WriteSmallBmp(const char* path) {
    constexpr int kWidth = 4, kHeight = 2;
    std::uint32_t pixels[kWidth * kHeight];
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int at = 54 + (kHeight - 1 - y) * kWidth * 3 + x * 3;  // rows bottom-up
            const auto byte = [at](int i) { return static_cast<std::uint32_t>(0x40 + (at + i) % 7); };
            pixels[y * kWidth + x] = byte(0) | byte(1) << 8 | byte(2) << 16;
        }
    return host::WriteBmp24(path, pixels, kWidth, kHeight, kWidth);
}

class Holds : public ::testing::Test, protected testplay::PacedHolds {
protected:
    void SetUp() override {
        display_test::SetUpDisplay(32);
        ASSERT_TRUE(CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount));
        cEffectData sparkle;
        sparkle.m_Frames = {cEffectFrameData(0, 1), cEffectFrameData(1, 2)};  // 6 + 12 frames
        flowtest::SetEffects({}, {}, {sparkle});
        g_EffectSurfaces = {display_test::Entry(64, 32, true), display_test::Entry(64, 32, true)};
        g_Database.m_Pictures.resize(3);
        g_Database.m_Pictures[1].m_strFile = "pic.bmp";
        g_Database.m_Pictures[2].m_strFile = "missing.bmp";
        ASSERT_TRUE(WriteSmallBmp("pic.bmp"));
        play.emplace(testplay::OpenStage(30, 15, 5, 5, 14));
        chara = &play->AddChara(testplay::CharaDef(), 8, 5);
        display_test::Lines().clear();
        host::SetLogSink(&display_test::CaptureLine);
    }
    void TearDown() override {
        play.reset();
        flowtest::ClearOverlaySurfaces();
        for (cFont& font : g_FontTable) font = cFont{};
        g_Database.SetDefault();
        host::SetLogSink(nullptr);
        display_test::TearDownDisplay();
        StopTrace();
    }
    static void Keys(const std::string& script) {
        PacedHolds::Keys(script);
        host::ReleaseAllKeys();
    }
    // The trace on from here until StopTrace or the test's end.
    void Trace() { traced.emplace(); }
    void StopTrace() { traced.reset(); }
    // メッセージ: centred, duration, time in tenths, hold.
    static cEdCommand Message(std::int32_t duration, std::int32_t tenths, std::int32_t hold) {
        cEdCommand message = With(19, {0, 0, 0, 0, 0, 0, duration, tenths, hold, 0});
        message.m_strText = "Hello";
        return message;
    }
    void Exec(const cEdCommand& stored, cFlow* flow = nullptr) { testflow::Exec(Scene(), *chara, stored, flow); }
    cPlayScene& Scene() { return play->Scene(); }
    testplay::MainWindowRecorder& Window() { return play->Window(); }

    std::optional<testplay::PlayFixture> play;
    std::optional<testfiles::Traced> traced;
    cChara* chara = nullptr;
};

// 10 tenths: 60 frames drawn, the end on the 61st tick; its timer goes.
TEST_F(Holds, AGameWaitDrawsItsLength) {
    Trace();
    Exec(With(18, {10}));
    EXPECT_EQ(Scene().HoldFrames(), 60);
    EXPECT_TRUE(Scene().m_Popups.empty());
    StopTrace();
    const std::string trace = testfiles::Read("trace.txt");
    EXPECT_NE(trace.find("hold 0\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("hold end 60\n"), std::string::npos) << trace;
}

// A first key-wait message waits 10 frames before it reads the key (a press
// at frame 5 does not end it, the one at 20 does), with sound 11 when it
// opens and sound 1 at the key; a continuation reads the key at once and
// opens without sound.
TEST_F(Holds, KeyWaitMessagesFirstAndChained) {
    struct Case {
        bool chained;
        std::int32_t frames, openSounds;
    };
    for (const Case& c : {Case{false, 19, 1}, Case{true, 4, 0}}) {
        SCOPED_TRACE(c.chained);
        Keys("5 Z\n6\n20 Z\n21\n");
        Window().Clear();
        cFlow mark;
        mark.m_bMessageMark = c.chained ? 1 : 0;
        Exec(Message(0, 0, 1), &mark);
        EXPECT_EQ(Scene().HoldFrames(), c.frames);
        EXPECT_EQ(Window().Count(WM_PLAY_SOUND, 11), c.openSounds);
        EXPECT_EQ(Window().Count(WM_PLAY_SOUND, 1), 1);
        EXPECT_TRUE(Scene().m_Popups.empty());
        EXPECT_TRUE(g_PopupSurfaces.empty()) << "its text surface went with it";
        EXPECT_TRUE(g_PopupSurfaceDefs.empty());
    }
}

// Two key-wait messages in one item: the second continues the first.
TEST_F(Holds, AnItemsSecondMessageIsAContinuation) {
    cEdCommand first = testflow::ItemCommand(4);
    first.m_Params = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    first.m_strText = "one";
    cEdCommand second = first;
    second.m_strText = "two";
    Keys("15 Z\n16\n17 Z\n");
    Window().Clear();
    EXPECT_EQ(play->Hero().RunItemCommands({first, second}), 0);
    EXPECT_EQ(Window().Count(WM_PLAY_SOUND, 11), 1);
    EXPECT_EQ(Window().Count(WM_PLAY_SOUND, 1), 2);
    EXPECT_EQ(Scene().HoldFrames(), 1) << "the second read the key at once";
    EXPECT_TRUE(Scene().m_Popups.empty());
}

// A timed message of 1 tenth holds 6 frames; one shown until the stage
// ends does not hold, and stays.
TEST_F(Holds, TimedAndUntilTheStageEnds) {
    Exec(Message(2, 1, 1));
    EXPECT_EQ(Scene().HoldFrames(), 6);
    EXPECT_TRUE(Scene().m_Popups.empty());
    Trace();
    Exec(Message(1, 1, 1));
    Exec(Message(7, 1, 1));
    StopTrace();
    EXPECT_EQ(testfiles::Read("trace.txt"), "") << "no hold";
    EXPECT_EQ(Scene().m_Popups.size(), 2u);
    // Without hold a message stays until its drawing ends it.
    Exec(Message(2, 1, 0));
    EXPECT_EQ(Scene().m_Popups.size(), 3u);
}

// A held effect ends on its last drawn frame and the drawing takes it away;
// the effect beside it stays, and so does what it drew.
TEST_F(Holds, AHeldEffectTakesOnlyItself) {
    Exec(With(28, {1, 0, 0, 0, 0, 0, 100, 0}));
    Exec(With(28, {1, 1, 0, 0, 0, 0, 50, 1}));
    EXPECT_EQ(Scene().HoldFrames(), 18);
    ASSERT_EQ(Scene().m_Effects.size(), 1u);
    EXPECT_EQ(Scene().m_Effects.front().m_bHold, 0);
    EXPECT_EQ(Scene().m_Effects.front().m_nWidth, 32);
    // Number 0 empties the list.
    Exec(With(28, {0, 0, 0, 0, 0, 0, 100, 0}));
    EXPECT_TRUE(Scene().m_Effects.empty());
}

// Sizes in percent of the effect's and the picture's own, rounded half away
// from zero; a size of 0 or less is kept (and draws nothing).
TEST_F(Holds, EffectAndPictureSizesInPercent) {
    for (const auto& [percent, size] : {std::pair{50, 16}, {3, 1}, {1, 0}, {-10, -3}, {250, 80}}) {
        Exec(With(28, {1, 0, 0, 0, 0, 0, percent, 0}));
        EXPECT_EQ(Scene().m_Effects.back().m_nWidth, size) << percent;
    }
    Exec(With(31, {1, 0, 0, 0, 0, 0, 0, 150, 1, 0, 0}));
    EXPECT_EQ(Scene().m_Pictures.back().m_nWidth, 6);
    EXPECT_EQ(Scene().m_Pictures.back().m_nHeight, 3);
}

// A held picture of 1 tenth: 6 frames, then its surface and definition go
// with it; the picture shown before it keeps its own.
TEST_F(Holds, AHeldPictureTakesItsSurface) {
    Exec(With(31, {1, 0, 0, 0, 0, 0, 0, 100, 1, 0, 0}));
    ASSERT_EQ(g_PictureSurfaces.size(), 1u);
    const auto first = g_PictureSurfaces[0].lpSurface;
    Exec(With(31, {1, 0, 0, 0, 0, 0, 1, 100, 2, 1, 1}));
    EXPECT_EQ(Scene().HoldFrames(), 6);
    ASSERT_EQ(Scene().m_Pictures.size(), 1u);
    ASSERT_EQ(g_PictureSurfaces.size(), 1u);
    EXPECT_EQ(g_PictureSurfaceDefs.size(), 1u);
    EXPECT_EQ(g_PictureSurfaces[0].lpSurface, first);
    // Until the key: no delay, no sound of its own.
    Keys("3 Z\n");
    Window().Clear();
    Exec(With(31, {1, 0, 0, 0, 0, 0, 1, 100, 0, 0, 1}));
    EXPECT_EQ(Scene().HoldFrames(), 2);
    EXPECT_EQ(Window().Count(WM_PLAY_SOUND, 11), 0);
    EXPECT_EQ(g_PictureSurfaces.size(), 1u);
    // Number 0 takes every picture and surface.
    Exec(With(31, {1, 0, 0, 0, 0, 0, 0, 100, 1, 0, 0}));
    Exec(With(31, {0, 0, 0, 0, 0, 0, 0, 100, 1, 0, 0}));
    EXPECT_TRUE(Scene().m_Pictures.empty());
    EXPECT_TRUE(g_PictureSurfaces.empty());
    EXPECT_TRUE(g_PictureSurfaceDefs.empty());
}

// A picture that cannot be loaded: the message, the close, and the lists
// as they were.
TEST_F(Holds, APictureThatFailsToLoad) {
    Exec(With(31, {1, 0, 0, 0, 0, 0, 0, 100, 1, 0, 0}));
    Window().Clear();
    Exec(With(31, {2, 0, 0, 0, 0, 0, 0, 100, 2, 10, 1}));
    EXPECT_TRUE(display_test::Logged("missing.bmp 読み込み失敗！"));
    EXPECT_EQ(Window().Count(WM_CLOSE), 1);
    EXPECT_EQ(Scene().m_Pictures.size(), 1u);
    EXPECT_EQ(g_PictureSurfaces.size(), 1u);
    EXPECT_EQ(g_PictureSurfaceDefs.size(), 1u);
}

// A character dies and its death flow holds the game on a message above it,
// while the death drawing of another ends and that one leaves play in a
// held frame; the dying one's flow and the message's command run to their
// end in it (the sanitizer build reads freed memory otherwise).
TEST_F(Holds, AHeldMessageInADeathFlowWhileAnotherDeathDrawingEnds) {
    cCharaData def = testplay::CharaDef();
    cEdCommand message = Message(2, 5, 1);
    message.m_Params[0] = 1;  // above the speaker
    def.m_FlowList.push_back(testflow::Flow(3, {message}));
    cChara& dying = play->AddChara(def, 9, 5);
    cChara& dead = play->AddChara(testplay::CharaDef(), 11, 5);
    const std::int32_t deadSerial = dead.m_nSerial;
    for (cChara* c : {&dying, &dead}) c->m_bExists = c->m_bOnScreen = 1;
    dead.m_bDead = 1;
    const auto present = [](std::int32_t serial) {
        for (const cChara& c : g_CharaList)
            if (c.m_nSerial == serial) return true;
        return false;
    };
    Trace();
    {
        const cListWalk walk;  // as the frame's pass holds one
        Scene().m_pCurChara = &dying;
        EXPECT_EQ(DefeatChara(dying), 0);
        Scene().m_pCurChara = nullptr;
        EXPECT_EQ(Scene().HoldFrames(), 30);
        EXPECT_EQ(dead.m_bRemoved, 1) << "its end came in a held frame";
        EXPECT_EQ(dying.m_bDead, 1);
        EXPECT_TRUE(Scene().m_Popups.empty());
        EXPECT_TRUE(g_PopupSurfaces.empty());
    }
    EXPECT_FALSE(present(deadSerial)) << "gone when the walk ended";
    EXPECT_TRUE(present(dying.m_nSerial));
}

// A close while a command holds: the wait ends at its next tick, the
// command takes its overlay away and returns, and no later hold starts
// while the close is asked for, so a flow that holds again and again, or a
// stage-start flow, lets the game thread go at once. On the real clock.
class CloseDuringHolds : public Holds {
protected:
    void SetUp() override {
        Holds::SetUp();
        host::SetClockKind(host::ClockKind::Real);
        Trace();
    }
    // Runs run while a thread closes the window 30 ms into the first hold;
    // the seconds it took.
    double CloseWhileHolding(const std::function<void()>& run) {
        Scene().m_bCloseRequest = 0;
        HWND window = g_hWnd.load();
        std::thread closer = WhenHolding([window] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            g_MainWindow.MsgProc(window, WM_CLOSE, 0, 0);
        });
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        closer.join();
        EXPECT_EQ(Scene().m_bCloseRequest.load(), 1);
        EXPECT_FALSE(thPause.IsRunning());
        return took.count();
    }
    static std::size_t Holding() {
        const std::string trace = testfiles::Read("trace.txt");
        std::size_t count = 0;
        for (std::size_t at = trace.find(" hold "); at != std::string::npos; at = trace.find(" hold ", at + 1))
            if (trace.compare(at, 10, " hold end ") != 0) ++count;
        return count;
    }
};

TEST_F(CloseDuringHolds, EveryHoldingCommand) {
    const cEdCommand commands[] = {Message(0, 0, 1), With(18, {10000}), With(31, {1, 0, 0, 0, 0, 0, 0, 100, 0, 0, 1}),
                                   Message(2, 10000, 1)};
    for (const cEdCommand& command : commands) {
        SCOPED_TRACE(command.m_nType);
        const std::size_t before = Holding();
        EXPECT_LT(CloseWhileHolding([&] {
                      Exec(command);
                      Exec(command);
                  }),
                  1.0);
        EXPECT_EQ(Holding(), before + 1) << "one hold, none after the close";
        EXPECT_TRUE(Scene().m_Popups.empty());
        EXPECT_TRUE(Scene().m_Pictures.empty());
        EXPECT_TRUE(g_PictureSurfaces.empty());
        EXPECT_TRUE(g_PopupSurfaces.empty());
    }
}

TEST_F(CloseDuringHolds, AHeldEffectCutShortIsTakenAway) {
    cEffectData slow;
    slow.m_Frames = {cEffectFrameData(0, 10000)};
    g_Database.m_Effects.push_back(slow);
    BuildEffectTables(g_EffectSteps);
    g_EffectSurfaces.push_back(display_test::Entry(32, 32, true));
    g_EffectSurfaces.push_back(display_test::Entry(32, 32, true));
    Exec(With(28, {1, 0, 0, 0, 0, 0, 100, 0}));
    EXPECT_LT(CloseWhileHolding([&] { Exec(With(28, {2, 0, 0, 0, 0, 0, 100, 1})); }), 1.0);
    ASSERT_EQ(Scene().m_Effects.size(), 1u);
    EXPECT_EQ(Scene().m_Effects.front().m_nNumber, 1) << "only its own went";
}

TEST_F(CloseDuringHolds, AFlowThatHoldsInALoopAndAStageStartFlow) {
    cCharaData def = testplay::CharaDef();
    def.m_FlowList.push_back(testflow::Flow(18, {Message(0, 0, 1)}));
    def.m_FlowList.back().m_CommandList[0].m_bNoWait = 1;
    def.m_FlowList.push_back(testflow::Flow(0, {Message(0, 0, 1), Message(0, 0, 1)}));
    cChara& owner = play->AddChara(def, 12, 5);
    EXPECT_LT(CloseWhileHolding([&] { owner.StartFlows(18); }), 1.0);
    Scene().m_pCurChara = &owner;
    cFlow& loop = owner.m_Flows[1];
    loop.Start();
    const std::size_t before = Holding();
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < 100; ++step)
        if (loop.Update()) loop.Start();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    Scene().m_pCurChara = nullptr;
    EXPECT_LT(took.count(), 1.0);
    EXPECT_EQ(Holding(), before) << "no hold while the close is asked for";
    EXPECT_TRUE(Scene().m_Popups.empty());
}

}  // namespace

// Key conditions of flows against synthetic key-change logs of the first
// player's input: one condition, sequences with their tolerance, mirroring,
// the edge mark, and logs walked to their oldest run.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/input.h"
#include "support/files.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

// Numbers below 10 index the direction logs; from 10 on, less 10, they index the button logs, so
// kZ is button log 1 and kX is button log 2.
constexpr int kLeft = 1, kRight = 2, kDown = 4, kZ = 11, kX = 12;

struct LogRun {
    bool pressed;
    int frames;
};
// A key's log, newest run first.
struct KeyRuns {
    int key;
    std::vector<LogRun> runs;
};
// The defaults give mode 0, in which all listed keys must meet their requirement, at any time and
// unmirrored. The cases fill the fields by position, so their order matters.
struct Cond {
    std::vector<std::pair<int, int>> keys;  // key, requirement (1 pressed, 2 released)
    int mode = 0;
    int minFrames = 0, maxFrames = 0;  // both 0: any time
    bool mirror = false;
};

cEdKeyCondition MakeCondition(const Cond& c) {
    cEdKeyCondition condition;
    condition.NormalizeKeys();
    for (const auto& [key, requirement] : c.keys) condition.m_Keys[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(requirement);
    condition.m_nMode = static_cast<std::uint8_t>(c.mode);
    // Any time follows from the two bounds: 2 and 4 make a timed condition, and 0 and 4 would as
    // well, since only a pair of zeros lifts the limit.
    condition.m_bAnyTime = c.minFrames == 0 && c.maxFrames == 0;
    condition.m_nMinTime = static_cast<std::int16_t>(c.minFrames);
    condition.m_nMaxTime = static_cast<std::int16_t>(c.maxFrames);
    condition.m_bMirror = c.mirror;
    return condition;
}

// The input's logs as given, every other key and run blank, 32 runs each.
void SetLogs(const std::vector<KeyRuns>& logs) {
    cInput& input = VecAt(g_Input, 0);
    // The input is global, so trimming comes first; otherwise runs of an earlier case would remain
    // after a shorter log.
    input.TrimKeyLog();
    for (const KeyRuns& log : logs) {
        // Key 11 goes to button log 1. The runs overwrite the log from its newest entry on, so a
        // test may give at most 32.
        cVector<KeyLogPair>& runs = log.key < 10 ? input.m_DirLog[log.key] : input.m_ButtonLog[log.key - 10];
        for (std::size_t i = 0; i < log.runs.size(); ++i) runs[i] = KeyLogPair{log.runs[i].pressed, log.runs[i].frames};
    }
}

class KeySequence : public ::testing::Test {
protected:
    KeySequence() { fixture.Scene().m_pCurChara = &fixture.Hero(); }
    // This body runs before the members are destroyed, so the scene lets go of the hero while the
    // fixture still exists.
    ~KeySequence() override { fixture.Scene().m_pCurChara = nullptr; }

    // A flow of these conditions, oldest first.
    void Use(const std::vector<Cond>& conds, int tolerance, bool continuous = false, std::uint8_t group = 0) {
        stored = cEdFlow();
        stored.m_nKeyTolerance = static_cast<std::uint8_t>(tolerance);
        stored.m_bKeyContinuous = continuous;
        stored.m_nRunGroup = group;
        for (const Cond& c : conds) stored.m_KeyCondList.push_back(MakeCondition(c));
        // A fresh flow drops any state that checks left in the old one. It is linked only after
        // the stored conditions are complete.
        flow = cFlow();
        flow.Link(stored);
    }

    PlayFixture fixture;
    cEdFlow stored;
    cFlow flow;
};

// Conditions run oldest first but logs newest first, so the last condition is the one matched
// against the start of the logs.
struct SequenceCase {
    const char* name;
    std::vector<Cond> conds;
    int tolerance;
    std::vector<KeyRuns> logs;
    bool facesLeft;
    bool holds;
};

TEST_F(KeySequence, HoldsAsTheLogsSay) {
    const Cond right{{{kRight, 1}}};
    const Cond z{{{kZ, 1}}};
    const Cond rightAndZ{{{kRight, 1}, {kZ, 1}}};
    // The older press must last 2 to 12 frames, while the newer one may have any length and so can
    // count from its first frame.
    const Cond tap{{{kRight, 1}}, 0, 2, 12, true};
    const Cond again{{{kRight, 1}}, 0, 0, 0, true};
    // A gap is the difference in age between two changes. With right down for 2 frames and Z up
    // for 5, right was pressed 5 - 2 = 3 frames after Z was let go: tolerance 3 accepts that and 2
    // does not. In the three-step case down was held from 6 to 3 frames back and kX from 3 frames
    // back until now, so they overlap for the single frame the middle condition needs.
    const std::vector<SequenceCase> cases = {
        // One condition, by mode.
        {"pressed now", {right}, 0, {{kRight, {{true, 5}}}}, false, true},
        {"released now", {right}, 0, {{kRight, {{false, 5}, {true, 3}}}}, false, false},
        {"released asked", {Cond{{{kRight, 2}}}}, 0, {{kRight, {{false, 5}, {true, 3}}}}, false, true},
        {"mode 0: one of two fails", {rightAndZ}, 0, {{kRight, {{true, 5}}}, {kZ, {{false, 3}}}}, false, false},
        {"mode 1: one of two", {Cond{{{kRight, 1}, {kZ, 1}}, 1}}, 0, {{kRight, {{true, 5}}}, {kZ, {{false, 3}}}}, false, true},
        {"mode 1: none", {Cond{{{kRight, 1}, {kZ, 1}}, 1}}, 0, {{kRight, {{false, 5}}}, {kZ, {{false, 3}}}}, false, false},
        {"mode 2: exactly one", {Cond{{{kRight, 1}, {kZ, 1}}, 2}}, 0, {{kRight, {{true, 5}}}, {kZ, {{false, 3}}}}, false, true},
        {"mode 2: both", {Cond{{{kRight, 1}, {kZ, 1}}, 2}}, 0, {{kRight, {{true, 5}}}, {kZ, {{true, 3}}}}, false, false},
        {"mode 3 holds never", {Cond{{{kRight, 1}}, 3}}, 0, {{kRight, {{true, 5}}}}, false, false},
        // Durations count the frames of the run.
        {"within 2..4", {Cond{{{kRight, 1}}, 0, 2, 4}}, 0, {{kRight, {{true, 4}}}}, false, true},
        {"above 2..4", {Cond{{{kRight, 1}}, 0, 2, 4}}, 0, {{kRight, {{true, 5}}}}, false, false},
        {"below 2..4", {Cond{{{kRight, 1}}, 0, 2, 4}}, 0, {{kRight, {{true, 1}}}}, false, false},
        // Mirrored: the right key is the left one while the character faces left.
        {"mirrored facing left", {Cond{{{kRight, 1}}, 0, 0, 0, true}}, 0, {{kLeft, {{true, 3}}}}, true, true},
        {"mirrored facing right", {Cond{{{kRight, 1}}, 0, 0, 0, true}}, 0, {{kLeft, {{true, 3}}}}, false, false},
        {"not mirrored facing left", {right}, 0, {{kLeft, {{true, 3}}}}, true, false},
        // Z, then right 3 frames after Z was let go.
        {"a gap of T", {z, right}, 3, {{kRight, {{true, 2}, {false, 50}}}, {kZ, {{false, 5}, {true, 3}, {false, 40}}}}, false, true},
        {"a gap of T + 1", {z, right}, 2, {{kRight, {{true, 2}, {false, 50}}}, {kZ, {{false, 5}, {true, 3}, {false, 40}}}}, false, false},
        {"no gap at tolerance 0", {z, right}, 0, {{kRight, {{true, 2}, {false, 50}}}, {kZ, {{false, 2}, {true, 3}}}}, false, true},
        {"a gap of 1 at tolerance 0", {z, right}, 0, {{kRight, {{true, 2}, {false, 50}}}, {kZ, {{false, 3}, {true, 3}}}}, false, false},
        // The retry after the tolerance looks one frame after the later
        // condition began: Z let go as right was pressed.
        {"released with the press", {Cond{{{kZ, 2}}}, right}, 2, {{kRight, {{true, 2}, {false, 30}}}, {kZ, {{false, 2}, {true, 30}}}}, false, true},
        {"released with the press, tolerance 0", {Cond{{{kZ, 2}}}, right}, 0, {{kRight, {{true, 2}, {false, 30}}}, {kZ, {{false, 2}, {true, 30}}}}, false, false},
        // The sample's dash: a tap of 2..12 frames, up to 6 let go, pressed again.
        {"double tap", {tap, again}, 6, {{kRight, {{true, 1}, {false, 6}, {true, 4}, {false, 60}}}}, false, true},
        {"double tap too slow", {tap, again}, 6, {{kRight, {{true, 1}, {false, 7}, {true, 4}, {false, 60}}}}, false, false},
        {"a long press before the tap", {tap, again}, 6, {{kRight, {{true, 1}, {false, 3}, {true, 20}, {false, 60}}}}, false, false},
        {"one press", {tap, again}, 6, {{kRight, {{true, 1}, {false, 100}}}}, false, false},
        {"double tap facing left", {tap, again}, 6, {{kLeft, {{true, 1}, {false, 3}, {true, 4}, {false, 60}}}}, true, true},
        // Three steps: down, down with right, right.
        {"three steps", {Cond{{{kDown, 1}}}, Cond{{{kDown, 1}, {kX, 1}}}, Cond{{{kX, 1}}}}, 1,
         {{kDown, {{false, 2}, {true, 4}}}, {kX, {{true, 3}, {false, 9}}}}, false, true},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.conds, c.tolerance);
        SetLogs(c.logs);
        fixture.Hero().m_bFaceRight = c.facesLeft ? 0 : 1;
        EXPECT_EQ(fixture.Hero().KeySequenceHolds(flow), c.holds);
    }
}

TEST_F(KeySequence, EdgeTriggeredStartsOncePerPressContinuousWhileHeld) {
    struct Moment {
        std::vector<LogRun> right;
        int edge, continuous;
    };
    const Moment moments[] = {
        {{{true, 1}, {false, 9}}, 1, 1},                 // pressed
        {{{true, 2}, {false, 9}}, 0, 1},                 // held
        {{{true, 30}, {false, 9}}, 0, 1},                // still held
        {{{false, 1}, {true, 30}}, 0, 0},                // released
        {{{true, 1}, {false, 1}, {true, 30}}, 1, 1},     // pressed again
    };
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        // One flow serves all the moments because its answer depends on the checks before: the
        // second moment gives 0 for an edge flow since the first already started it. The order of
        // the moments therefore matters.
        Use({Cond{{{kRight, 1}}}}, 0, continuous);
        for (const Moment& m : moments) {
            SetLogs({{kRight, m.right}});
            EXPECT_EQ(fixture.Hero().CheckKeyConditions(flow), continuous ? m.continuous : m.edge);
        }
    }
    // No key condition: always.
    Use({}, 0);
    EXPECT_EQ(fixture.Hero().CheckKeyConditions(flow), 1);
}

// The log stays the same between the two checks, yet they return 1 and 0, so the start is
// remembered outside the key log. It is the refused check that marks group 4 as running and ended;
// after the accepted one the group is still free.
TEST_F(KeySequence, AHeldEdgeKeyKeepsItsRunGroupTaken) {
    Use({Cond{{{kRight, 1}}}}, 0, false, 4);
    cPlayer& hero = fixture.Hero();
    SetLogs({{kRight, {{true, 3}}}});
    EXPECT_EQ(hero.CheckKeyConditions(flow), 1);
    EXPECT_EQ(hero.m_GroupRunning[4], 0);
    EXPECT_EQ(hero.CheckKeyConditions(flow), 0);
    EXPECT_EQ(hero.m_GroupRunning[4], 1);
    EXPECT_EQ(hero.m_GroupEnded[4], 1);
    EXPECT_EQ(hero.m_bGroupEnded, 1);
    hero.FinishFlowStep();
    EXPECT_EQ(hero.m_GroupRunning[4], 0);
}

TEST_F(KeySequence, FullLogsAreWalkedNoFurtherThanTheirOldestRun) {
    // 32 runs of one frame each; a condition that never holds, with the
    // largest tolerance, walks off the oldest run and stays there.
    std::vector<LogRun> runs;
    for (int i = 0; i < 32; ++i) runs.push_back({i % 2 == 0, 1});
    SetLogs({{kZ, runs}, {kRight, runs}});
    // No run lasts 40 frames, so the oldest condition fails everywhere. The 32 runs add up to 32
    // frames, far below 255, so the end of the log is reached before the tolerance is used up.
    Use({Cond{{{kZ, 1}}, 0, 40, 40}, Cond{{{kRight, 1}}}, Cond{{{kZ, 1}}}}, 255);
    EXPECT_FALSE(fixture.Hero().KeySequenceHolds(flow));
    // A press of 50 frames in the oldest run is found there.
    runs[31] = {true, 50};
    SetLogs({{kZ, runs}, {kRight, {{true, 1}}}});
    Use({Cond{{{kZ, 1}}, 0, 40, 60}, Cond{{{kRight, 1}}}}, 255);
    EXPECT_TRUE(fixture.Hero().KeySequenceHolds(flow));
    // The 31 newer runs last one frame each, so the long press ended 31 frames back, and right was
    // pressed 1 frame back. The gap is 31 - 1 = 30, which 255 covers and 29 does not.
    Use({Cond{{{kZ, 1}}, 0, 40, 60}, Cond{{{kRight, 1}}}}, 29);
    EXPECT_FALSE(fixture.Hero().KeySequenceHolds(flow));
}

TEST_F(KeySequence, AConditionWithFewerKeysMeetsTheCheckedAccess) {
    cEdKeyCondition shortened = MakeCondition(Cond{{{kRight, 1}}});
    // Keys 0 to 4 remain, so kRight is still inside while reading the requirements runs past the
    // end. The missing entries ask for nothing, and the condition still holds.
    shortened.m_Keys.resize(5);
    SetLogs({{kRight, {{true, 3}}}});
    cPlayer::KeyPositions positions{};
    positions[kRight] = cCharaBase::NewestKeyLogPos(VecAt(g_Input, 0), kRight);
    std::int32_t left = 0;
    cKeyRequirements read;
    cCharaBase::ReadKeyRequirements(shortened, read);
    EXPECT_TRUE(cCharaBase::MatchKeyCondition(read, positions, false, left));
    // The match hands back the length of the run it matched, here the 3 frames of right.
    EXPECT_EQ(left, 3);
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("err V[5]"), std::string::npos);
}

TEST_F(KeySequence, TheFirstDirectionPressedNamesTheStart) {
    SetLogs({});
    EXPECT_EQ(cCharaBase::FirstKeyDir(VecAt(g_Input, 0)), 0);
    SetLogs({{kDown, {{true, 1}}}, {7, {{true, 2}}}});
    // Key 7 has been held longer, 2 frames against 1, yet kDown is returned, so the longest hold
    // does not decide.
    EXPECT_EQ(cCharaBase::FirstKeyDir(VecAt(g_Input, 0)), kDown);
}

}  // namespace

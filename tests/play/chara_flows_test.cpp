// A character's running flows: building them with the preparation of each
// kind and the animation schedule, their pointers into the character's own
// definition through appends, inserts, copies and removals, the trigger pass
// and the frame's marks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/input.h"
#include "data/database/runtime_tables.h"
#include "support/command_override.h"
#include "support/files.h"
#include "support/flow_builder.h"
#include "support/play_fixture.h"

namespace {

using testflow::Command;
using testflow::Flow;
using testplay::PlayFixture;
using testplay::StageLayout;

// An open grid of 20 by 10 cells with the hero in it. The level is the number of sub-steps a
// frame, so Level(2) makes a tenth of a second 12 steps.
StageLayout Level(std::int32_t level, double gravity = 1.0) {
    StageLayout layout;
    layout.grid.assign(10, std::string(20, '.'));
    layout.grid[5][2] = 'H';
    layout.level = level;
    layout.gravity = gravity;
    return layout;
}

// Unlike a speed, the second argument is the command's length in tenths.
cEdCommand Move(std::int32_t type, std::int16_t tenths) {
    cEdCommand command = Command(type, {}, false, tenths);
    NewMove(command.m_pMove);
    return command;
}

// One command of each prepared kind, with per-copy steps.
cEdFlow PreparedKinds() {
    // Each copy waits one tenth longer than the one before: (2 + 1) × 6 × 2 = 36 steps for copy 1
    // at two sub-steps.
    cEdCommand wait = Command(1, {}, false, 2);
    wait.m_nTimeStep = 1;
    cEdCommand straight = Move(2, 3);
    cEdMove& s = *straight.m_pMove;
    // Copy 1 moves at 20 + 5 = 25 tenths, which is 2.5 pixels a frame, or 1.25 a step at two
    // sub-steps. Its angle is 30 + 10 = 40, mirrored to 320 when facing right. The target is 1
    // cell and 4 dots across, 32 + 4 = 36, with its sign turned by the same mirroring.
    s.m_nSpeed = 20;
    s.m_nSpeedStep = 5;
    s.m_nMaxSpeed = 30;
    s.m_nAngle = 30;
    s.m_nAngleStep = 10;
    s.m_nMoveMode = 1;
    s.m_nCellX = 1;
    s.m_nDotX = 4;
    s.m_nCellY = 2;
    s.m_nDirection = kDirInput;
    cEdCommand circle = Move(4, 1);
    cEdMove& c = *circle.m_pMove;
    // The radius becomes (3 + copy) × 16 × n, so 128 for copy 1 at n = 2. Angles are also kept
    // multiplied by n: that copy runs from 280 × 2 = 560 to 360. The speed has the factor taken
    // out again: 200 / 12 steps / 2 = 100 / 12.
    c.m_nRadius = 3;
    c.m_nRadiusStep = 1;
    c.m_nAngle = 90;
    c.m_nAngleStep = 10;
    c.m_nDistance = 0;
    c.m_nDirection = 2;
    c.m_bMirrorX = 1;
    c.m_bMirrorY = 0;
    cEdCommand homing = Move(6, 1);
    cEdMove& h = *homing.m_pMove;
    h.m_nRadius = 5;
    h.m_nRadiusStep = 2;
    h.m_nDotX = 3;
    h.m_nCellY = 1;
    // The length of 99 is a value the preparation must replace. The jump's length follows from its
    // height and the gravity, and is written back to the stored command as 3 tenths.
    cEdCommand jump = Command(10, {}, false, 99);
    jump.m_Params[2] = 7;
    cEdCommand walk = Move(3, 9);
    cEdMove& w = *walk.m_pMove;
    // In this mode the length comes from distance and speed: (4 + 1) × 16 pixels at 1 pixel a
    // frame take 80 frames for copy 1, so 160 steps at two sub-steps.
    w.m_nSpeedMode = 2;
    w.m_nDistance = 4;
    w.m_nDistanceStep = 1;
    w.m_nSpeed = 10;
    return Flow(0, {wait, straight, circle, homing, jump, walk});
}

// One row of expected values for a number of sub-steps and a copy index. The rows below are filled
// by position, so the order of the fields matters.
struct Prepared {
    std::int32_t n, copy;
    std::int32_t waitLength;
    double straightSpeed, straightMax;
    std::int32_t straightAngle;
    std::int32_t circleRadius, circleStart, circleEnd;
    double circleSpeed;
    std::int32_t homingInterval;
    std::int32_t jumpLength;
    double jumpSpeed;
    std::int32_t walkLength;
};

// By hand from the formulas, gravity 1 pixel a frame, facing right.
TEST(FlowBuild, EachKindIsPreparedForTheSubStepsAndTheCopy) {
    // The speed v that rises h pixels under stepwise gravity g is (g + √(g × (g + 8h))) / 2,
    // negative for upward. The height of 7 gives h = 7 × 16 = 112. Gravity a step falls with the
    // square of the sub-steps, hence 1 / 4 at two.
    const double jumpSpeed1 = -(1 + std::sqrt(897.0)) / 2;            // g = 1: √(1 × (1 + 8 × 112))
    const double jumpSpeed2 = -(0.25 + std::sqrt(0.25 * 896.25)) / 2;  // g = 1 / 4
    const Prepared cases[] = {
        // n copy wait  speed max  angle radius start end  circle speed  interval jump  jump v  walk
        {1, 0, 12, 2.0, 3.0, 330, 48, 270, 180, 90 / 6.0, 5, 18, jumpSpeed1, 64},
        {1, 1, 18, 2.5, 3.0, 320, 64, 280, 180, 100 / 6.0, 7, 18, jumpSpeed1, 80},
        {1, 2, 24, 3.0, 3.0, 310, 80, 290, 180, 110 / 6.0, 9, 18, jumpSpeed1, 96},
        {2, 0, 24, 1.0, 1.5, 330, 96, 540, 360, 90 / 12.0, 10, 36, jumpSpeed2, 128},
        {2, 1, 36, 1.25, 1.5, 320, 128, 560, 360, 100 / 12.0, 14, 36, jumpSpeed2, 160},
        {2, 2, 48, 1.5, 1.5, 310, 160, 580, 360, 110 / 12.0, 18, 36, jumpSpeed2, 192},
    };
    for (const Prepared& p : cases) {
        SCOPED_TRACE(testing::Message() << "n " << p.n << " copy " << p.copy);
        PlayFixture fixture(Level(p.n));
        cCharaData def = testplay::CharaDef();
        def.m_FlowList.push_back(PreparedKinds());
        cChara& chara = fixture.AddChara(def, 3, 3);
        chara.m_nCopyIndex = static_cast<std::int16_t>(p.copy);
        // AddChara has already built the flows with the copy index of that moment. Steps for each
        // copy enter only while building, so the flows are built again, in place of the first
        // ones.
        chara.AddFlows(chara.m_Def.m_FlowList, 1, false);
        const cVector<cCommand>& commands = chara.m_Flows[0].m_Commands;

        EXPECT_EQ(commands[0].m_nLength, p.waitLength);

        const cCommand& straight = commands[1];
        EXPECT_EQ(straight.m_nLength, 18 * p.n);
        EXPECT_DOUBLE_EQ(straight.m_dSpeed, p.straightSpeed);
        EXPECT_DOUBLE_EQ(straight.m_dMaxSpeed, p.straightMax);
        EXPECT_EQ(straight.m_nDirCode, kDirInput);
        EXPECT_EQ(straight.m_nAngle, p.straightAngle);
        EXPECT_EQ(straight.m_nTargetX, -36);  // mirrored facing right
        EXPECT_EQ(straight.m_nTargetY, 64);

        const cCommand& circle = commands[2];
        EXPECT_EQ(circle.m_nRadius, p.circleRadius);
        EXPECT_EQ(circle.m_nStartAngle, p.circleStart);
        EXPECT_EQ(circle.m_nEndAngle, p.circleEnd);
        EXPECT_EQ(circle.m_nDirCode, 3);  // the first mirror option turns the rotation
        EXPECT_EQ(circle.m_nLength, 6 * p.n);
        EXPECT_NEAR(circle.m_dSpeed, p.circleSpeed, 1e-12);

        EXPECT_EQ(commands[3].m_nRadius, p.homingInterval);
        EXPECT_EQ(commands[3].m_nTargetX, -3);
        EXPECT_EQ(commands[3].m_nTargetY, 32);

        EXPECT_EQ(commands[4].m_nLength, p.jumpLength);
        EXPECT_EQ(chara.m_Def.m_FlowList[0].m_CommandList[4].m_nTime, 3);
        EXPECT_NEAR(commands[4].m_dSpeed, p.jumpSpeed, 1e-12);

        EXPECT_EQ(commands[5].m_nLength, p.walkLength);
        g_CharaList.clear();
    }
}

TEST(FlowBuild, DivisorsOfZeroAndHugeLengthsStayInRange) {
    PlayFixture fixture(Level(10));
    cEdCommand timed = Move(4, 0);  // circle by time, length 0: runs once
    timed.m_pMove->m_nRadius = 1;
    timed.m_pMove->m_nAngle = 360;
    cEdCommand bySpeed = Move(4, 5);  // circle by speed 0
    bySpeed.m_pMove->m_nSpeedMode = 1;
    bySpeed.m_pMove->m_nSpeed = 0;
    bySpeed.m_pMove->m_nAngle = 360;
    cEdCommand longest = Command(1, {}, false, INT16_MAX);
    longest.m_nTimeStep = INT16_MAX;
    cEdCommand shortest = Command(1, {}, false, INT16_MIN);
    shortest.m_nTimeStep = INT16_MAX;
    cCharaData def = testplay::CharaDef();
    def.m_FlowList.push_back(Flow(0, {timed, bySpeed, longest, shortest}));
    cChara& chara = fixture.AddChara(def, 3, 3);
    chara.m_nCopyIndex = INT16_MIN;
    chara.AddFlows(chara.m_Def.m_FlowList, 0, false);
    const cVector<cCommand>& commands = chara.m_Flows[0].m_Commands;
    // A length of 0 counts as one step in the division. The span of 360 is held as 3600 at ten
    // sub-steps and divided by 10 again for the speed.
    EXPECT_DOUBLE_EQ(commands[0].m_dSpeed, 3600.0 / 10);  // the whole span in one step
    // A speed of 0 cannot give a duration, so the length is 0 instead of a division by zero.
    EXPECT_EQ(commands[1].m_nLength, 0);
    EXPECT_EQ(commands[2].m_nLength, INT32_MIN);  // (-32768 × 32767 + 32767) × 60
    EXPECT_EQ(commands[3].m_nLength, INT32_MIN);
    chara.m_nCopyIndex = INT16_MAX;
    chara.AddFlows(chara.m_Def.m_FlowList, 0, false);
    // (32767 × 32767 + 32767) × 60 is about 64 billion, far beyond 32 bits. The length has to be
    // worked out in a wider type and then clamped, or it would wrap round to an unrelated number.
    EXPECT_EQ(chara.m_Flows[0].m_Commands[2].m_nLength, INT32_MAX);
}

// The Anime database of these tests: 1 lasts 18 frames (6 + 12), 2 lasts 600.
struct AnimeTable {
    // An animation's number is its index in this table, so entry 0 stays empty. The table is
    // global: it must be filled before a character's flows are built, which is why the tests
    // create it ahead of the fixture, and it is emptied again at the end.
    AnimeTable() {
        g_AnimeSteps.assign(3, AnimSteps{});
        g_AnimeSteps[1] = {{1, 6, 0}, {2, 12, 0}, {-4, 0, 0}};
        g_AnimeSteps[2] = {{5, 0, 0}, {6, 600, 0}, {-4, 0, 0}};
    }
    ~AnimeTable() { g_AnimeSteps.clear(); }
};

TEST(FlowBuild, AnimationsAreScheduledToEndAsTheirCommandsStart) {
    const AnimeTable anime;
    PlayFixture fixture(Level(2));
    // At n = 2 a tenth is 12 steps; anime 1 lasts 36 steps, anime 2 1200.
    cEdCommand wait = Command(1, {}, false, 5);           // steps 0-59
    cEdCommand shot = Command(11, {}, true, 2);          // no-wait: starts at 60, costs nothing
    shot.m_nAnime = 1;
    cEdCommand zero = Command(1, {}, false, 0);           // 60, costs a step
    cEdCommand sword = Command(12, {}, false, 1);         // 61
    sword.m_nAnime = 1;
    cEdCommand roar = Command(27, {}, false, 3);          // 61 + 12
    roar.m_nAnime = 2;
    cEdCommand outside = Command(22, {}, false, 1);
    outside.m_nAnime = 9;  // not in the database: nothing scheduled
    cCharaData def = testplay::CharaDef();
    def.m_FlowList.push_back(Flow(0, {wait, shot, zero, sword, roar, outside}));
    cChara& chara = fixture.AddChara(def, 3, 3);
    const cVector<cAnimSchedule>& schedule = chara.m_Flows[0].m_AnimSchedule;
    // Four commands name an animation but only three are scheduled, as number 9 lies outside the
    // table of three.
    ASSERT_EQ(schedule.size(), 3u);
    const auto expect = [&](const cAnimSchedule& e, std::int32_t start, std::int16_t anime, std::int16_t skip,
                            std::int16_t frames, std::int16_t frameTime, std::int32_t play) {
        EXPECT_EQ(e.m_nStart, start);
        EXPECT_EQ(e.m_nAnime, anime);
        EXPECT_EQ(e.m_nSkip, skip);
        EXPECT_EQ(e.m_nFrames, frames);
        EXPECT_EQ(e.m_nFrameTime, frameTime);
        EXPECT_EQ(e.m_bPlay, play);
    };
    // The frame time is the command's own length in frames: 2 tenths give 12 for the shot, 1 gives
    // 6 for the sword and 3 give 18 for the roar.
    expect(schedule[0], 24, 1, 0, 18, 12, 1);      // 60 - 36
    expect(schedule[1], 25, 1, 0, 18, 6, 0);       // 61 - 36; a sword plays its own
    // A start before the flow's beginning is moved to step 0, and the steps that were cut off
    // become the skip, so the animation still ends as its command starts.
    expect(schedule[2], 0, 2, 1127, 600, 18, 1);   // 73 - 1200: 1127 steps do not fit
}

TEST(FlowBuild, ScheduledAnimationsStartAtTheirStepInRunningFlowsOnly) {
    const AnimeTable anime;
    PlayFixture fixture(Level(2));
    cCharaData def = testplay::CharaDef();
    cEdCommand shot = Command(11, {}, false, 2);
    shot.m_nAnime = 1;
    cEdCommand roar = Command(27, {}, false, 1);
    roar.m_nAnime = 2;
    def.m_FlowList.push_back(Flow(0, {Command(1, {}, false, 5), shot, roar}));
    cChara& chara = fixture.AddChara(def, 3, 3);
    cFlow& flow = chara.m_Flows[0];
    ASSERT_EQ(flow.m_AnimSchedule.size(), 2u);
    // The second entry was scheduled for step 0, since its 1200 steps do not fit before step 84.
    // Moving it to 24 lets one call start both entries.
    flow.m_AnimSchedule[1].m_nStart = 24;  // both at one step

    flow.m_nSteps = 24;
    chara.StartScheduledAnims();
    EXPECT_TRUE(chara.m_AnimEntries.empty());  // not running
    flow.m_bRunning = 1;
    // Each mark is tried alone on a running flow at the right step, so either one by itself must
    // hold the animation back.
    for (std::int32_t* mark : {&flow.m_bPaused, &flow.m_bStopped}) {
        *mark = 1;
        chara.StartScheduledAnims();
        EXPECT_TRUE(chara.m_AnimEntries.empty());
        *mark = 0;
    }
    // One step early starts nothing: the entry waits for exactly its step.
    flow.m_nSteps = 23;
    chara.StartScheduledAnims();
    EXPECT_TRUE(chara.m_AnimEntries.empty());
    flow.m_nSteps = 24;
    chara.StartScheduledAnims();
    ASSERT_EQ(chara.m_AnimEntries.size(), 2u);
    // Anime 1 from its start, its first timed frame 17 frames longer.
    const cAnimEntry& first = chara.m_AnimEntries.front();
    EXPECT_EQ(first.m_nKey, flow.m_nKey);
    EXPECT_EQ(first.m_nFirstSteps, 0);
    EXPECT_EQ(first.m_nSecondSteps, 0);
    EXPECT_EQ(first.m_bPaused, 0);
    EXPECT_EQ(first.m_Anim.GetPattern(), 1);
    // The added time is the animation's total of 18 frames less one. For the second animation it
    // is 600 - 1 = 599, and it goes to frame 1 because frame 0 has no duration.
    EXPECT_EQ(first.m_Anim.m_Sequences[0][0].nDuration, 6 + 17);
    // Anime 2 (from step 84 back) skips 1116 steps at 2 a frame: 558 frames,
    // the first of them its untimed frame.
    const cAnimEntry& second = chara.m_AnimEntries.back();
    EXPECT_EQ(flow.m_AnimSchedule[1].m_nSkip, 1116);
    EXPECT_EQ(second.m_Anim.GetPattern(), 6);
    EXPECT_EQ(second.m_Anim.m_nTick, 557);
    EXPECT_EQ(second.m_Anim.m_Sequences[0][1].nDuration, 600 + 599);
}

// Every running flow of the character points into its own m_Def.
void ExpectOwnPointers(const cCharaBase& chara) {
    ASSERT_EQ(chara.m_Flows.size(), chara.m_Def.m_FlowList.size());
    for (std::size_t i = 0; i < chara.m_Flows.size(); ++i) {
        const cFlow& flow = chara.m_Flows[i];
        const cEdFlow& stored = chara.m_Def.m_FlowList[i];
        EXPECT_EQ(flow.m_nNo, static_cast<std::int32_t>(i));
        // Addresses are compared, not contents. After the vector of stored flows grows, an old
        // pointer could still lead to equal-looking data in freed memory or in another character.
        EXPECT_EQ(flow.m_pEdFlow, &stored);
        ASSERT_EQ(flow.m_KeyConds.size(), stored.m_KeyCondList.size());
        for (std::size_t k = 0; k < flow.m_KeyConds.size(); ++k) EXPECT_EQ(flow.m_KeyConds[k], &stored.m_KeyCondList[k]);
        EXPECT_EQ(flow.m_KeyReqs.size(), flow.m_KeyConds.size());
        ASSERT_EQ(flow.m_Commands.size(), stored.m_CommandList.size());
        for (std::size_t c = 0; c < flow.m_Commands.size(); ++c)
            EXPECT_EQ(flow.m_Commands[c].m_pEdCommand, &stored.m_CommandList[c]);
    }
}

// Two commands and two key conditions give each kind of pointer a second element to check, and the
// tag lets the order of the flows be read back.
cEdFlow Tagged(const char* tag, std::uint8_t id = 0) {
    cEdFlow flow = Flow(0, {Command(1, tag), Command(22, tag)});
    flow.m_KeyCondList.resize(2);
    flow.m_nId = id;
    return flow;
}

std::string Tags(const cCharaBase& chara) {
    std::string tags;
    // Read through the running command's pointer, so the string shows what the flow really refers
    // to after a move.
    for (const cFlow& flow : chara.m_Flows) tags += flow.m_Commands[0].m_pEdCommand->m_strText;
    return tags;
}

TEST(FlowBuild, AppendsInsertsAndCopiesPointIntoTheOwnDefinition) {
    PlayFixture fixture(Level(1));
    cCharaData def = testplay::CharaDef();
    def.m_FlowList = {Tagged("A"), Tagged("B")};
    cChara& chara = fixture.AddChara(def, 3, 3);
    chara.m_Def.m_FlowList.shrink_to_fit();  // the next growth must move every stored flow
    chara.m_Flows[1].m_bRunning = 1;
    const cVector<cEdFlow> added = {Tagged("X"), Tagged("Y")};
    // Position 1 puts X and Y before B. B moves to index 3 and has to keep its running mark there.
    chara.AddFlows(added, 0, true, 1);
    EXPECT_EQ(Tags(chara), "AXYB");
    EXPECT_EQ(chara.m_Flows[3].m_bRunning, 1);
    // Keys are handed out in order of creation, not by position: A and B took 0 and 1, so X gets 2
    // although it stands at index 1.
    EXPECT_EQ(chara.m_Flows[1].m_nKey, 2);
    ExpectOwnPointers(chara);

    chara.m_Def.m_FlowList.shrink_to_fit();
    chara.AddFlows(added, 0, true, -1);
    chara.m_Def.m_FlowList.shrink_to_fit();
    // The source is the very list that grows. Read in place, it would move away during the append,
    // so it has to be copied first. The six flows become twelve, and 99, past the end, means
    // append, as -1 does above.
    chara.AddFlows(chara.m_Def.m_FlowList, 0, true, 99);  // its own list, appended: copied first
    EXPECT_EQ(Tags(chara), "AXYBXYAXYBXY");
    ExpectOwnPointers(chara);

    // A plain copy would keep pointing into the first character's definition. The copy's flows
    // must be bound to its own.
    g_CharaList.push_back(chara);
    const cChara& copy = g_CharaList.back();
    ExpectOwnPointers(copy);
    EXPECT_NE(copy.m_Flows[0].m_pEdFlow, chara.m_Flows[0].m_pEdFlow);
}

TEST(FlowBuild, FlowsAreRemovedByTheirIdOrAll) {
    PlayFixture fixture(Level(1));
    cCharaData def = testplay::CharaDef();
    def.m_FlowList = {Tagged("A"), Tagged("B", 3), Tagged("C"), Tagged("D", 3)};
    cChara& chara = fixture.AddChara(def, 3, 3);
    for (const cFlow& flow : chara.m_Flows) {
        cAnimEntry& entry = chara.m_AnimEntries.emplace_back();
        // One entry for each flow, tied to it by the key alone, so that removing a flow can be
        // seen to take its animation along.
        entry.m_nKey = flow.m_nKey;
    }
    // Kept now, because after the removal index 1 belongs to C.
    const std::int32_t keyB = chara.m_Flows[1].m_nKey;
    chara.m_Flows[1].m_bRunning = 1;
    // No flow has the id 7, so the result is -1 and nothing changes. The next call removes both
    // flows with id 3, B while it is running and D while it is not.
    EXPECT_EQ(chara.RemoveFlows(7), -1);
    EXPECT_EQ(chara.RemoveFlows(3), 1);
    EXPECT_EQ(Tags(chara), "AC");
    ExpectOwnPointers(chara);
    EXPECT_EQ(chara.m_AnimEntries.size(), 2u);
    for (const cAnimEntry& entry : chara.m_AnimEntries) EXPECT_NE(entry.m_nKey, keyB);
    // A and C are left, both with id 0, and this call clears the flows, their stored forms and
    // their animations.
    EXPECT_EQ(chara.RemoveFlows(0), 0);
    EXPECT_TRUE(chara.m_Flows.empty());
    EXPECT_TRUE(chara.m_Def.m_FlowList.empty());
    EXPECT_TRUE(chara.m_AnimEntries.empty());
}

class TriggerPass : public ::testing::Test {
protected:
    // The record of handled commands is shared by all tests, so each starts by emptying it.
    TriggerPass() { testflow::Calls().clear(); }
    cChara& Build(std::vector<cEdFlow> flows) {
        cCharaData def = testplay::CharaDef();
        def.m_FlowList.assign(flows.begin(), flows.end());
        return fixture.AddChara(def, 3, 3);
    }
    PlayFixture fixture{Level(1)};
    // While this object lives, command 22 only records its tag, and the tests can see which flows
    // ran without the real command's effects.
    testflow::ScopedHandler status{22, testflow::RecordHandler};
};

TEST_F(TriggerPass, EachTriggerStartsItsOwnFlowsAndNineteenNone) {
    std::vector<cEdFlow> flows;
    // The flow's index equals its trigger. The wait of 9 tenths keeps a started flow running long
    // enough to be checked.
    for (std::int8_t trigger = 0; trigger <= 19; ++trigger) flows.push_back(Flow(trigger, {Command(1, {}, false, 9)}));
    cChara& chara = Build(flows);
    // 18 runs inside its start and has ended again; 19 waits for フローの操作.
    for (std::int32_t trigger = 0; trigger <= 18; ++trigger) {
        SCOPED_TRACE(trigger);
        chara.StartFlows(trigger);
        for (std::int32_t f = 0; f <= 19; ++f) EXPECT_EQ(chara.m_Flows[f].m_bRunning, f == trigger && f < 18) << f;
        // The flow of trigger 18 is no longer running after the call, so its start shows only in
        // this mark.
        EXPECT_EQ(chara.m_Flows[18].m_bStartedNow, trigger == 18);
        // Ending the flows and clearing the marks gives the next trigger a fresh character.
        // Otherwise flows from earlier rounds would still count as running.
        for (cFlow& flow : chara.m_Flows) flow.End(chara);
        chara.ClearFrameMarks();
    }
    EXPECT_EQ(fixture.Scene().m_pCurChara, nullptr);
}

TEST_F(TriggerPass, ARunGroupRunsOneFlowAtATimeAndStartsOnceAFrame) {
    cEdFlow first = Flow(0, {Command(22, "1")});
    cEdFlow second = Flow(0, {Command(22, "2")});
    // 26 is the last run group the tables hold. A later test uses 27 to step past them.
    first.m_nRunGroup = second.m_nRunGroup = 26;
    cEdFlow other = Flow(1, {Command(22, "o")});
    other.m_nRunGroup = 26;  // a run group binds only 常時 flows
    cChara& chara = Build({first, second, other});
    chara.StartFlows(0);
    EXPECT_EQ(chara.m_Flows[0].m_bRunning, 1);
    EXPECT_EQ(chara.m_Flows[1].m_bRunning, 0);
    // This flow has another trigger, so it starts even though the group is taken by the first
    // flow.
    chara.StartFlows(1);
    EXPECT_EQ(chara.m_Flows[2].m_bRunning, 1);

    chara.Act(0);  // the first ends in its first step
    // The group is free again, but that is not enough: the mark of a start in this frame still
    // blocks it until ClearFrameMarks.
    EXPECT_EQ(chara.m_GroupRunning[26], 0);
    chara.StartFlows(0);  // started this frame: the group waits for the next
    EXPECT_EQ(chara.m_Flows[0].m_bRunning, 0);
    EXPECT_EQ(chara.m_Flows[1].m_bRunning, 0);
    chara.ClearFrameMarks();
    chara.StartFlows(0);
    EXPECT_EQ(chara.m_Flows[0].m_bRunning, 1);
    // The search begins at the front of the list again, so the first flow wins once more and the
    // second does not get a turn.
    EXPECT_EQ(chara.m_Flows[1].m_bRunning, 0);
}

TEST_F(TriggerPass, TheStartDirectionIsTheFirstPressedOfTheRightInput) {
    g_Input.resize(2);
    g_Input[0].TrimKeyLog();
    g_Input[1].TrimKeyLog();
    // The two inputs hold different directions, 3 and 6, so the recorded start direction tells
    // which one was read.
    g_Input[0].m_DirLog[3][0] = KeyLogPair{1, 4};
    g_Input[1].m_DirLog[6][0] = KeyLogPair{1, 4};
    cChara& chara = Build({Flow(0, {Command(1, {}, false, 9)})});
    // The number is set to 1 and the character must still take direction 3 from input 0. The hero
    // with the same number takes 6 from input 1.
    chara.m_nInputNo = 1;  // only the hero reads its own input
    chara.StartFlows(0);
    EXPECT_EQ(chara.m_Flows[0].m_nStartDir, 3);
    cPlayer& hero = fixture.Hero();
    hero.m_nInputNo = 1;
    hero.m_Def.m_FlowList.push_back(Flow(0, {Command(1, {}, false, 9)}));
    hero.AddFlows(hero.m_Def.m_FlowList, 1, false);
    hero.StartFlows(0);
    EXPECT_EQ(hero.m_Flows[0].m_nStartDir, 6);
    // The inputs are global, so the list goes back to one entry for the tests that follow.
    g_Input.resize(1);
}

// The conditions are asked first; the key conditions (and their edge mark)
// only when the conditions hold.
TEST_F(TriggerPass, KeyConditionsAreAskedOnlyWhenTheConditionsHold) {
    cEdFlow flow = Flow(0, {Command(22, "k")});
    flow.m_CondList.resize(1);  // kind 0: never holds
    flow.m_KeyCondList.resize(1);
    flow.m_KeyCondList[0].m_Keys[2] = 1;
    flow.m_KeyCondList[0].m_bAnyTime = 1;
    cChara& chara = Build({flow});
    // Checked up front, since the rest of the test means nothing if the condition could hold.
    ASSERT_EQ(fixture.Scene().CheckFlowConditions(chara.m_Flows[0], chara), 0)
        << "a kind-0 condition never holds";
    g_Input[0].TrimKeyLog();
    // Direction 2 is what the key condition asks for, so the keys give no reason for the flow to
    // stay idle. Only the failed condition does.
    g_Input[0].m_DirLog[2][0] = KeyLogPair{1, 4};
    chara.m_Flows[0].m_bKeyHeld = 0;
    chara.StartFlows(0);
    EXPECT_EQ(chara.m_Flows[0].m_bRunning, 0);
    // Asking the key condition would have set this mark. Set too early, it would make a held key
    // look old once the conditions do hold.
    EXPECT_EQ(chara.m_Flows[0].m_bKeyHeld, 0);
}

TEST_F(TriggerPass, ARunGroupBeyondTheTablesMeetsTheCheckedAccess) {
    cEdFlow flow = Flow(0, {Command(22, "g")});
    flow.m_nRunGroup = 27;
    cChara& chara = Build({flow});
    chara.StartFlows(0);
    chara.Act(0);
    // The group's number is one past the last entry, and the flow still starts and runs its
    // command. The bad index leaves only a line in the report.
    EXPECT_EQ(testflow::TakeTags(), "g");
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("err V[27]"), std::string::npos);
}

}  // namespace

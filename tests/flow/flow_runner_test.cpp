// The flow runner over recording handlers: which commands one step runs,
// where the flow stands after it, and what flows do to themselves from
// inside a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_override.h"
#include "support/files.h"
#include "support/flow_builder.h"
#include "support/play_fixture.h"

namespace {

using testflow::ScopedHandler;
using testplay::PlayFixture;

// A command of a case: a tag, its kind, no-wait, its length in steps, and
// for a メッセージ its duration mode (0 until the advance key).
struct CommandPlan {
    // Becomes the command's text, by which the recorded calls and the OnRun hooks tell commands
    // apart.
    char tag;
    std::int32_t type = 22;
    bool noWait = false;
    // Build writes this into the running command. A waiting command of length 0 still takes one
    // step.
    std::int32_t length = 1;
    // Used for kind 19 only. The default of 2 makes a timed message, which sets no message mark; 0
    // sets it.
    std::int32_t duration = 2;
};

cEdFlow FlowOf(const std::vector<CommandPlan>& plans, std::int8_t trigger = 0) {
    std::vector<cEdCommand> commands;
    for (const CommandPlan& plan : plans) {
        cEdCommand command = testflow::Command(plan.type, std::string(1, plan.tag), plan.noWait);
        // Only kind 19 gets the duration; other kinds keep the parameter as testflow::Command made
        // it.
        if (plan.type == 19) command.m_Params[6] = plan.duration;
        commands.push_back(command);
    }
    return testflow::Flow(trigger, commands);
}

class Runner : public ::testing::Test {
protected:
    Runner() {
        // The call record and the hook outlive a single test, so each test starts by dropping what
        // the one before left.
        testflow::Calls().clear();
        testflow::OnRun() = nullptr;
    }
    // A hook may hold references to locals of the test body, which are gone by now; it is dropped
    // before the members are destroyed.
    ~Runner() override { testflow::OnRun() = nullptr; }

    // A character whose flows are these, each command with its length.
    cChara& Build(const std::vector<std::vector<CommandPlan>>& flows, std::int8_t trigger = 0) {
        cCharaData def = testplay::CharaDef();
        for (const auto& plans : flows) def.m_FlowList.push_back(FlowOf(plans, trigger));
        cChara& chara = fixture.AddChara(def, 3, 3);
        // The lengths go into the running commands after AddChara has made them, since the
        // definition built by FlowOf carries no length.
        for (std::size_t f = 0; f < flows.size(); ++f)
            for (std::size_t c = 0; c < flows[f].size(); ++c) chara.m_Flows[f].m_Commands[c].m_nLength = flows[f][c].length;
        return chara;
    }
    // Start takes no character, so the owner is named in m_pCurChara for the length of the call
    // and cleared again.
    void Start(cChara& chara, std::size_t f) {
        scene().m_pCurChara = &chara;
        chara.m_Flows[f].Start();
        scene().m_pCurChara = nullptr;
    }
    // One step of one flow as the character's step makes it.
    std::int32_t Step(cChara& chara, std::size_t f) {
        scene().m_pCurChara = &chara;
        const std::int32_t result = chara.m_Flows[f].Update();
        // A nonzero result means the flow has finished, and ending it is the caller's part. What a
        // test reads after a last step is therefore the state after End, with the remaining steps
        // at 0.
        if (result) chara.m_Flows[f].End(chara);
        scene().m_pCurChara = nullptr;
        return result;
    }
    cPlayScene& scene() { return fixture.Scene(); }

    // Declared before the handlers, so it is destroyed after them. The handlers below cover the
    // kinds that the plans of these tests use.
    PlayFixture fixture;
    ScopedHandler wait{1, testflow::RecordHandler};
    ScopedHandler move{2, testflow::RecordHandler};
    ScopedHandler operation{16, testflow::RecordHandler};
    ScopedHandler message{19, testflow::RecordHandler};
    ScopedHandler status{22, testflow::RecordHandler};
};

// Reads the record without emptying it, so it has to come before TakeTags.
std::string Marks() {
    std::string marks;
    for (const testflow::Call& call : testflow::Calls()) marks += static_cast<char>('0' + call.messageMark);
    return marks;
}

std::string Done(const cFlow& flow) {
    std::string done;
    for (const cCommand& command : flow.m_Commands) done += command.m_bDone ? '1' : '0';
    return done;
}

// One digit per command, so a length read through this must stay at 9 or below.
std::string Remaining(const cFlow& flow) {
    std::string left;
    for (const cCommand& command : flow.m_Commands) left += static_cast<char>('0' + command.m_nRemaining);
    return left;
}

struct Expect {
    const char* runs;   // tags of the commands run in the step
    const char* marks;  // the message mark each of them saw
    // 1 when the step finished the flow, 0 while it goes on.
    std::int32_t result;
    // In these cases it stands one past the furthest finished command, or on the last command when
    // the flow is over. With A (no-wait, 3 steps) and B (2 steps) both unfinished it stays at 0;
    // when B finishes it becomes 2, although A still runs.
    std::int32_t index;
    const char* done;
    const char* remaining;  // after the step (after End when it finished)
    // Set by a message of duration 0 and still there after End. A waiting command of another kind
    // already sees it cleared, while a no-wait one sees it and leaves it.
    std::int32_t mark;
};

struct StepCase {
    const char* name;
    std::vector<CommandPlan> commands;
    std::vector<Expect> steps;
};

TEST_F(Runner, OneStepRunsUpToTheFirstWaitingCommandThatGoesOn) {
    // In the first case A has 2 of its 3 steps left when B, the last waiting command, finishes.
    // The flow does not wait for A: it ends, A stays not done, and End takes its remaining steps
    // to 0.
    const std::vector<StepCase> cases = {
        {"a waiting command ends the flow while a no-wait one runs",
         {{'A', 22, true, 3}, {'B', 22, false, 1}},
         {{"AB", "00", 1, 1, "01", "00", 0}}},
        {"no-wait commands start with the waiting one after them",
         {{'A', 22, true}, {'B', 22, true}, {'C', 22, true}, {'D', 22, false, 2}},
         {{"ABCD", "0000", 0, 3, "1110", "0001", 0}, {"D", "0", 1, 3, "1111", "0000", 0}}},
        {"waiting commands of length 0 take a step each",
         {{'A', 22, false, 0}, {'B', 22, false, 0}},
         {{"A", "0", 0, 1, "10", "00", 0}, {"B", "0", 1, 1, "11", "00", 0}}},
        {"a long no-wait command runs on beside later ones",
         {{'A', 22, true, 3}, {'B', 22, false, 2}, {'C', 22, false, 2}},
         {{"AB", "00", 0, 1, "000", "210", 0},
          {"AB", "00", 0, 2, "010", "100", 0},
          {"AC", "00", 0, 2, "110", "001", 0},
          {"C", "0", 1, 2, "111", "000", 0}}},
        {"a key message shows the next one as its continuation",
         {{'M', 19, false, 1, 0}, {'N', 19, false, 1, 0}},
         {{"M", "0", 0, 1, "10", "00", 1}, {"N", "1", 1, 1, "11", "00", 1}}},
        {"a waiting command between clears the mark",
         {{'M', 19, false, 1, 0}, {'W', 1, false, 1}, {'N', 19, false, 1, 0}},
         {{"M", "0", 0, 1, "100", "000", 1}, {"W", "0", 0, 2, "110", "000", 0}, {"N", "0", 1, 2, "111", "000", 1}}},
        {"a no-wait command between keeps it",
         {{'M', 19, false, 1, 0}, {'X', 22, true, 1}, {'N', 19, false, 1, 0}},
         {{"M", "0", 0, 1, "100", "000", 1}, {"XN", "11", 1, 2, "111", "000", 1}}},
        {"a timed message sets no mark",
         {{'M', 19, false, 1, 2}, {'N', 19, false, 1, 0}},
         {{"M", "0", 0, 1, "10", "00", 0}, {"N", "0", 1, 1, "11", "00", 1}}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        cChara& chara = Build({c.commands});
        Start(chara, 0);
        const cFlow& flow = chara.m_Flows[0];
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE(s + 1);
            const Expect& e = c.steps[s];
            // Start may have recorded calls too, and only those of this step are to be compared.
            testflow::Calls().clear();
            EXPECT_EQ(Step(chara, 0), e.result);
            EXPECT_EQ(Marks(), e.marks);
            EXPECT_EQ(testflow::TakeTags(), e.runs);
            EXPECT_EQ(flow.m_nIndex, e.index);
            EXPECT_EQ(Done(flow), e.done);
            EXPECT_EQ(Remaining(flow), e.remaining);
            EXPECT_EQ(flow.m_bMessageMark, e.mark);
        }
        EXPECT_EQ(flow.m_bRunning, 0);
        // The cases share one fixture, so the character is removed before the next case builds its
        // own. The references chara and flow must not be used after this.
        g_CharaList.clear();
    }
}

TEST_F(Runner, ACommandRunsOnEveryStepOfItsLength) {
    cChara& chara = Build({{{'A', 22, false, 3}}});
    Start(chara, 0);
    EXPECT_EQ(Step(chara, 0), 0);
    EXPECT_EQ(Step(chara, 0), 0);
    EXPECT_EQ(Step(chara, 0), 1);
    EXPECT_EQ(testflow::TakeTags(), "AAA");
    // Only steps that leave the flow going are counted: three steps ran, and the one that finished
    // it adds nothing.
    EXPECT_EQ(chara.m_Flows[0].m_nSteps, 2);
}

// What a flow operation does to the current flow, tagged by the command.
void ActOnCurrentFlow(cCharaBase& chara, cCommand& command) {
    // The flow whose step is running the command, not necessarily the one a test started last.
    cFlow& flow = *PlayScene().m_pCurFlow;
    switch (command.m_pEdCommand->m_strText[0]) {
        // A break ends the pass after this command but leaves the flow running.
        case 'K': flow.m_bBreak = 1; break;
        case 'P':
            flow.Pause();
            flow.m_bBreak = 1;
            break;
        case 'S':
            flow.Stop(chara);
            flow.m_bBreak = 1;
            break;
        case 'D':
            // Both flags are needed: the flow's says which one goes, the character's that there is
            // something to remove. The flow is not erased here because its own step is still
            // running on it.
            flow.m_bDeleted = 1;
            chara.m_bFlowDeleted = 1;
            flow.m_bBreak = 1;
            break;
        case 'R':
            // Start runs while the old step is still in progress, so the break keeps that step
            // from going on through the commands of the new run.
            flow.End(chara);
            flow.Start();
            flow.m_bBreak = 1;
            break;
        case 'O':
            for (cFlow& other : chara.m_Flows)
                if (&other != &flow) {
                    // Ending alone would leave the others without a sign of what happened; the
                    // break is what their next step finds and clears.
                    other.End(chara);
                    other.m_bBreak = 1;
                }
            break;
        default: break;
    }
}

TEST_F(Runner, ABreakEndsThePassWithoutCountingTheStep) {
    testflow::OnRun() = ActOnCurrentFlow;
    cChara& chara = Build({{{'K', 22, false, 2}, {'B'}}});
    Start(chara, 0);
    EXPECT_EQ(Step(chara, 0), 0);
    // The break came while K had a step left, so the pass is not counted. The second pass finishes
    // K and is counted although K breaks it too.
    EXPECT_EQ(chara.m_Flows[0].m_nSteps, 0);
    EXPECT_EQ(Step(chara, 0), 0);  // K finishes; B starts next step
    EXPECT_EQ(chara.m_Flows[0].m_nSteps, 1);
    EXPECT_EQ(Step(chara, 0), 1);
    // K runs twice, so a broken pass still uses up one step of its length.
    EXPECT_EQ(testflow::TakeTags(), "KKB");
}

TEST_F(Runner, APausedFlowWaitsForItsResume) {
    testflow::OnRun() = ActOnCurrentFlow;
    cChara& chara = Build({{{'A'}, {'P'}, {'B'}}});
    Start(chara, 0);
    // A and P take the first two steps; the other three find the flow paused and run nothing.
    for (int step = 0; step < 5; ++step) chara.Act(0);
    EXPECT_EQ(testflow::TakeTags(), "AP");
    EXPECT_EQ(chara.m_Flows[0].m_bPaused, 1);
    EXPECT_EQ(chara.m_Flows[0].m_bRunning, 1);
    // Not started either while paused.
    chara.ClearFrameMarks();
    // Cleared by hand so that a running flow is not what holds StartFlows back, then set again so
    // that Resume finds the flow as the pause left it.
    chara.m_Flows[0].m_bRunning = 0;
    chara.StartFlows(0);
    EXPECT_EQ(chara.m_Flows[0].m_bRunning, 0);
    chara.m_Flows[0].m_bRunning = 1;
    chara.m_Flows[0].Resume();
    // The flow goes on at B, after the P that paused it, and as B is the last command this step
    // also ends it.
    chara.Act(0);
    EXPECT_EQ(testflow::TakeTags(), "B");
    EXPECT_EQ(chara.m_Flows[0].m_bRunning, 0);
}

TEST_F(Runner, AStoppedFlowKeepsRunningButNeverStepsOrStartsAgain) {
    testflow::OnRun() = ActOnCurrentFlow;
    cChara& chara = Build({{{'S', 22, false, 2}, {'B'}}});
    Start(chara, 0);
    for (int step = 0; step < 3; ++step) chara.Act(0);
    EXPECT_EQ(testflow::TakeTags(), "S");
    const cFlow& flow = chara.m_Flows[0];
    EXPECT_EQ(flow.m_bStopped, 1);
    EXPECT_EQ(flow.m_bRunning, 1);
    // S had one of its two steps left; stopping drops it, while the flow still counts as running.
    EXPECT_EQ(Remaining(flow), "00");
    chara.ClearFrameMarks();
    // Neither the start pass nor another step gets B to run: unlike a pause, the stop is not
    // lifted by anything done here.
    chara.StartFlows(0);
    chara.Act(0);
    EXPECT_EQ(testflow::TakeTags(), "");
}

TEST_F(Runner, ADeletedFlowIsRemovedAfterTheStep) {
    testflow::OnRun() = ActOnCurrentFlow;
    cChara& chara = Build({{{'D'}, {'B'}}, {{'C', 22, false, 5}}});
    Start(chara, 0);
    Start(chara, 1);
    chara.Act(0);
    // The second flow still gets its step in the same Act, so the removal comes after all flows
    // have been stepped.
    EXPECT_EQ(testflow::TakeTags(), "DC");
    ASSERT_EQ(chara.m_Flows.size(), 1u);
    ASSERT_EQ(chara.m_Def.m_FlowList.size(), 1u);
    // Removing the first entry moves the second from index 1 to 0 in both lists. Its number and
    // its pointers to the definition must follow, or they would refer to the old places.
    EXPECT_EQ(chara.m_Flows[0].m_nNo, 0);
    EXPECT_EQ(chara.m_Flows[0].m_pEdFlow, &chara.m_Def.m_FlowList[0]);
    EXPECT_EQ(chara.m_Flows[0].m_Commands[0].m_pEdCommand->m_strText, "C");
    EXPECT_EQ(chara.m_bFlowDeleted, 0);
}

TEST_F(Runner, AFlowRestartingItselfMarksTheRestartingCommandDone) {
    testflow::OnRun() = ActOnCurrentFlow;
    // As the last command: the flow reports finished and is ended.
    cChara& last = Build({{{'A'}, {'R', 22, false, 3}}});
    Start(last, 0);
    EXPECT_EQ(Step(last, 0), 0);
    // R has a length of 3 but finishes at once, because the restart inside it leaves no steps to
    // wait for. As it is the last command, the flow is over and the restart has no effect: A does
    // not run again.
    EXPECT_EQ(Step(last, 0), 1);
    EXPECT_EQ(last.m_Flows[0].m_bRunning, 0);
    EXPECT_EQ(testflow::TakeTags(), "AR");
    g_CharaList.clear();

    // As a waiting command in the middle: the new run stands on the next one.
    cChara& middle = Build({{{'R'}, {'B'}}});
    Start(middle, 0);
    EXPECT_EQ(Step(middle, 0), 0);
    // The restart put the flow back to its beginning, then R was marked done in the new run.
    // Without that R would run and restart the flow on every step, and B would never be reached.
    EXPECT_EQ(middle.m_Flows[0].m_nIndex, 1);
    EXPECT_EQ(Done(middle.m_Flows[0]), "10");
    EXPECT_EQ(Step(middle, 0), 1);
    EXPECT_EQ(testflow::TakeTags(), "RB");
}

TEST_F(Runner, EndingTheOtherFlowsBreaksThemUntilTheirNextStep) {
    testflow::OnRun() = ActOnCurrentFlow;
    cChara& chara = Build({{{'O'}, {'X'}}, {{'Y', 22, false, 9}}});
    Start(chara, 0);
    Start(chara, 1);
    chara.Act(0);
    // Y is missing although its flow comes later in the same Act: O had ended it before its turn.
    EXPECT_EQ(testflow::TakeTags(), "O");
    EXPECT_EQ(chara.m_Flows[1].m_bRunning, 0);
    EXPECT_EQ(chara.m_Flows[1].m_bBreak, 1);
    Start(chara, 1);
    // The break left by O does not hold back the new run: Y runs on the first step, and the flag
    // is gone after it.
    EXPECT_EQ(Step(chara, 1), 0);
    EXPECT_EQ(chara.m_Flows[1].m_bBreak, 0);
    EXPECT_EQ(testflow::TakeTags(), "Y");
}

// A character's step nested in another's (its death inside a command)
// leaves the outer step's pointers; one that ends the character leaves none.
TEST_F(Runner, AStepPutsBackThePointersItFoundUnlessItEndsTheCharacter) {
    cChara& outer = Build({{{'A', 22, false, 5}}});
    cChara& inner = Build({{{'B', 22, false, 5}}});
    Start(outer, 0);
    Start(inner, 0);
    // Set by hand to look as if outer were in the middle of its command when inner is stepped.
    scene().m_pCurChara = &outer;
    scene().m_pCurFlow = &outer.m_Flows[0];
    scene().m_pCurCommand = &outer.m_Flows[0].m_Commands[0];
    inner.Act(0);
    EXPECT_EQ(scene().m_pCurChara, &outer);
    EXPECT_EQ(scene().m_pCurFlow, &outer.m_Flows[0]);
    EXPECT_EQ(scene().m_pCurCommand, &outer.m_Flows[0].m_Commands[0]);
    testflow::OnRun() = [](cCharaBase& chara, cCommand&) { chara.m_nHP = 0; };
    // A result of 1 says the character is over. The outer pointers are cleared here rather than
    // put back, since the hook took the HP to 0 during the step.
    EXPECT_EQ(inner.Act(0), 1);
    EXPECT_EQ(scene().m_pCurChara, nullptr);
    EXPECT_EQ(scene().m_pCurFlow, nullptr);
    EXPECT_EQ(scene().m_pCurCommand, nullptr);
    EXPECT_EQ(testflow::TakeTags(), "BB");
}

// A ステージ開始前 flow runs its no-wait commands of kinds 16 and up at once;
// a nested start restores the current flow and command it found.
TEST_F(Runner, AStageStartFlowRunsInsideItsStartAndRestoresThePointers) {
    cCharaData def = testplay::CharaDef();
    def.m_FlowList.push_back(FlowOf({{'N', 16, true}, {'W', 1}}));
    def.m_FlowList.push_back(FlowOf({{'a', 22, true}, {'b', 2, true}, {'c', 22, false}, {'w', 1, true}, {'d', 16, true}},
                                    18));
    cChara& chara = fixture.AddChara(def, 3, 3);
    cFlow* seenFlow = nullptr;
    cCommand* seenCommand = nullptr;
    testflow::OnRun() = [&](cCharaBase& owner, cCommand& command) {
        // The nested start calls this hook again for a and d; without this return they would start
        // the flow over from inside itself.
        if (command.m_pEdCommand->m_strText != "N") return;
        owner.m_Flows[1].Start();
        // Read straight after the nested start, while N is still running, so these show what that
        // start put back.
        seenFlow = PlayScene().m_pCurFlow;
        seenCommand = PlayScene().m_pCurCommand;
    };
    Start(chara, 0);
    chara.Act(0);
    // Of the second flow only a and d run: b and w are of kinds below 16, and c is not a no-wait
    // command. They run between N and W because the whole flow takes place inside its Start.
    EXPECT_EQ(testflow::TakeTags(), "NadW");
    EXPECT_EQ(seenFlow, &chara.m_Flows[0]);
    EXPECT_EQ(seenCommand, &chara.m_Flows[0].m_Commands[0]);
    EXPECT_EQ(chara.m_Flows[1].m_bRunning, 0);
    // The skipped commands stay not done, yet the flow has ended.
    EXPECT_EQ(Done(chara.m_Flows[1]), "10001");
    // The trigger pass leaves the pointers it found.
    scene().m_pCurFlow = &chara.m_Flows[0];
    chara.ClearFrameMarks();
    chara.StartFlows(18);
    EXPECT_EQ(testflow::TakeTags(), "ad");
    EXPECT_EQ(scene().m_pCurFlow, &chara.m_Flows[0]);
    EXPECT_EQ(scene().m_pCurChara, nullptr);
}

TEST_F(Runner, StageStartFlowsStartingThemselvesOrEachOtherEnd) {
    // Restarting itself: one run of its command, then it ends.
    testflow::OnRun() = ActOnCurrentFlow;
    cChara& self = Build({{{'R', 22, true}, {'B', 22, true}}}, 18);
    self.StartFlows(18);
    // The start nested in R does not run R again, which would never come to an end, and the break
    // keeps B from running.
    EXPECT_EQ(testflow::TakeTags(), "R");
    EXPECT_EQ(self.m_Flows[0].m_bRunning, 0);
    g_CharaList.clear();

    // Two starting each other: each runs once.
    testflow::OnRun() = [](cCharaBase& chara, cCommand& command) {
        chara.m_Flows[command.m_pEdCommand->m_strText == "x" ? 1 : 0].Start();
    };
    cChara& pair = Build({{{'x', 22, true}}, {{'y', 22, true}}}, 18);
    pair.StartFlows(18);
    // x starts the second flow, whose y starts the first again; that inner start does not run x a
    // second time, and the pass does not run y again.
    EXPECT_EQ(testflow::TakeTags(), "xy");
    EXPECT_EQ(pair.m_Flows[0].m_bRunning, 0);  // restarted inside its own run, which then ended
    g_CharaList.clear();

    // A chain of 20: 16 run their commands, the 17th ends without them; the
    // pass then starts the three it has not met yet.
    testflow::OnRun() = [](cCharaBase& chara, cCommand& command) {
        // A gives index 1. T, the last, gives 20, which is the number of flows, so the chain stops
        // there.
        const std::size_t next = static_cast<std::size_t>(command.m_pEdCommand->m_strText[0] - 'A') + 1;
        if (next < chara.m_Flows.size()) chara.m_Flows[next].Start();
    };
    std::vector<std::vector<CommandPlan>> chain;
    for (char tag = 'A'; tag < 'A' + 20; ++tag) chain.push_back({{tag, 22, true}});
    cChara& deep = Build(chain, 18);
    deep.StartFlows(18);
    // Q, at index 16, is the one left out. R then begins a new chain that reaches S and T within
    // the limit. No letter comes twice, so the pass does not restart the flows the first chain has
    // run.
    EXPECT_EQ(testflow::TakeTags(), "ABCDEFGHIJKLMNOPRST");
    for (const cFlow& flow : deep.m_Flows) EXPECT_EQ(flow.m_bRunning, 0);
    // Reaching the limit leaves a line in the report file, so a chain cut short can be noticed.
    const std::string log = testfiles::Read("Report_Game.txt");
    EXPECT_NE(log.find("more than 16 deep"), std::string::npos) << log;
}

}  // namespace

// The runners of screen and character effects against the reference model
// of their steps (tests/reference/effect_runner.py): every play mode with
// and without loop, a time-counting and an interpolating kind, ascending and
// descending, and a run time of 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "flow/effects.h"
#include "flow/effects_fixture.h"
#include "support/reference.h"

namespace {

using flowtest::EffectKind;

struct RunnerCase {
    const char* kind;  // "time" or "value"
    std::int32_t time, p1, p2;
};

// Each frame's result and value, one line each, until the end.
std::string Expected(const char* form, const RunnerCase& c, std::int32_t mode, std::int32_t loop, int frames) {
    char arguments[128];
    std::snprintf(arguments, sizeof arguments, "%s %s %d %d %d %d %d %d", form, c.kind, c.time, c.p1, c.p2, mode,
                  loop, frames);
    return testref::Run("effect_runner.py", arguments);
}

template <class Runner, class StepFn>
std::string Trace(Runner& runner, StepFn step, int frames) {
    std::ostringstream out;
    for (int i = 0; i < frames; ++i) {
        const std::int32_t result = step(runner);
        char value[64];
        std::snprintf(value, sizeof value, "%.17g", runner.m_dCurrent);
        out << result << ' ' << value << '\n';
        if (result) break;
    }
    return out.str();
}

// The model prints Python's shortest form; both sides are read back as
// doubles, so the comparison is exact.
void ExpectSameRun(const std::string& got, const std::string& expected) {
    ASSERT_FALSE(expected.empty());
    std::istringstream a(got), b(expected);
    int frame = 0;
    for (std::string la, lb; std::getline(b, lb); ++frame) {
        ASSERT_TRUE(std::getline(a, la)) << "ended early at frame " << frame;
        int ra = 0, rb = 0;
        double va = 0, vb = 0;
        std::sscanf(la.c_str(), "%d %lf", &ra, &va);
        std::sscanf(lb.c_str(), "%d %lf", &rb, &vb);
        ASSERT_EQ(ra, rb) << "frame " << frame;
        ASSERT_EQ(va, vb) << "frame " << frame;
    }
    std::string rest;
    EXPECT_FALSE(std::getline(a, rest)) << "ran on after frame " << frame;
}

// 振動（横） and 分割（横）of the screen, 点滅 and 破裂 of a character.
constexpr RunnerCase kCases[] = {
    {"time", 10, 4, 4},  {"value", 10, 0, 32}, {"value", 7, 100, 3},
    {"value", 0, 5, 9},  {"time", 0, 0, 0},    {"value", 3, 640, 640},
};

class RunnerTest : public ::testing::TestWithParam<std::tuple<RunnerCase, int, int>> {
protected:
    void TearDown() override { g_Database.SetDefault(); }
};

TEST_P(RunnerTest, ScreenAndCharacterFormsFollowTheModel) {
    const auto& [c, mode, loop] = GetParam();
    const bool time = std::string(c.kind) == "time";
    flowtest::SetEffects({EffectKind<cScrEffectData>(time ? 2 : 4, c.time, c.p1, c.p2, 7)},
                         {EffectKind<cCharaEffectData>(time ? 6 : 1, c.time, c.p1, c.p2)});
    // Long enough for a forward and a backward run of the slowest case, and
    // to see a loop restart several times.
    const int frames = loop ? 500 : 2000;

    cScrEffect screen;
    screen.Start(1, mode, loop);
    const std::int32_t to = time ? std::max(c.time, 1) : 0;
    const std::string gotScreen = Trace(
        screen,
        [&](cScrEffect& e) {
            const std::int32_t* p = e.m_pRecord->m_Params;
            return time ? e.Step(0, to, e.m_dStep) : e.Step(p[1], p[2], e.m_dStep);
        },
        frames);
    ExpectSameRun(gotScreen, Expected("screen", c, mode, loop, frames));

    cCharaEffect chara;
    chara.Start(1, mode, loop);
    ExpectSameRun(Trace(chara, [](cCharaEffect& e) { return e.Step(); }, frames),
                  Expected("chara", c, mode, loop, frames));
}

std::string CaseName(const ::testing::TestParamInfo<RunnerTest::ParamType>& info) {
    const auto& [c, mode, loop] = info.param;
    return std::string(c.kind) + "_T" + std::to_string(c.time) + "_from" + std::to_string(c.p1) + "_to" +
           std::to_string(c.p2) + "_mode" + std::to_string(mode) + (loop ? "_loop" : "");
}

INSTANTIATE_TEST_SUITE_P(ModesAndLoops, RunnerTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(0, 1, 2, 3),
                                            ::testing::Values(0, 1)),
                         CaseName);

// The runner's state at start and at a turn of 往復.
TEST(RunnerState, StartCopiesTheRowAndBackAndForthTurnsOnce) {
    flowtest::SetEffects({EffectKind<cScrEffectData>(1, 1, 10, 20, 30, 40)});
    cScrEffect e;
    e.m_nCounter = 9;
    e.Start(1, 1, 0);
    EXPECT_EQ(e.m_nNumber, 1);
    EXPECT_EQ(e.m_pRecord, &g_Database.m_ScrEffectsRev[1]);
    EXPECT_EQ(e.m_bReversed, 1);
    EXPECT_EQ(e.m_nCounter, 0);
    // 移動 reversed starts at the stored end (30, 40).
    EXPECT_EQ(e.m_nExtra1, 30);
    EXPECT_EQ(e.m_nExtra2, 40);

    // 往復 plays the row forward, turns once to the reversed row, plays it
    // as long, and ends.
    e.Start(1, 2, 0);
    EXPECT_EQ(e.m_pRecord, &g_Database.m_ScrEffects[1]);
    int forward = 0, frames = 0;
    for (std::int32_t ended = 0; !ended && frames < 100;) {
        ended = e.Step(0, 1, e.m_dStep);
        ++frames;
        if (!forward && e.m_bReversed) {
            forward = frames;
            EXPECT_EQ(e.m_pRecord, &g_Database.m_ScrEffectsRev[1]);
            EXPECT_EQ(e.m_dCurrent, 0.0);
        }
    }
    EXPECT_GT(forward, 6);
    EXPECT_EQ(frames, 2 * forward);
    g_Database.SetDefault();
}

}  // namespace

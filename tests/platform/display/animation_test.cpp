#include "platform/display/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/main_window_probe.h"

namespace {

// One call on the animation and what it must answer: 'U' Update (its
// pattern), 'S' Set and 'C' Change (1 for true), 'P' GetPattern.
struct Op {
    char kind;
    std::int32_t sequence = 0;
    bool force = false;
    std::int32_t result = 0;
};
Op U(std::int32_t pattern) { return {'U', 0, false, pattern}; }
Op P(std::int32_t pattern) { return {'P', 0, false, pattern}; }
Op S(std::int32_t sequence, bool force, bool result) { return {'S', sequence, force, result}; }
Op C(std::int32_t sequence, bool force, bool result) { return {'C', sequence, force, result}; }

struct Case {
    const char* name;
    std::vector<AnimSteps> tables;
    std::vector<Op> ops;
};

TEST(Animation, SequencesPlayTheirStepsAndEndCodes) {
    const AnimSteps loop{{5, 2, 0}, {6, 2, 0}, {-2, 0, 0}};
    const AnimSteps hold{{3, 1, 0}, {-1, 0, 0}};
    const Case cases[] = {
        // The first call after a set already counts a tick.
        {"loop", {loop}, {U(5), U(6), U(6), U(5), U(5), U(6), U(6), U(5)}},
        {"hold", {{{5, 1, 0}, {6, 2, 0}, {-1, 0, 0}}}, {U(6), U(6), U(6), U(6), U(6), P(6)}},
        // Durations of 0 show each step for one tick.
        {"no time", {{{1, 0, 1}, {2, 0, 1}, {-2, 0, 1}}}, {U(2), U(1), U(2), U(1)}},
        // The switch is forced past the no-interrupt flag.
        {"switch",
         {{{1, 1, 1}, {-3, 4, 0}}, hold, hold, hold, {{9, 5, 0}, {8, 1, 0}, {-1, 0, 0}}},
         {U(9), P(9), U(9), U(9), U(9), U(9), U(8)}},
        // An ended sequence keeps its end code and is never stepped past.
        {"ended", {{{3, 1, 0}, {-4, 0, 0}}}, {U(-4), U(-4), U(-4), P(-4)}},
        {"only an end step", {{{-1, 0, 0}}}, {U(-1), U(-1), P(-1)}},
        {"only a loop step", {{{-2, 0, 1}}}, {U(-2), U(-2)}},
        {"no interrupt",
         {{{1, 3, 1}, {-1, 0, 0}}, hold},
         {U(1), S(1, false, false), U(1), P(1), S(1, true, true), U(3), P(3), S(0, false, true), U(1)}},
        // A sequence is restarted by Set, not by Change.
        {"change", {loop, hold}, {U(5), U(6), C(0, false, true), U(6), S(0, false, true), U(5), C(1, false, true), U(3)}},
        {"no sequences", {}, {U(0), P(0), S(2, false, true), U(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowProbe window;
        std::vector<const AnimSteps*> list;
        for (const AnimSteps& table : c.tables) list.push_back(&table);
        list.push_back(nullptr);
        cAnimation anim;
        anim.Build(list.data());
        for (std::size_t i = 0; i < c.ops.size(); ++i) {
            const Op& op = c.ops[i];
            std::int32_t got = 0;
            switch (op.kind) {
                case 'U': got = anim.Update(); break;
                case 'P': got = anim.GetPattern(); break;
                case 'S': got = anim.Set(op.sequence, op.force); break;
                default: got = anim.Change(op.sequence, op.force); break;
            }
            EXPECT_EQ(got, op.result) << "call " << i << " " << op.kind;
        }
        // Nothing was read out of range.
        EXPECT_EQ(window.Count(WM_CLOSE), 0);
    }
}

TEST(Animation, BuildCopiesEachTableUpToItsEndStep) {
    MainWindowProbe window;
    const AnimSteps tail{{1, 1, 0}, {-4, 0, 0}, {99, 1, 0}};
    const AnimSteps ended{{-4, 0, 0}, {5, 1, 0}};
    const AnimSteps open{{7, 1, 0}, {8, 1, 0}};  // no end step: held at its last
    const AnimSteps* list[] = {&tail, &ended, &open, nullptr};
    cAnimation anim;
    anim.m_nSequence = 2;
    anim.m_nStep = 1;
    anim.m_nTick = 5;
    anim.Build(list);
    ASSERT_EQ(anim.m_Sequences.size(), 3u);
    EXPECT_EQ(anim.m_Sequences[0], (AnimSteps{{1, 1, 0}, {-4, 0, 0}}));
    EXPECT_EQ(anim.m_Sequences[1], (AnimSteps{{-4, 0, 0}}));
    EXPECT_EQ(anim.m_Sequences[2], (AnimSteps{{7, 1, 0}, {8, 1, 0}, {-1, 0, 0}}));
    EXPECT_EQ(anim.m_nSequence + anim.m_nStep + anim.m_nTick, 0);
    anim.Set(2, true);
    EXPECT_EQ(anim.Update(), 8);
    EXPECT_EQ(anim.Update(), 8);

    // A null list leaves everything as it was.
    anim.Build(nullptr);
    EXPECT_EQ(anim.m_Sequences.size(), 3u);
    EXPECT_EQ(anim.m_nSequence, 2);
    EXPECT_EQ(window.Count(WM_CLOSE), 0);
}

}  // namespace

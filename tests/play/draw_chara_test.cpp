// One character in the frame drawing: the pattern its animations choose, the
// gauges over it, the death drawing, the steps of characters nobody sees,
// and the character-effect draw modes.
#include "draw_fixture.h"

#include "data/database/runtime_tables.h"
#include "data/stage/stage_data.h"
#include "platform/display/effects.h"
#include "play/play_globals.h"

namespace {

using drawtest::DrawTest;
using drawtest::PlayFixture;

// An animation of one sequence: (pattern, ticks) steps, then a loop (-2) or
// the end (-4).
void Animate(cAnimation& anim, std::initializer_list<AnimFrame> steps) {
    const AnimSteps table(steps);
    const AnimSteps* tables[] = {&table, nullptr};
    anim.Build(tables);
}

cAnimEntry Entry(std::int32_t paused, std::int32_t first, std::int32_t second, std::int32_t pattern) {
    cAnimEntry entry;
    Animate(entry.m_Anim, {{pattern, 100, 0}, {-1, 0, 0}});
    entry.m_bPaused = paused;
    entry.m_nFirstSteps = first;
    entry.m_nSecondSteps = second;
    return entry;
}

// The CharaEffect entries the tests use, by number.
void SetEffects() {
    cVector<cCharaEffectData>& effects = g_Database.m_CharaEffects;
    effects.assign(8, cCharaEffectData{});
    const std::int32_t kinds[] = {0, 6, 11, 16, 17, 0, 14, 1};
    for (std::size_t i = 0; i < effects.size(); ++i) effects[i].m_nType = kinds[i];
    effects[1].m_Params[1] = 2;  // blinking every 2 frames
}

class CharaDraw : public DrawTest {
protected:
    // A character at the top-left corner of the stage, its sprite put at
    // (200, 200) on the screen: image 0, pattern 0, facing left (colour 160
    // in its left half, 161 in its right half).
    cChara& Sprite(std::int32_t size = 1) {
        cCharaData def = testplay::CharaDef();
        def.m_nSize = static_cast<std::int8_t>(size);
        cChara& chara = m_pStage->AddChara(def, 0, 0);
        chara.m_bFaceRight = 0;
        chara.m_rcScreen = RectI{200, 200, 200 + chara.m_nDrawW - 1, 200 + chara.m_nDrawH - 1};
        return chara;
    }
};

// Of the entries not paused, with their (first, second) step counters.
TEST_P(CharaDraw, PatternSelection) {
    Stage();
    struct Case {
        std::vector<std::array<std::int32_t, 3>> entries;  // paused, first, second
        std::int32_t shown;  // the entry's index, -1 the main animation
    };
    const Case cases[] = {
        {{}, -1},
        {{{0, 0, 5}}, 0},
        {{{0, 0, 5}, {0, 0, 3}}, 0},             // without a first count only when none is chosen
        {{{0, 1, 5}, {0, 1, 3}}, 1},             // the smaller second count
        {{{0, 1, 3}, {0, 1, 5}}, 0},
        {{{1, 1, -9}, {0, 0, 7}}, 1},            // a paused entry is skipped
        {{{0, 0, 4}, {0, 1, 9}}, 1},
        {{{0, 1, 4}, {0, 0, 1}}, 0},
        {{{0, 1, -2}, {0, 0, 5}, {0, 1, -1}}, 2},  // at or below 0 after one: the lock
        {{{0, 1, -2}, {0, 1, -1}, {0, 1, -5}, {0, 1, 0}}, 3},  // locked: the largest at or below 0
        {{{0, 1, -2}, {0, 1, -1}, {0, 1, 3}}, 1},  // locked: above 0 never
    };
    cChara& chara = Sprite();
    Animate(chara.m_Anim, {{9, 100, 0}, {-2, 0, 0}});
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(n);
        chara.m_AnimEntries.clear();
        std::int32_t pattern = 20;
        for (const auto& e : cases[n].entries) chara.m_AnimEntries.push_back(Entry(e[0], e[1], e[2], pattern++));
        EXPECT_EQ(chara.StepPattern(1), cases[n].shown < 0 ? 9 : 20 + cases[n].shown);
        EXPECT_EQ(chara.m_nShownPattern, cases[n].shown < 0 ? 9 : 20 + cases[n].shown);
    }
}

// Unless frozen, the main animation and the running entries advance; an
// entry that finished goes, the others count their second counter down.
TEST_P(CharaDraw, PatternStepAdvancesAndRemovesFinishedEntries) {
    Stage();
    cChara& chara = Sprite();
    Animate(chara.m_Anim, {{3, 1, 0}, {4, 1, 0}, {-2, 0, 0}});
    chara.m_AnimEntries.push_back(Entry(0, 0, 5, 30));
    cAnimEntry& once = chara.m_AnimEntries.emplace_back();
    Animate(once.m_Anim, {{31, 1, 0}, {-4, 0, 0}});
    chara.m_AnimEntries.push_back(Entry(1, 0, 5, 32));
    chara.StepPattern(1);
    EXPECT_EQ(chara.m_Anim.GetPattern(), 3);
    EXPECT_EQ(chara.m_AnimEntries.size(), 3u);
    EXPECT_EQ(chara.StepPattern(0), 30);
    EXPECT_EQ(chara.m_Anim.GetPattern(), 4);
    ASSERT_EQ(chara.m_AnimEntries.size(), 2u);
    EXPECT_EQ(chara.m_AnimEntries.front().m_nSecondSteps, 4);
    EXPECT_EQ(chara.m_AnimEntries.back().m_nSecondSteps, 5) << "a paused entry stays as it is";
}

// x = centre - 25, HP at top - 3, SP at top - 7; the pieces by the
// Accessory bitmap's height (rows from 128 in 16s, or from 208 in 2s).
TEST_P(CharaDraw, GaugesWithEitherAccessory) {
    Stage();
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        Load(49, tall ? "Accessory" : "AccessoryShort", DD_MEMORY_DRIVER);
        const int band = tall ? 70 : 50;  // colours of the bands: frame, long bar, short bar, loss, gain
        cChara& chara = Sprite();
        chara.m_HPGauge = cGauge{120, 5.7, 0.05, 20};
        chara.m_SPGauge = cGauge{120, -4.2, -0.1, 30};
        Prefill();
        chara.DrawGauges(g_sdBack);
        const int x = 216 - 25, hp = 197, sp = 193;
        EXPECT_EQ(At(x + 14, hp), Colour(band + 1)) << "the bar";
        EXPECT_EQ(At(x + 15, hp + 1), Colour(band + 4)) << "a gain of 5 ends at the bar's end";
        EXPECT_EQ(At(x + 19, hp), Colour(band + 4));
        EXPECT_EQ(At(x + 20, hp), Colour(band)) << "the frame";
        EXPECT_EQ(At(x + 49, hp), Colour(band));
        EXPECT_EQ(At(x + 50, hp), Colour(kUntouched));
        EXPECT_EQ(At(x, hp + 2), Colour(kUntouched));
        EXPECT_EQ(At(x + 29, sp), Colour(band + 1 + 10)) << "SP's bar from column 64";
        EXPECT_EQ(At(x + 30, sp), Colour(band + 3 + 10)) << "a loss of 4 after the bar";
        EXPECT_EQ(At(x + 33, sp), Colour(band + 3 + 10));
        EXPECT_EQ(At(x + 34, sp), Colour(band));
        EXPECT_EQ(chara.m_HPGauge.m_nFrames, 119);
        EXPECT_DOUBLE_EQ(chara.m_HPGauge.m_dChange, 5.65);
        for (int i = 2; i <= 60; ++i) chara.DrawGauges(g_sdBack);
        EXPECT_NEAR(chara.m_HPGauge.m_dChange, 2.7, 1e-9);
        chara.DrawGauges(g_sdBack);  // frames 59: the change goes, its step stays
        EXPECT_EQ(chara.m_HPGauge.m_dChange, 0);
        EXPECT_EQ(chara.m_HPGauge.m_dChangePerFrame, 0.05);
        Prefill();
        chara.DrawGauges(g_sdBack);
        EXPECT_EQ(At(x + 15, hp), Colour(band + 1)) << "no gain drawn any more";
        for (int i = 63; i <= 120; ++i) chara.DrawGauges(g_sdBack);
        Prefill();
        chara.DrawGauges(g_sdBack);
        EXPECT_EQ(chara.m_HPGauge.m_nFrames, 0);
        EXPECT_EQ(At(x + 49, hp), Colour(kUntouched)) << "a gauge shows 120 frames";
    }
}

// A character without a death effect leaves in the frame it dies; one whose
// effect has a kind outside the table ends it at once, drawn plainly.
TEST_P(CharaDraw, DeadCharactersLeaveWhenTheirDrawingEnds) {
    Stage();
    SetEffects();
    g_StageData.m_Backgrounds = {};
    cChara& plain = Sprite();
    plain.m_bDead = 1;
    Scene().DrawFrame(1, 0, 1, 1);
    EXPECT_TRUE(g_CharaList.empty());
    for (const auto& list : Scene().m_LayerLists) EXPECT_TRUE(list.empty() || list.front() == &Player[P1]);

    for (const std::int32_t damaged : {4, 5}) {
        SCOPED_TRACE(damaged);
        cChara& chara = Sprite();
        chara.m_bOnScreen = 1;
        Scene().DrawFrame(1, 0, 1, 1);
        const RectI r = chara.m_rcScreen;
        chara.m_bDead = 1;
        chara.m_CharaEffect.m_nNumber = damaged;
        Prefill();
        Scene().DrawFrame(1, 1, 0, 1);
        EXPECT_TRUE(g_CharaList.empty()) << "ended in a held frame too";
        EXPECT_EQ(At(r.left + 4, r.top + 20), Colour(160)) << "drawn plainly once";
    }
    const std::string log = drawtest::ReportLog();
    EXPECT_NE(log.find("character effect 4 has kind 17"), std::string::npos);
    EXPECT_NE(log.find("character effect 5 has kind 0"), std::string::npos);
}

// A started death effect runs one step a drawn frame, none in held frames,
// and the character leaves on the frame its runner reports the end: 0 to 6
// by 1 ends on the 7th step.
TEST_P(CharaDraw, DeathEffectRunsToItsEndThenTheCharacterLeaves) {
    Stage();
    SetEffects();
    cVector<cCharaEffectData>& effects = g_Database.m_CharaEffects;
    effects[7].m_Params[0] = 1;  // T: 6 frames from p1 0 to p2 6
    effects[7].m_Params[2] = 6;
    BuildEffectRows();
    cChara& chara = Sprite();
    chara.m_bDead = 1;
    chara.m_CharaEffect.Start(7, 0, 0);
    for (int step = 1; step <= 6; ++step) {
        Scene().DrawFrame(1, 0, 1, 1);
        ASSERT_EQ(g_CharaList.size(), 1u) << "step " << step;
        EXPECT_DOUBLE_EQ(chara.m_CharaEffect.m_dCurrent, step);
        Scene().DrawFrame(1, 1, 0, 1);
        EXPECT_DOUBLE_EQ(chara.m_CharaEffect.m_dCurrent, step) << "a held frame steps nothing";
    }
    Scene().DrawFrame(1, 0, 1, 1);
    EXPECT_TRUE(g_CharaList.empty());
}

// The dead player asks for the miss when its death counter passes the frame
// rate; held frames and a running death effect do not count.
TEST_P(CharaDraw, DeadPlayerAsksForTheMissAfterFrameRatePlusOne) {
    Stage();
    SetEffects();
    cPlayScene& scene = Scene();
    cPlayer& hero = Player[P1];
    hero.m_bDead = 1;
    hero.m_CharaEffect.m_nNumber = 1;
    for (int frame = 0; frame < 100; ++frame) scene.DrawPlayer(0);
    EXPECT_EQ(hero.m_nDeathFrames, 0) << "the effect runs";
    hero.m_CharaEffect.m_nNumber = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        scene.DrawPlayer(0);
        scene.DrawPlayer(1);
    }
    EXPECT_EQ(hero.m_nDeathFrames, 60);
    EXPECT_EQ(scene.m_bMissRequest, 0);
    scene.DrawPlayer(0);
    EXPECT_EQ(scene.m_bMissRequest, 1);
    EXPECT_EQ(hero.m_bDead, 1) << "the miss itself is the frame of play's";
}

// Nobody sees a hidden or off-screen acting character; in held frames it
// steps all the same, but not where a key decides how many there are (a
// key-wait hold, the pause) nor in the fade-in, which a retry skips.
TEST_P(CharaDraw, UnseenCharactersStepOnlyInHeldFramesPlayCounts) {
    Stage();
    SetEffects();
    g_StageData.m_Backgrounds = {};
    cPlayScene& scene = Scene();
    cChara& away = Sprite();
    away.m_bActing = 1;
    away.m_bOnScreen = 0;
    cChara& hidden = Sprite();
    hidden.m_bOnScreen = 1;
    hidden.m_Def.m_bHidden = 1;
    struct Case {
        std::int32_t state, play, hold, keyWait;
        bool steps;
    };
    const Case cases[] = {{2, 1, 0, 0, true},  {1, 0, 0, 0, true},  {2, 0, 1, 0, true},
                          {2, 0, 1, 1, false}, {3, 0, 0, 0, false}, {0, 0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.hold << c.keyWait);
        scene.m_nState = c.state;
        scene.m_bHoldRunning = c.hold;
        scene.m_WaitState.m_bKeyWait = c.keyWait;
        for (cChara* chara : {&away, &hidden}) {
            Animate(chara->m_Anim, {{3, 1, 0}, {4, 1, 0}, {-2, 0, 0}});
            chara->m_CharaEffect.m_nNumber = 1;
            chara->m_CharaEffect.m_nExtra1 = 0;
        }
        if (c.play)
            scene.DrawFrame(1, 0, 1, 1);
        else
            scene.DrawFrame(0, 1, 0, 1);
        for (cChara* chara : {&away, &hidden}) {
            EXPECT_EQ(chara->m_Anim.GetPattern(), c.steps ? 4 : 3);
            EXPECT_EQ(chara->m_CharaEffect.m_nExtra1, c.steps ? 1 : 0) << "the effect's blink counter";
        }
    }
}

// Kind 0 is the plain sprite; 6 shows it in phases of the entry's period,
// counting unless frozen; 11 grows it by value - 32 about its centre.
TEST_P(CharaDraw, PlainBlinkingAndGrowingModes) {
    Stage();
    SetEffects();
    cChara& chara = Sprite();
    Prefill();
    EXPECT_EQ(chara.Draw(g_sdBack, 0), 0);
    EXPECT_EQ(At(200, 200), Colour(160));
    EXPECT_EQ(At(231, 231), Colour(161));
    EXPECT_EQ(At(232, 231), Colour(kUntouched));

    chara.m_CharaEffect.m_nNumber = 1;
    const std::int32_t freeze[] = {0, 0, 1, 0, 0, 0};
    const bool shown[] = {true, true, false, false, false, true};
    for (int frame = 0; frame < 6; ++frame) {
        Prefill();
        chara.Draw(g_sdBack, freeze[frame]);
        EXPECT_EQ(At(205, 205), Colour(shown[frame] ? 160 : kUntouched)) << frame;
    }

    chara.m_CharaEffect.m_nNumber = 2;
    chara.m_CharaEffect.m_nEnd = 64;  // an interval the unstepped value stays inside
    chara.m_CharaEffect.m_dCurrent = 40.9;  // 8 wider: (196, 196) to (235, 235)
    Prefill();
    chara.Draw(g_sdBack, 0);
    EXPECT_EQ(At(196, 196), Colour(160));
    EXPECT_EQ(At(195, 196), Colour(kUntouched));
    EXPECT_EQ(At(235, 235), Colour(161));
    EXPECT_EQ(At(236, 235), Colour(kUntouched));
    chara.m_CharaEffect.m_dCurrent = 24;  // 8 narrower: (204, 204) to (227, 227)
    Prefill();
    chara.Draw(g_sdBack, 0);
    EXPECT_EQ(At(203, 210), Colour(kUntouched));
    EXPECT_EQ(At(204, 210), Colour(160));
    EXPECT_EQ(At(227, 210), Colour(161));
    EXPECT_EQ(At(228, 210), Colour(kUntouched));
}

// Kind 16 blurs in true colour and, at 8 bits, shifts toward colour 31 by
// the value instead.
TEST_P(CharaDraw, BlurModeShiftsColoursAtEightBits) {
    Stage();
    SetEffects();
    cChara& chara = Sprite();
    chara.m_CharaEffect.m_nNumber = 3;
    chara.m_CharaEffect.m_dCurrent = 2;
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) g_BlendTable[static_cast<std::size_t>(a + 256 * b)] = static_cast<std::uint8_t>(a + b);
    Prefill();
    chara.Draw(g_sdBack, 1);
    if (Bits() == 8) {
        EXPECT_EQ(At(205, 205), 31u + 31u + 160u);
        return;
    }
    // Radius 2: columns 14 to 17 around the halves' border, 160 (0, 160, 0)
    // twice and 161 (8, 160, 0) twice.
    SurfaceData expected = display_test::Entry(640, 480);
    FxBlur(expected, 200, 200, 32, 32, 2, 2, g_SurfaceTable[22], 0, 0, true);
    EXPECT_EQ(At(216, 216), display_test::At(expected, 216, 216));
    if (Bits() == 32) {
        EXPECT_EQ(At(216, 216), 4u << 16 | 160u << 8);
    }
    EXPECT_EQ(At(200, 200), display_test::At(expected, 200, 200));
}

// A sprite at scale 2 is stretched into the work surface at (0, 0) and
// drawn from there: each source pixel twice in each direction.
TEST_P(CharaDraw, ScaledSpriteThroughTheWorkSurface) {
    Stage();
    SetEffects();
    cChara& chara = Sprite(2);
    ASSERT_EQ(chara.m_nDrawW, 64);
    chara.m_CharaEffect.m_nNumber = 6;  // translucent, shown in its first phase
    DDClear(g_SurfaceTable[68], 0);
    Prefill();
    chara.Draw(g_sdBack, 1);
    EXPECT_EQ(display_test::At(g_SurfaceTable[68], 31, 63), Colour(160));
    EXPECT_EQ(display_test::At(g_SurfaceTable[68], 32, 0), Colour(161));
    EXPECT_EQ(display_test::At(g_SurfaceTable[68], 64, 0), Colour(0));
    chara.m_CharaEffect.m_nNumber = 0;
    Prefill();
    chara.Draw(g_sdBack, 1);
    EXPECT_EQ(At(231, 263), Colour(160));
    EXPECT_EQ(At(232, 200), Colour(161));
    EXPECT_EQ(At(264, 200), Colour(kUntouched));
}

INSTANTIATE_TEST_SUITE_P(Depths, CharaDraw, ::testing::Values(8, 16, 32));

}  // namespace

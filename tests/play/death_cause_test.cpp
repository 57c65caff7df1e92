// The player's death causes as the passes of a sub-step find them: squeezed
// by an auto-scroll against a wall, pushed into a wall by a block character,
// lifted into a ceiling, and the grace after a change between walking and
// flying.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/stage/stage_data.h"
#include "play/frame_passes.h"
#include "play/removal.h"

namespace {

using judgetest::BeginSubStep;
using judgetest::BlockCharaPass;
using judgetest::BlockDef;
using judgetest::PlayerPass;
using judgetest::Px;
using judgetest::Put;
using judgetest::PutOn;
using judgetest::SetCell;
using testplay::PlayFixture;

// The causes of sub-steps 1 to count, "" where the player lives; the run
// stops at the first death. graceAt: the sub-step in whose flows the player
// changes between walking and flying (its grace is 2 after Act).
template <class Mover>
std::vector<std::string> Causes(cPlayer& hero, std::int32_t count, std::int32_t graceAt, Mover move) {
    std::vector<std::string> causes;
    for (std::int32_t step = 1; step <= count; ++step) {
        BeginSubStep();
        move();
        if (step == graceAt) hero.m_nGrace = 3;
        causes.push_back(PlayerPass(hero));
        if (!causes.back().empty()) break;
    }
    return causes;
}

class DeathCauseTest : public ::testing::Test {
protected:
    DeathCauseTest() : fixture(testplay::OpenStage(60, 30, 5, 19, 20)) {
        // Settled on the floor.
        for (std::int32_t i = 0; i < 10; ++i) {
            BeginSubStep();
            PlayerPass(hero());
        }
    }
    cPlayer& hero() { return fixture.Hero(); }
    PlayFixture fixture;
};

TEST_F(DeathCauseTest, AnAutoScrollPushingTheHeroIntoAWallSqueezesIt) {
    SetCell(11, 19, BlockDef(1));
    cScroll& scroll = fixture.Scene().m_ScrollX;
    for (const std::int32_t graceAt : {0, 1}) {
        SCOPED_TRACE(graceAt);
        PutOn(hero(), Px(11) - 16, hero().m_dBottom);
        scroll.SetAutoScroll(1, 30);
        scroll.m_dPos = hero().m_dX - 1;
        const std::vector<std::string> causes = Causes(hero(), 6, graceAt, [&] { scroll.Step(); });
        const std::vector<std::string> expected =
            graceAt ? std::vector<std::string>{"", "", "sp"} : std::vector<std::string>{"sp"};
        EXPECT_EQ(causes, expected);
        hero().m_bDead = 0;
    }
}

// A platform on the floor pushes the hero right, into a wall block.
TEST_F(DeathCauseTest, ABlockCharacterPushingTheHeroIntoAWallCrushesIt) {
    SetCell(14, 19, BlockDef(1));
    const auto run = [&](std::int32_t graceAt) {
        PutOn(hero(), Px(14) - 19.5, hero().m_dBottom);
        cChara& platform = judgetest::AddChara(fixture, 2, 5, 5, true);
        Put(platform, hero().m_dX - 40, Px(19));
        const std::vector<std::string> causes =
            Causes(hero(), 20, graceAt, [&] { BlockCharaPass(platform, 2, 0); });
        RemoveChara(g_CharaList, platform);
        return causes;
    };
    const std::vector<std::string> causes = run(0);
    ASSERT_FALSE(causes.empty());
    EXPECT_EQ(causes.back(), "6");
    for (std::size_t i = 0; i + 1 < causes.size(); ++i) EXPECT_EQ(causes[i], "") << i;
    // A change between walking and flying in the sub-step of the crush: that
    // sub-step and the next pass; the squeeze kills after them.
    const std::int32_t crushed = static_cast<std::int32_t>(causes.size());
    const std::vector<std::string> graced = run(crushed);
    ASSERT_EQ(graced.size(), causes.size() + 2);
    EXPECT_EQ(graced[static_cast<std::size_t>(crushed) - 1], "");
    EXPECT_EQ(graced[static_cast<std::size_t>(crushed)], "");
    EXPECT_NE(graced.back(), "");
}

TEST_F(DeathCauseTest, ALiftCarryingTheHeroIntoACeilingCrushesIt) {
    for (std::int32_t column = 9; column <= 12; ++column) SetCell(column, 14, BlockDef(1));
    cChara& lift = judgetest::AddChara(fixture, 2, 5, 5, true);
    Put(lift, Px(10) + 0.5, Px(19));
    PutOn(hero(), Px(10) + 8.5, lift.m_dY - 1);
    hero().m_bRiding = 1;
    hero().m_nRideSerial = lift.m_nSerial;
    hero().m_dRideX = lift.m_dX;
    hero().m_dRideY = lift.m_dY;
    const std::vector<std::string> causes = Causes(hero(), 60, 0, [&] { BlockCharaPass(lift, 0, -2); });
    ASSERT_FALSE(causes.empty());
    EXPECT_EQ(causes.back(), "6");
    EXPECT_GT(causes.size(), 10u) << "carried up first";
}

}  // namespace

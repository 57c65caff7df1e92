// The summons: a block, a character or an item where a pattern would put a
// shot; refusals, serials, the family of a summoned character, toggles; and
// a death flow that shoots and summons inside the attack judgement.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/common_palette/common_palette.h"
#include "data/stage/stage_data.h"
#include "host/crt.h"
#include "play/item.h"
#include "play/judge_support.h"
#include "play/removal.h"
#include "play/shot_support.h"
#include "support/flow_builder.h"
#include "support/sound_log.h"

namespace {

using judgetest::BlockDef;
using shottest::PlainShot;
using shottest::ShotStage;

// The common palette's lists with one entry after the blank one, put back after.
class SummonTest : public ::testing::Test, protected ShotStage {
protected:
    SummonTest() : saved(g_CommonPalette.m_Blocks, g_CommonPalette.m_Charas, g_CommonPalette.m_Items) {
        g_CommonPalette.m_Blocks.resize(1);
        g_CommonPalette.m_Blocks.push_back(BlockDef(1));
        g_CommonPalette.m_Charas.resize(1);
        g_CommonPalette.m_Charas.push_back(testplay::CharaDef());
        g_CommonPalette.m_Items.resize(1);
        cItemData coin;
        coin.m_nImage = 1;
        g_CommonPalette.m_Items.push_back(coin);
    }
    ~SummonTest() override {
        g_CommonPalette.m_Blocks = std::get<0>(saved);
        g_CommonPalette.m_Charas = std::get<1>(saved);
        g_CommonPalette.m_Items = std::get<2>(saved);
    }
    static cEdShot Summoning(std::int16_t index = 1) {
        cEdShot p = PlainShot();
        p.m_nSummonIndex = index;
        return p;
    }
    std::tuple<cVector<cBlockData>, cVector<cCharaData>, cVector<cItemData>> saved;
    cChara& owner = Owner(300 + 320, 200 + 320);
};

TEST_F(SummonTest, ASummonedCharacterIsTheOwnersChild) {
    const std::int32_t serial = Scene().m_nNextSerial;
    cEdShot p = Summoning();
    p.m_nPerVolley = 2;
    p.m_PatternParams[0] = 1;
    SummonChara(owner, p);
    ASSERT_EQ(owner.m_Children.size(), 2u);
    for (cCharaBase* child : owner.m_Children) EXPECT_EQ(child->m_pParent, &owner);
    EXPECT_EQ(Scene().m_nNextSerial, serial + 2);
    // Removing the owner leaves its children without a parent.
    cCharaBase* child = owner.m_Children.front();
    RemoveChara(g_CharaList, owner);
    EXPECT_EQ(child->m_pParent, nullptr);
}

TEST_F(SummonTest, RefusedSummonsMakeNothingAndTakeNoSerial) {
    const std::int32_t serial = Scene().m_nNextSerial, items = Scene().m_nNextItemSerial;
    const std::size_t charas = g_CharaList.size();
    // Inside a solid block: refused.
    for (std::int32_t c = 0; c < 40; ++c)
        for (std::int32_t r = 0; r < 40; ++r) g_BlockMap.At(c, r) = cBlockInstance(BlockDef(1), 0);
    SummonChara(owner, Summoning());
    EXPECT_EQ(Scene().m_nNextSerial, serial);
    EXPECT_EQ(g_CharaList.size(), charas);
    // A hero definition, an index outside its list: nothing at all.
    g_CommonPalette.m_Charas[1].m_nKind = 0;
    SummonChara(owner, Summoning());
    SummonChara(owner, Summoning(5));
    SummonItem(owner, Summoning(-1));
    EXPECT_EQ(g_CharaList.size(), charas);
    EXPECT_EQ(Scene().m_nNextItemSerial, items);
}

TEST_F(SummonTest, AnItemAndABlockWhereTheShotWouldBe) {
    const std::int32_t serial = Scene().m_nNextItemSerial;
    SummonItem(owner, Summoning());
    ASSERT_EQ(g_ItemList.size(), 1u);
    EXPECT_EQ(g_ItemList.back().m_nSerial, serial);
    EXPECT_EQ(Scene().m_nNextItemSerial, serial + 1);
    // A 32-pixel block left of the owner: the cell under (x + 16.5, y + 16.5).
    SummonBlock(owner, Summoning());
    const std::int32_t x = owner.m_rcScreen.left + 1 - 32, y = owner.m_rcScreen.top;
    EXPECT_FALSE(g_BlockMap.At((x + 16) >> 5, (y + 16) >> 5).IsEmpty());
}

TEST_F(SummonTest, AToggleChangesACellOncePerSummon) {
    cEdShot p = Summoning();
    p.m_nBlockSummon = 2;
    p.m_nPerVolley = 2;  // both on one cell: a 1-pixel column
    p.m_nPattern = 4;
    const std::int32_t x = owner.m_rcScreen.left + 16 - 16, y = owner.m_rcScreen.top + 16 - 16;
    cBlockInstance& cell = g_BlockMap.At((x + 16) >> 5, (y + 16) >> 5);
    SummonBlock(owner, p);
    EXPECT_FALSE(cell.IsEmpty());
    SummonBlock(owner, p);
    EXPECT_TRUE(cell.IsEmpty());
}

TEST_F(SummonTest, SummonsDrawNoSpread) {
    cEdShot p = Summoning();
    p.m_nSpread = 30;
    crt::srand(11);
    SummonItem(owner, p);
    SummonBlock(owner, p);
    const unsigned state = crt::RandState();
    crt::srand(11);
    EXPECT_EQ(crt::RandState(), state);
}

TEST_F(SummonTest, ADeathFlowShootsAndSummonsInsideTheAttackJudgement) {
    SoundLog sounds;
    g_StageData.m_bOnScreenOnly = 0;
    cCharaData def = testplay::CharaDef(1);
    def.m_nLayer = 2;
    cEdCommand shoot = testflow::Command(11, {}, true);
    NewShot(shoot.m_pShot);
    *shoot.m_pShot = PlainShot();
    cEdCommand chara = testflow::Command(14, {}, true);
    NewShot(chara.m_pShot);
    *chara.m_pShot = Summoning();
    chara.m_pShot->m_nSummonLayer = 2;
    chara.m_pShot->m_nLayer = 2;
    cEdCommand item = testflow::Command(15, {}, true);
    NewShot(item.m_pShot);
    *item.m_pShot = Summoning();
    def.m_FlowList = {testflow::Flow(3, {shoot, chara, item})};
    cChara& victim = fixture.AddChara(def, 12, 12);
    victim.m_bExists = victim.m_bOnScreen = 1;
    shottest::PutOnScreen(victim, 300 + 320, 100 + 320);
    // A shot of another layer over it.
    cEdShot hit = PlainShot();
    hit.m_nPower = 5;
    hit.m_nLayer = 1;
    FireShots(owner, hit);
    cShot& shot = Scene().m_Shots.back();
    shot.m_dX = victim.m_ShotBox.m_Rect.left;
    shot.m_dY = victim.m_ShotBox.m_Rect.top;
    shot.ClampX();
    shot.cGameObject::ClampY(2);
    shot.m_bOnScreen = 1;
    const std::size_t charas = g_CharaList.size(), items = g_ItemList.size();
    Scene().m_nSubStep = 1;
    EXPECT_EQ(Scene().AttackJudge(), 0);
    EXPECT_TRUE(victim.m_bDead);
    EXPECT_EQ(g_CharaList.size(), charas + 1);
    EXPECT_EQ(g_ItemList.size(), items + 1);
    // The hit shot is gone; the dead one's own shot is in play, in its layer.
    ASSERT_EQ(Scene().m_Shots.size(), 1u);
    EXPECT_EQ(Scene().m_Shots.back().m_nOwnerSerial, victim.m_nSerial);
    EXPECT_EQ(Scene().m_ShotLayers[1].size(), 1u);
    Scene().m_nSubStep = 2;
    Scene().StepShots();
}

}  // namespace

// The attack judgement: shots and swords against characters, contacts,
// shots against shots, the sub-steps that judge shots, the on-screen-only
// flag, defeats, and objects removed while the pass walks its lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/stage/stage_data.h"
#include "play/judge_support.h"
#include "play/removal.h"
#include "support/sound_log.h"

namespace {

using judgetest::Px;
using judgetest::Put;
using testplay::PlayFixture;

class AttackTest : public ::testing::Test {
protected:
    AttackTest() : fixture(testplay::OpenStage(40, 30, 2, 2)) {
        g_StageData.m_bOnScreenOnly = 0;
        hero().m_bExists = 1;
        hero().m_bOnScreen = 1;
    }
    cPlayScene& scene() { return fixture.Scene(); }
    cPlayer& hero() { return fixture.Hero(); }

    // A walking character of a layer at a stage cell, existing and on the screen.
    cChara& Chara(std::int32_t layer, std::int32_t column, std::int32_t hp = 10, std::int32_t power = 0) {
        cCharaData def = testplay::CharaDef(hp);
        def.m_nLayer = static_cast<std::uint8_t>(layer);
        def.m_nPower = power;
        cChara& chara = fixture.AddChara(def, column, 10);
        chara.m_bExists = 1;
        chara.m_bOnScreen = 1;
        return chara;
    }
    // A shot of a layer over the shot boxes of the given characters.
    cShot& Shot(std::int32_t layer, std::initializer_list<const cCharaBase*> over, std::int32_t power = 3,
                std::int32_t pierce = 0) {
        RectD rect = (*over.begin())->m_ShotBox.m_Rect;
        for (const cCharaBase* c : over) {
            rect.left = std::min(rect.left, c->m_ShotBox.m_Rect.left);
            rect.right = std::max(rect.right, c->m_ShotBox.m_Rect.right);
        }
        cShot& shot = scene().m_Shots.emplace_back();
        shot.m_nSerial = scene().m_nNextShotSerial++;
        shot.m_nLayer = layer;
        shot.m_Shot.m_nPower = power;
        shot.m_Shot.m_nPierce = static_cast<std::uint8_t>(pierce);
        shot.m_rcAttack = rect;
        shot.m_dX = rect.left;
        shot.m_dY = rect.top;
        shot.m_dRight = rect.right;
        shot.m_dBottom = rect.bottom;
        shot.m_bExists = shot.m_bOnScreen = 1;
        scene().m_ShotLayers[static_cast<std::size_t>(layer)].push_back(&shot);
        return shot;
    }
    bool InPlay(const cShot& shot) {
        return std::any_of(scene().m_Shots.begin(), scene().m_Shots.end(),
                           [&](const cShot& s) { return &s == &shot; });
    }
    PlayFixture fixture;
    SoundLog sounds;
};

TEST_F(AttackTest, APiercingShotHitsEachCharacterOnce) {
    cChara& a = Chara(2, 10);
    cChara& b = Chara(2, 11);
    cShot& shot = Shot(4, {&a, &b}, 3, 1);
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(a.m_nHP, 7);
    EXPECT_EQ(b.m_nHP, 7);
    EXPECT_EQ(sounds.numbers, (std::vector<int>{7, 7}));
    EXPECT_TRUE(InPlay(shot)) << "flies on";
    // Not hit again once its invincibility is over.
    a.m_nInvincible = b.m_nInvincible = 0;
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(a.m_nHP, 7);
    EXPECT_EQ(shot.m_HitList, (cList<std::int32_t>{a.m_nSerial, b.m_nSerial}));
}

// Used up only after the characters of one layer: both of that layer are
// hit, none of a later layer.
TEST_F(AttackTest, AShotIsUsedUpAfterTheCharactersOfOneLayer) {
    cChara& a = Chara(2, 10);
    cChara& b = Chara(2, 11);
    cChara& c = Chara(3, 12);
    cShot& both = Shot(4, {&a, &b});
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(a.m_nHP, 7);
    EXPECT_EQ(b.m_nHP, 7);
    EXPECT_FALSE(InPlay(both));
    a.m_nInvincible = b.m_nInvincible = 0;
    Shot(4, {&b, &c});
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(b.m_nHP, 4);
    EXPECT_EQ(c.m_nHP, 10) << "layer 3 comes after layer 2";
    EXPECT_EQ(scene().m_Shots.size(), 0u);
    EXPECT_EQ(scene().m_ShotLayers[4].size(), 0u);
}

TEST_F(AttackTest, AShotWithNothingToDoOrNoOneToHurtFliesOn) {
    cItemData item;
    item.m_nImage = 2;
    g_StageData.m_PaletteItems = {item};
    struct Case {
        const char* what;
        std::int32_t power, impact, itemSrc, invincible;
        bool usedUp;
        std::int32_t hp;
    } cases[] = {
        {"power", 3, 0, 0, 0, true, 7},      {"impact only", 0, 2, 0, 0, true, 10},
        {"an item only", 0, 0, 2, 0, true, 10}, {"nothing", 0, 0, 0, 0, false, 10},
        {"an invincible target", 3, 0, 0, 5, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cChara& target = Chara(2, 10);
        target.m_nInvincible = c.invincible;
        cShot& shot = Shot(4, {&target}, c.power);
        shot.m_Shot.m_nImpact = static_cast<std::int8_t>(c.impact);
        shot.m_Shot.m_nItemSrc = static_cast<std::uint8_t>(c.itemSrc);
        ASSERT_EQ(scene().AttackJudge(), 0);
        EXPECT_EQ(InPlay(shot), !c.usedUp);
        EXPECT_EQ(target.m_nHP, c.hp);
        if (InPlay(shot)) RemoveShot(shot);
        RemoveChara(g_CharaList, target);
    }
    g_StageData.m_PaletteItems.clear();
}

TEST_F(AttackTest, ContactsHurtBothTheFirstFirst) {
    cChara& a = Chara(2, 10, 10, 3);
    cChara& b = Chara(3, 10, 10, 4);
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(a.m_nHP, 6);
    EXPECT_EQ(b.m_nHP, 7);
    EXPECT_EQ(sounds.numbers, (std::vector<int>{7}));
    EXPECT_TRUE(a.IsInvincibleAgainst(b.m_nSerial));
    EXPECT_TRUE(b.IsInvincibleAgainst(a.m_nSerial));
    // Invincible against those two only: a third attacker hurts at once.
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(a.m_nHP, 6);
    Chara(4, 10, 10, 1);
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(a.m_nHP, 5);
    EXPECT_EQ(b.m_nHP, 6);
}

TEST_F(AttackTest, ALethalContactSoundsTheHitThenTheDefeat) {
    cChara& a = Chara(2, 10, 3, 1);
    cChara& b = Chara(3, 10, 10, 5);
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(sounds.numbers, (std::vector<int>{7, 9}));
    EXPECT_EQ(a.m_bDead, 1);
    EXPECT_EQ(b.m_nHP, 9) << "hurt in the same contact";
}

// The hero first in the pair and killed: 2 before the other's defeat.
TEST_F(AttackTest, TheHeroDyingFirstEndsTheJudgementBeforeTheOther) {
    hero().m_Def.m_nPower = 1;
    hero().m_nHP = 2;
    Put(hero(), Px(10) + 8.5, Px(10) + 8);
    cChara& b = Chara(2, 10, 1, 5);
    EXPECT_EQ(scene().AttackJudge(), 2);
    EXPECT_EQ(hero().m_nHP, 0);
    EXPECT_EQ(b.m_nHP, 0);
    EXPECT_EQ(b.m_bDead, 0) << "its defeat never came";
    EXPECT_EQ(sounds.numbers, (std::vector<int>{7}));
}

TEST_F(AttackTest, NoContactWithinOneLayerOrWithABlockCharacter) {
    cChara& a = Chara(2, 10, 10, 3);
    Chara(2, 10, 10, 3);
    cCharaData def = testplay::CharaDef();
    def.m_nLayer = 3;
    def.m_nPower = 5;
    def.m_bBlockChara = 1;
    cChara& block = fixture.AddChara(def, 10, 10);
    block.m_bExists = 1;
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(a.m_nHP, 10);
    EXPECT_TRUE(sounds.numbers.empty());
}

// The stage table judges shots in sub-steps 1, 4 and 7 of 10; contacts
// run in every one.
TEST_F(AttackTest, ShotsAreJudgedOnlyInTheMarkedSubSteps) {
    scene().m_AttackSteps = {1, 0, 0, 1, 0, 0, 1, 0, 0, 0};
    g_StageData.m_nCharaAgainstTime = 0;
    cChara& target = Chara(2, 10, 100);
    Chara(3, 10, 100, 1);
    std::vector<std::int32_t> shotAt, touchedAt;
    for (std::int32_t step = 1; step <= 10; ++step) {
        scene().m_nSubStep = step;
        target.StepInvincible();
        const std::int32_t before = target.m_nHP;
        cShot& shot = Shot(4, {&target}, 10);
        ASSERT_EQ(scene().AttackJudge(), 0);
        if (!InPlay(shot)) shotAt.push_back(step);
        if (target.m_nHP != before - (InPlay(shot) ? 0 : 10)) touchedAt.push_back(step);
        if (InPlay(shot)) RemoveShot(shot);
    }
    EXPECT_EQ(shotAt, (std::vector<std::int32_t>{1, 4, 7}));
    EXPECT_EQ(touchedAt.size(), 10u);
}

TEST_F(AttackTest, WithTheOnScreenFlagOnlyObjectsOnTheScreenTakePart) {
    // The target is shot (3) and touched (1).
    struct Case {
        std::int32_t flag, shotOn, targetOn, hp;
    } cases[] = {{1, 1, 1, 6}, {1, 0, 1, 9}, {1, 1, 0, 10}, {0, 0, 0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag << c.shotOn << c.targetOn);
        g_StageData.m_bOnScreenOnly = c.flag;
        cChara& target = Chara(2, 10);
        cChara& toucher = Chara(3, 10, 10, 1);
        target.m_bOnScreen = c.targetOn;
        cShot& shot = Shot(4, {&target});
        shot.m_bOnScreen = c.shotOn;
        ASSERT_EQ(scene().AttackJudge(), 0);
        EXPECT_EQ(target.m_nHP, c.hp);
        if (InPlay(shot)) RemoveShot(shot);
        RemoveChara(g_CharaList, target);
        RemoveChara(g_CharaList, toucher);
    }
}

// Shots P of layer 1 and Q1, Q2 of layer 2, all erasing shots: which go.
TEST_F(AttackTest, ShotsAgainstShotsByStrength) {
    cChara& spot = Chara(6, 10);
    spot.m_bExists = 0;
    struct Case {
        std::int32_t p;
        std::vector<std::int32_t> q;
        bool pGoes;
        std::vector<bool> qGo;
    } cases[] = {
        {5, {1, 1}, false, {true, true}},
        {3, {3, 3}, true, {true, true}},
        {1, {5}, true, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        cShot& p = Shot(1, {&spot}, 0);
        p.m_Shot.m_bShotVsShot = 1;
        p.m_Shot.m_nStrength = static_cast<std::uint8_t>(c.p);
        std::vector<cShot*> qs;
        for (const std::int32_t strength : c.q) {
            cShot& q = Shot(2, {&spot}, 0);
            q.m_Shot.m_bShotVsShot = 1;
            q.m_Shot.m_nStrength = static_cast<std::uint8_t>(strength);
            qs.push_back(&q);
        }
        std::vector<bool> qGo;
        ASSERT_EQ(scene().AttackJudge(), 0);
        for (cShot* q : qs) qGo.push_back(!InPlay(*q));
        EXPECT_EQ(!InPlay(p), c.pGoes);
        EXPECT_EQ(qGo, c.qGo);
        while (!scene().m_Shots.empty()) RemoveShot(scene().m_Shots.front());
    }
    // One erasing shot against a plain one: the plain one goes either way.
    for (const bool pErases : {true, false}) {
        cShot& p = Shot(1, {&spot}, 0);
        cShot& q = Shot(2, {&spot}, 0);
        (pErases ? p : q).m_Shot.m_bShotVsShot = 1;
        ASSERT_EQ(scene().AttackJudge(), 0);
        EXPECT_EQ(InPlay(p), !pErases);
        EXPECT_EQ(InPlay(q), pErases);
        while (!scene().m_Shots.empty()) RemoveShot(scene().m_Shots.front());
    }
}

// A character holding an item whose commands leave the player without HP:
// its defeat reports the player's death, after it has died.
TEST_F(AttackTest, AHeldItemThatEmptiesThePlayersHPKillsThePlayer) {
    cChara& holder = Chara(2, 10, 1);
    cItemData def;
    def.m_nImage = 1;
    def.m_CommandList.resize(1);
    holder.m_Item.Init(0, def, 1);
    hero().m_nHP = 0;
    Shot(4, {&holder});
    EXPECT_EQ(scene().AttackJudge(), 2);
    EXPECT_EQ(holder.m_bDead, 1);
    EXPECT_EQ(sounds.numbers, (std::vector<int>{9}));
    // Defeat lets the player die of it.
    sounds.numbers.clear();
    EXPECT_EQ(scene().Defeat(hero()), 2);
    EXPECT_EQ(hero().m_bDead, 1);
    EXPECT_EQ(sounds.numbers, (std::vector<int>{8}));
}

// Run under the sanitizers: whatever a sound request removes (as a held
// frame's drawing removes a dead character) stays a valid node, unseen by the
// rest of the pass, until the pass is over.
TEST_F(AttackTest, ACharacterRemovedDuringThePassIsSkippedAndErasedAfter) {
    cChara& first = Chara(2, 10);
    cChara& second = Chara(2, 10);
    cChara& third = Chara(2, 10, 10, 2);
    cChara& toucher = Chara(3, 10, 10, 1);
    const std::int32_t firstSerial = first.m_nSerial;
    Shot(4, {&first}, 3, 1);
    // The hit of the first removes it and the third.
    bool removed = false;
    sounds.onSound = [&](int number) {
        if (number != 7 || removed) return;
        removed = true;
        RemoveChara(g_CharaList, first);
        RemoveChara(g_CharaList, third);
    };
    ASSERT_EQ(scene().AttackJudge(), 0);
    EXPECT_EQ(second.m_nHP, 6) << "the shot and the contact";
    EXPECT_EQ(toucher.m_nHP, 7) << "the shot of a later layer, no contact with the removed";
    EXPECT_EQ(g_CharaList.size(), 2u);
    for (const cChara& chara : g_CharaList) EXPECT_NE(chara.m_nSerial, firstSerial);
    for (const cCharaBase* object : scene().m_LayerLists[2]) EXPECT_EQ(object->m_bRemoved, 0);
}

}  // namespace

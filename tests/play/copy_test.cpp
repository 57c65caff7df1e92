// Copies of characters and the links between objects: a copy runs on its own
// definition, a copy's end touches nobody, targets are kept on both sides.
// These matter most under the sanitizer build.
#include <gtest/gtest.h>

#include <memory>

#include "play/removal.h"
#include "play/targets.h"
#include "support/play_fixture.h"

namespace {

using testplay::PlayFixture;

// A definition with two flows of three commands, each with movement
// parameters of its own, and a key condition.
cCharaData FlowDef() {
    cCharaData def = testplay::CharaDef();
    for (int f = 0; f < 2; ++f) {
        cEdFlow flow;
        flow.m_KeyCondList.resize(1);
        for (int c = 0; c < 3; ++c) {
            cEdCommand command;
            command.m_nType = 2;
            command.m_Params = {c};
            NewMove(command.m_pMove);
            command.m_pMove->m_nSpeed = static_cast<std::int16_t>(10 * f + c);
            flow.m_CommandList.push_back(command);
        }
        def.m_FlowList.push_back(flow);
    }
    return def;
}

bool PointsInto(const cChara& chara) {
    for (std::size_t i = 0; i < chara.m_Flows.size(); ++i) {
        const cFlow& flow = chara.m_Flows[i];
        const cEdFlow& own = chara.m_Def.m_FlowList[i];
        if (flow.m_pEdFlow != &own || flow.m_KeyConds.at(0) != &own.m_KeyCondList[0]) return false;
        for (std::size_t c = 0; c < flow.m_Commands.size(); ++c)
            if (flow.m_Commands[c].m_pEdCommand != &own.m_CommandList[c]) return false;
    }
    return !chara.m_Flows.empty();
}

TEST(CharaCopy, RunsOnItsOwnDefinitionOnceTheSourceIsGone) {
    PlayFixture fixture;
    auto source = std::make_unique<cChara>();
    source->Init(0, FlowDef(), nullptr, 400, 400, 0);
    ASSERT_TRUE(PointsInto(*source));
    g_CharaList.push_back(*source);
    source.reset();
    const cChara& copy = g_CharaList.back();
    EXPECT_TRUE(PointsInto(copy));
    // Read through the copy's own pointers: the sanitizer sees any stale one.
    std::int32_t speeds = 0;
    for (const cFlow& flow : copy.m_Flows)
        for (const cCommand& command : flow.m_Commands) speeds += command.m_pEdCommand->m_pMove->m_nSpeed;
    EXPECT_EQ(speeds, 0 + 1 + 2 + 10 + 11 + 12);

    cChara other;
    other.Init(1, testplay::CharaDef(), nullptr, 400, 400, 0);
    other.Assign(copy);
    EXPECT_TRUE(PointsInto(static_cast<const cChara&>(other)));
    EXPECT_EQ(other.m_Flows[1].m_pEdFlow, &other.m_Def.m_FlowList[1]);
}

// A temporary copy (a probe, a working copy) ends without changing the links
// of the character it was made from.
TEST(CharaCopy, ATemporaryCopysEndLeavesTheOriginalsLinks) {
    PlayFixture fixture;
    cChara& parent = fixture.AddChara(testplay::CharaDef(), 1, 1);
    cChara& child = fixture.AddChara(testplay::CharaDef(), 2, 2);
    parent.m_Children.push_back(&child);
    child.m_pParent = &parent;
    SetTarget(child, &parent);
    {
        const cChara parentCopy(parent);
        const cChara childCopy(child);
        EXPECT_EQ(parentCopy.m_Children.size(), 1u);
    }
    EXPECT_EQ(parent.m_Children, cVector<cCharaBase*>{&child});
    EXPECT_EQ(child.m_pParent, &parent);
    EXPECT_EQ(parent.m_Targeters, cVector<cGameObject*>{&child});
    EXPECT_EQ(child.m_pTarget, &parent);
}

TEST(Targets, BothSidesWithACharacterAndAShotOnOneTarget) {
    PlayFixture fixture;
    cChara& target = fixture.AddChara(testplay::CharaDef(), 1, 1);
    cChara& other = fixture.AddChara(testplay::CharaDef(), 2, 2);
    cChara& hunter = fixture.AddChara(testplay::CharaDef(), 3, 3);
    fixture.Scene().m_Shots.emplace_back();
    cShot& shot = fixture.Scene().m_Shots.back();

    SetTarget(hunter, &target);
    SetTarget(shot, &target);
    SetTarget(hunter, &target);
    EXPECT_EQ(target.m_Targeters, (cVector<cGameObject*>{&hunter, &shot})) << "each holder once";

    SetTarget(hunter, &other);
    EXPECT_EQ(target.m_Targeters, cVector<cGameObject*>{&shot}) << "a retarget leaves the old list";
    EXPECT_EQ(other.m_Targeters, cVector<cGameObject*>{&hunter});

    // The target leaves play: its holders lose it.
    SetTarget(target, &other);
    ReleaseTargets(target);
    EXPECT_EQ(shot.m_pTarget, nullptr);
    EXPECT_TRUE(target.m_Targeters.empty());
    EXPECT_EQ(other.m_Targeters, cVector<cGameObject*>{&hunter}) << "it left its own target's list";

    // A holder leaves play: it leaves its target's list.
    ReleaseTargets(hunter);
    EXPECT_TRUE(other.m_Targeters.empty());
    SetTarget(shot, &other);
    ReleaseTargets(shot);
    EXPECT_TRUE(other.m_Targeters.empty());
    // A character that targets itself.
    SetTarget(other, &other);
    ReleaseTargets(other);
    EXPECT_EQ(other.m_pTarget, nullptr);
    EXPECT_TRUE(other.m_Targeters.empty());
}

// A removal made while a walk is active (a held frame drawn inside a pass)
// unlinks at once and marks; the walk goes on past the removed objects and
// the lists lose them when it ends.
TEST(Removal, WhileAWalkIsActive) {
    PlayFixture fixture;
    cPlayScene& scene = fixture.Scene();
    cChara& parent = fixture.AddChara(testplay::CharaDef(), 1, 1);
    cChara& child = fixture.AddChara(testplay::CharaDef(), 2, 2);
    cChara& last = fixture.AddChara(testplay::CharaDef(), 3, 3);
    parent.m_Children.push_back(&child);
    child.m_pParent = &parent;
    SetTarget(last, &child);
    std::vector<const cChara*> seen;
    {
        cListWalk walk;
        for (cChara& c : g_CharaList) {
            if (c.m_bRemoved) continue;
            seen.push_back(&c);
            if (&c == &parent) {
                RemoveChara(g_CharaList, parent);  // the one being walked
                RemoveChara(g_CharaList, child);   // and the next
                EXPECT_EQ(child.m_pParent, nullptr);
                EXPECT_EQ(last.m_pTarget, nullptr);
                EXPECT_EQ(g_CharaList.size(), 3u) << "still listed while the walk runs";
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<const cChara*>{&parent, &last}));
    ASSERT_EQ(g_CharaList.size(), 1u);
    EXPECT_EQ(&g_CharaList.front(), &last);
    EXPECT_EQ(scene.m_LayerLists[1].size(), 2u) << "the hero and the last";
}

}  // namespace

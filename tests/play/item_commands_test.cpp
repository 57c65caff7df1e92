// Running an item's commands on the player, and フローの変更: its kinds and
// flow IDs, carried out at once or, inside the player's own flows, after
// them; and the items that characters hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/common_palette/common_palette.h"
#include "data/stage/stage_data.h"
#include "play/item.h"
#include "play/removal.h"
#include "support/command_override.h"
#include "support/flow_builder.h"
#include "support/play_fixture.h"
#include "support/sound_log.h"

namespace {

using testflow::Calls;
using testflow::ItemCommand;
using testplay::PlayFixture;

// A stored flow of an ID whose one command is tagged.
cEdFlow TaggedFlow(std::int8_t id, const std::string& tag, std::int8_t trigger = 0) {
    cEdFlow flow = testflow::Flow(trigger, {testflow::Command(kCmdSound, tag)});
    flow.m_nId = id;
    return flow;
}

// フローの変更 of a kind on a flow ID, adding the given flows.
cEdCommand FlowChange(std::int32_t kind, std::int32_t id, std::vector<cEdFlow> flows) {
    cEdCommand command = ItemCommand(kItemCmdChangeFlows, "change");
    command.m_Params = {kind, id};
    command.m_SubFlows.assign(flows.begin(), flows.end());
    return command;
}

// The IDs of a character's running flows, and whether each points into its
// own definition.
std::vector<int> FlowIds(const cCharaBase& chara) {
    std::vector<int> ids;
    for (std::size_t i = 0; i < chara.m_Flows.size(); ++i) {
        const cFlow& flow = chara.m_Flows[i];
        EXPECT_EQ(flow.m_pEdFlow, &chara.m_Def.m_FlowList[i]) << "flow " << i;
        EXPECT_EQ(flow.m_Commands.front().m_pEdCommand, &chara.m_Def.m_FlowList[i].m_CommandList.front());
        ids.push_back(flow.m_pEdFlow->m_nId);
    }
    return ids;
}

class ItemCommands : public ::testing::Test {
protected:
    ItemCommands() : fixture(testplay::OpenStage(30, 20, 5, 5, 10)) { Calls().clear(); }
    ~ItemCommands() override {
        Calls().clear();
        testflow::OnRun() = nullptr;
    }
    cPlayer& hero() { return fixture.Hero(); }
    cPlayScene& scene() { return fixture.Scene(); }
    std::vector<std::string> Tags() {
        std::vector<std::string> tags;
        for (const testflow::Call& call : Calls()) tags.push_back(call.tag);
        return tags;
    }

    PlayFixture fixture;
    testflow::ScopedWorker record{kCmdSound, testflow::RecordWorker};
};

// A stage clear ends the run at once; an HP below 1 after any command is the
// player's death, a stage clear in the same command included.
TEST_F(ItemCommands, AStageClearEndsTheRunAndAnEmptyHPWins) {
    const auto clear = [](cCharaBase&, const cEdCommand&) -> std::int32_t { return 1; };
    const auto clearAndDie = [](cCharaBase& chara, const cEdCommand&) -> std::int32_t {
        chara.m_nHP = 0;
        return 1;
    };
    struct Case {
        const char* name;
        CommandWorker worker;
        std::int32_t result;
    } cases[] = {{"clear", clear, 1}, {"clear and die", clearAndDie, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        hero().m_nHP = 5;
        const testflow::ScopedWorker stageClear(kCmdStageClear, c.worker);
        EXPECT_EQ(hero().RunItemCommands({ItemCommand(19, "before"), ItemCommand(2), ItemCommand(19, "after")}),
                  c.result);
        EXPECT_EQ(Tags(), (std::vector<std::string>{"before"}));
    }
    // A command that empties the HP ends the run with 2.
    Calls().clear();
    hero().m_nHP = 5;
    testflow::OnRun() = nullptr;
    const testflow::ScopedWorker hurt(kCmdSound, [](cCharaBase& chara, const cEdCommand& command) {
        testflow::Note(command);
        chara.m_nHP = 0;
        return std::int32_t{0};
    });
    EXPECT_EQ(hero().RunItemCommands({ItemCommand(19, "hurts"), ItemCommand(19, "never")}), 2);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"hurts"}));
}

// Each run starts with a fresh message mark, which the first message sets.
TEST_F(ItemCommands, EachRunStartsWithAFreshMessageMark) {
    scene().m_bItemMessageMark = 1;
    std::vector<std::int32_t> marks;
    testflow::OnRun() = nullptr;
    static std::vector<std::int32_t>* seen = nullptr;
    seen = &marks;
    const testflow::ScopedWorker mark(kCmdSound, [](cCharaBase&, const cEdCommand&) {
        seen->push_back(PlayScene().m_bItemMessageMark);
        return std::int32_t{0};
    });
    EXPECT_EQ(hero().RunItemCommands({ItemCommand(19)}), 0);
    EXPECT_EQ(marks, (std::vector<std::int32_t>{0}));
}

// On a character whose flows have the IDs 1, 2, 1 (none of its flows
// running), the kinds and IDs of フローの変更 as a table. The command, and so
// the flows it adds, is gone before the flows are looked at.
TEST_F(ItemCommands, FlowChangeKindsAndIds) {
    struct Case {
        std::int32_t kind, id;
        std::vector<int> ids;
    } cases[] = {
        {0, 0, {1, 2, 1, 9}}, {0, 1, {1, 2, 1, 9}},  // 追加 appends whatever the ID
        {1, 1, {9, 2}},       {1, 2, {1, 9, 1}},     // 変更 inserts where the first went
        {1, 0, {9}},          {1, 5, {1, 2, 1, 9}},  // every flow; none removed: appended
        {2, 1, {2}},          {2, 0, {}},            // 削除
        {3, 1, {1, 2, 1}},    {-1, 0, {1, 2, 1}},    // no such kind: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " id " << c.id);
        cCharaData def = testplay::CharaDef();
        def.m_FlowList = {TaggedFlow(1, "a"), TaggedFlow(2, "b"), TaggedFlow(1, "c")};
        cChara& chara = fixture.AddChara(def, 3, 3);
        {
            const cEdCommand command = FlowChange(c.kind, c.id, {TaggedFlow(9, "new")});
            ASSERT_EQ(RunItemCommand(chara, command), 0);
        }
        EXPECT_EQ(FlowIds(chara), c.ids);
        RemoveChara(g_CharaList, chara);
    }
}

// Taken inside the player's own flow (アイテムの取得 of a common item whose
// フローの変更 replaces that very flow), the change waits until the player's
// flows of the step have run; the item is gone by then, and the new flow runs
// from the player's own copy.
TEST_F(ItemCommands, AChangeFromThePlayersOwnFlowWaitsForItsFlows) {
    cItemData def;
    def.m_nImage = 1;
    def.m_CommandList = {FlowChange(1, 1, {TaggedFlow(9, "new")})};
    g_CommonPalette.m_Items = {def};
    cEdCommand get = testflow::Command(kCmdTakeItem, "get", true);
    get.m_Params = {0, 0};
    cEdFlow own = testflow::Flow(0, {get, testflow::Command(kCmdSound, "after get")});
    own.m_nId = 1;
    hero().m_Def.m_FlowList = {own, TaggedFlow(2, "other")};
    hero().AddFlows(hero().m_Def.m_FlowList, hero().m_bFaceRight, false);
    testflow::OnRun() = nullptr;
    static cPlayer* player = nullptr;
    player = &hero();
    // The item's definition goes while the flow still runs.
    const testflow::ScopedWorker afterGet(kCmdSound, [](cCharaBase&, const cEdCommand& command) {
        testflow::Note(command);
        if (command.m_strText != "after get") return std::int32_t{0};
        EXPECT_EQ(player->m_Flows.size(), 2u) << "nothing changed inside the flows";
        EXPECT_EQ(player->m_PendingItemCmds.size(), 1u);
        g_CommonPalette.m_Items.clear();
        return std::int32_t{0};
    });
    hero().StartFlows(0);
    ASSERT_EQ(hero().Act(0), 0);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"after get", "other"}));
    EXPECT_TRUE(hero().m_PendingItemCmds.empty());
    EXPECT_EQ(FlowIds(hero()), (std::vector<int>{9, 2}));
    Calls().clear();
    hero().StartFlows(0);
    hero().Act(0);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Tags().front(), "new");
}

// Taken by touch, outside every flow, the change is made at once; the item
// that held it is erased right after.
TEST_F(ItemCommands, AChangeFromTheItemJudgementIsMadeAtOnce) {
    hero().m_Def.m_FlowList = {TaggedFlow(1, "old")};
    hero().AddFlows(hero().m_Def.m_FlowList, hero().m_bFaceRight, false);
    cItemData def;
    def.m_nImage = 1;
    def.m_CommandList = {FlowChange(0, 0, {TaggedFlow(9, "new")})};
    cItem& item = g_ItemList.emplace_back();
    item.Init(scene().m_nNextItemSerial++, def, 0);
    item.m_bExists = 1;
    const RectD& box = hero().m_ItemBox.m_Rect;
    item.m_dX = box.left;
    item.m_dY = box.top;
    item.m_dRight = box.left + 10;
    item.m_dBottom = box.top + 10;
    ASSERT_EQ(scene().ItemJudge(hero()), 0);
    EXPECT_TRUE(g_ItemList.empty()) << "taken once, erased";
    EXPECT_TRUE(hero().m_PendingItemCmds.empty());
    EXPECT_EQ(FlowIds(hero()), (std::vector<int>{1, 9}));
    hero().StartFlows(0);
    hero().Act(0);
    EXPECT_EQ(Tags(), (std::vector<std::string>{"old", "new"}));
}

// A queue that an early end of the player's step left does not reach the
// next life.
TEST_F(ItemCommands, ARetryEmptiesTheQueue) {
    hero().m_PendingItemCmds.push_back(FlowChange(2, 0, {}));
    hero().InitStage(0, testplay::HeroDef(), 100, 100);
    EXPECT_TRUE(hero().m_PendingItemCmds.empty());
}

// Each copy of a character placed twice holds its own copy of the item,
// under one serial, and gives it when it is defeated: once a copy. A held
// item is never taken by touch.
TEST(HeldItems, EachCopyGivesItsOwnOnceWhenDefeated) {
    PlayFixture::BuildStage(testplay::OpenStage(30, 20, 2, 5, 10));
    cCharaData holder = testplay::CharaDef();
    holder.m_nCol = 8;
    holder.m_nRow = 5;
    holder.m_nCopies = 1;
    holder.m_nCopyOffXStep = 64;
    holder.m_nHeldItem = 0;
    g_StageData.m_Charas.push_back(holder);
    cItemData heart;
    heart.m_nCol = 3;
    heart.m_nRow = 9;
    heart.m_nImage = 4;
    heart.m_nTakeSound = 6;
    heart.m_CommandList = {ItemCommand(0)};
    g_StageData.m_Items.push_back(heart);
    PlayFixture fixture{testplay::LoadedStage{}};
    SoundLog sounds;
    ASSERT_EQ(g_CharaList.size(), 2u);
    EXPECT_TRUE(g_ItemList.empty()) << "the held item is not placed";
    cChara& first = g_CharaList.front();
    cChara& second = g_CharaList.back();
    EXPECT_EQ(first.m_Item.m_nSerial, second.m_Item.m_nSerial);
    EXPECT_EQ(first.m_Item.m_bExists, 1);
    EXPECT_EQ(first.m_Item.m_nDrawW, 32) << "scale 1";
    EXPECT_NE(first.m_Item.m_Def.m_CommandList.data(), second.m_Item.m_Def.m_CommandList.data()) << "deep copies";
    // The hero on the holder: no take by touch.
    fixture.Hero().m_ItemBox.m_Rect = RectD{first.m_dX, first.m_dY, first.m_dRight, first.m_dBottom};
    EXPECT_EQ(fixture.Scene().ItemJudge(fixture.Hero()), 0);
    EXPECT_EQ(sounds.Count(22), 0);
    EXPECT_EQ(DefeatChara(first), 0);
    EXPECT_EQ(sounds.Count(22), 1);
    EXPECT_EQ(DefeatChara(second), 0);
    EXPECT_EQ(sounds.Count(22), 2);
}

}  // namespace

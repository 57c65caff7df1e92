// The sample game's conditions and code in play: the cast and the items of
// its common palette, read back from the generated project, put on the play
// fixture's stage.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/save_data.h"
#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/database/database.h"
#include "data/flow/command_info.h"
#include "data/project_read_context.h"
#include "data/system/system_data.h"
#include "flow/code_language.h"
#include "platform/base/log.h"
#include "sample/common_palette.h"
#include "support/files.h"
#include "support/play_fixture.h"
#include "tools/sample_folder.h"

namespace {

class SamplePlay : public samplefolder::ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        if (HasFatalFailure()) return;
        g_PlayData.Clear();
        m_Fixture.emplace(testplay::StageLayout{.grid = {"H........."}});
    }
    void TearDown() override {
        m_Fixture.reset();
        ProjectTest::TearDown();
    }

    cChara& Place(const char* name, std::int32_t column) {
        return m_Fixture->AddChara(VecAt(g_CommonPalette.m_Charas, sample::PaletteCharaIndex(name)), column, 0);
    }
    cPlayScene& Scene() { return m_Fixture->Scene(); }

    std::optional<testplay::PlayFixture> m_Fixture;
};

void CollectCode(const cVector<cEdCommand>& commands, std::vector<const cEdCommand*>& found) {
    for (const cEdCommand& command : commands) {
        const std::int32_t type = command.IsItem() ? command.m_nType + kItemCommandShift : command.m_nType;
        if (type == kCmdCode) found.push_back(&command);
        for (const cEdFlow& flow : command.m_SubFlows) CollectCode(flow.m_CommandList, found);
    }
}

TEST_F(SamplePlay, EveryCodeTextEvaluatesWithoutAnError) {
    std::vector<const cEdCommand*> code;
    for (const cCharaData& chara : g_CommonPalette.m_Charas)
        for (const cEdFlow& flow : chara.m_FlowList) CollectCode(flow.m_CommandList, code);
    for (const cItemData& item : g_CommonPalette.m_Items) CollectCode(item.m_CommandList, code);
    ASSERT_GE(code.size(), 6u) << "the boss's bonus, the fairy's mark and four items";

    cChara& runner = Place("boss", 5);
    for (const cEdCommand* command : code) {
        // Items run their commands on the player.
        cCharaBase& chara = command->IsItem() ? static_cast<cCharaBase&>(m_Fixture->Hero()) : runner;
        DoExecCode(chara, *command);
        EXPECT_EQ(g_bCodeError, 0) << command->m_strText;
    }
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "");
}

// An appearance effect that loops (the definition's default) would show the
// hero growing out of nothing again every 36 frames of play.
TEST_F(SamplePlay, TheCastAppearsOnce) {
    int appearing = 0;
    for (const cCharaData& chara : g_CommonPalette.m_Charas) {
        if (chara.m_nAppearEffect == 0) continue;
        ++appearing;
        EXPECT_EQ(chara.m_bAppearLoop, 0) << chara.m_strName;
    }
    EXPECT_GE(appearing, 1) << "the hero";
}

TEST_F(SamplePlay, TheFairyGreetsOnce) {
    // The hero stands beside her; her distance condition holds.
    cChara& fairy = Place("fairy", 1);
    ASSERT_EQ(fairy.m_Flows.size(), 1u);
    cFlow& greet = fairy.m_Flows[0];
    EXPECT_EQ(Scene().CheckFlowConditions(greet, fairy), 1);
    // Her first command, run in the flow's first step, marks the greeting.
    DoExecCode(fairy, *greet.m_Commands[0].m_pEdCommand);
    EXPECT_EQ(VecAt(Scene().m_StageVars, 1), 1);
    EXPECT_EQ(Scene().CheckFlowConditions(greet, fairy), 0) << "she does not greet again";
}

TEST_F(SamplePlay, TheBossIsInAFuryBelowHalfHisHP) {
    cChara& boss = Place("boss", 6);
    ASSERT_GE(boss.m_Flows.size(), 2u);
    cFlow &fury = boss.m_Flows[0], &stomp = boss.m_Flows[1];
    const std::int32_t maxHP = boss.m_Def.m_nMaxHP;
    ASSERT_EQ(maxHP, 30);
    struct Row {
        std::int32_t hp, fury;
    } rows[] = {{30, 0}, {15, 0}, {14, 1}, {1, 1}};
    for (const Row& row : rows) {
        boss.m_nHP = row.hp;
        EXPECT_EQ(Scene().CheckFlowConditions(fury, boss), row.fury) << row.hp;
        EXPECT_EQ(Scene().CheckFlowConditions(stomp, boss), 1) << row.hp;
    }
}

}  // namespace

// The stage files of the sample game: each one read back through the game's
// stage loader against the project, holding its grid as the palette defines
// it, and the game binary test-playing it from its command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/common_palette/common_palette.h"
#include "data/data_path.h"
#include "data/database/database.h"
#include "data/flow/command_info.h"
#include "data/project_read_context.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "data/system/system_data.h"
#include "platform/base/log.h"
#include "sample/catalogue.h"
#include "sample/common_palette.h"
#include "sample/music.h"
#include "sample/project.h"
#include "sample/stage_grid.h"
#include "support/files.h"
#include "support/main_window_probe.h"
#include "support/run_game.h"
#include "tools/sample_folder.h"

namespace {

using testfiles::U8;

// The story's stages, then the challenge's.
std::vector<sample::StageGrid> Grids() {
    const std::string folder = std::string(QUORVEL_SAMPLE_SOURCES) + "/stages";
    sample::Legend legend;
    std::vector<sample::StageGrid> grids;
    // This call comes first because it fills the legend that the challenge grids are then read
    // with. Both calls add to one vector, so the story's three stand at 0 to 2 and the challenge
    // starts at 3, which the grid test counts on. The checks are EXPECTs because an ASSERT cannot
    // be used in a function that returns a value.
    EXPECT_TRUE(sample::LoadStageSources(folder, legend, grids));
    EXPECT_TRUE(sample::LoadStageGrids(folder, "challenge", legend, grids));
    return grids;
}

// The stages outside the world map.
std::vector<sample::StageGrid> Yards() {
    const std::string folder = std::string(QUORVEL_SAMPLE_SOURCES) + "/stages";
    sample::Legend legend;
    std::vector<sample::StageGrid> grids;
    // The yard is read without the story's sources, so the legend has to be parsed here before any
    // grid can be.
    EXPECT_TRUE(sample::ParseLegend(testfiles::Read(folder + "/legend.txt"), "legend", legend));
    EXPECT_TRUE(sample::LoadStageGrids(folder, "yard", legend, grids));
    return grids;
}

// For tests that load stages in this process. A load fills the global g_StageData, which outlives
// the test, so the fixture has to put it back for whichever test runs next.
class SampleStages : public samplefolder::ProjectTest {
protected:
    // The stage goes back to its defaults before the project under it is taken down. The loaded
    // flag is cleared by hand, so the reset does not depend on SetDefault touching it.
    void TearDown() override {
        g_StageData.SetDefault();
        g_StageData.m_bLoaded = 0;
        ProjectTest::TearDown();
    }

    // As a member it exists before SetUp runs and until after TearDown, so every load and reset of
    // a test happens with the probe in place.
    MainWindowProbe m_Window;
};

TEST_F(SampleStages, EveryStageLoadsWithItsGridAndOneHero) {
    const std::vector<sample::StageGrid> grids = Grids();
    // Three story stages and as many challenge stages as the system data
    // declares, each from its first part on; the fourth has a second part.
    const auto firstParts = std::count_if(grids.begin() + 3, grids.end(), [](const sample::StageGrid& grid) {
        // The length test comes first: for a name shorter than two characters size() - 2 would
        // wrap round and compare would throw. Of c01-1, c02-1, c03-1, c04-1 and c04-2 the last is
        // not counted, so five files give four stages.
        return grid.file.size() > 2 && grid.file.compare(grid.file.size() - 2, 2, "-1") == 0;
    });
    EXPECT_EQ(firstParts, g_SystemData.m_nChallengeStages);
    EXPECT_EQ(g_SystemData.m_nChallengeStages, 4);
    ASSERT_EQ(grids.size(), 3u + 5u);
    EXPECT_EQ(grids[3].file, "c01-1");
    EXPECT_EQ(grids[5].file, "c03-1");
    EXPECT_EQ(grids[6].file, "c04-1");
    EXPECT_EQ(grids[7].file, "c04-2");
    for (const sample::StageGrid& grid : grids) {
        SCOPED_TRACE(grid.file);
        // The world map names the base name; the loader finds the numbered file.
        ASSERT_TRUE(LoadStageFile("data\\lvl7\\" + grid.file + ".lvl7", 1));
        // One global holds whichever stage was loaded last, so everything about this grid has to
        // be checked before the next turn of the loop loads over it.
        const cStageData& stage = g_StageData;
        EXPECT_EQ(stage.m_bLoaded, 1);
        EXPECT_EQ(stage.m_strName, grid.title);
        EXPECT_EQ(stage.m_nMapWidth, grid.width);
        EXPECT_EQ(stage.m_nMapHeight, grid.height);
        EXPECT_EQ(stage.m_nFrameRate, 60);
        EXPECT_EQ(stage.m_nBgm, sample::TuneNumber(grid.bgm));
        // The line above would also pass if an unknown tune gave 0 and the stage held 0; this one
        // rules that out.
        EXPECT_NE(stage.m_nBgm, 0);
        EXPECT_EQ(stage.m_Backgrounds.size(), grid.backs.size());
        // The size check above does not stop the test, so the loop is bounded by both lists and a
        // missing layer is reported without reading past the end.
        for (std::size_t i = 0; i < stage.m_Backgrounds.size() && i < grid.backs.size(); ++i) {
            const cBackgroundData& back = stage.m_Backgrounds[i];
            EXPECT_EQ(back.m_strImage, grid.backs[i].image);
            // Drift in either direction sets the flag: a driftX of -2 and one of 2 both expect 1.
            // The sign is only checked through the factor below.
            EXPECT_EQ(back.m_bAutoX, grid.backs[i].driftX != 0 ? 1 : 0);
            if (back.m_bAutoX) {
                EXPECT_EQ(back.m_dFactorX, grid.backs[i].driftX) << "a drifting layer's speed";
            }
        }

        // Every placement stands at its cell and reads as its palette entry.
        ASSERT_EQ(stage.m_Blocks.size(), grid.blocks.size());
        // Block i is compared with grid entry i, so the stage must keep the grid's order as well
        // as its contents.
        for (std::size_t i = 0; i < grid.blocks.size(); ++i) {
            const cBlockData& block = stage.m_Blocks[i];
            EXPECT_EQ(block.m_nCol, grid.blocks[i].col);
            EXPECT_EQ(block.m_nRow, grid.blocks[i].row);
            // These stages' blocks carry source 1, while the yard, with definitions of its own,
            // expects 2 throughout.
            EXPECT_EQ(block.m_nTplSrc, 1);
            EXPECT_EQ(block.m_nImage, sample::BlockImage(grid.blocks[i].name)) << grid.blocks[i].name;
        }
        ASSERT_EQ(stage.m_Charas.size(), grid.charas.size());
        int heroes = 0;
        // A holder's item is placed after the others, on its cell.
        std::size_t heldItems = grid.items.size();
        for (std::size_t i = 0; i < grid.charas.size(); ++i) {
            const cCharaData& chara = stage.m_Charas[i];
            EXPECT_EQ(chara.m_nCol, grid.charas[i].col);
            EXPECT_EQ(chara.m_nRow, grid.charas[i].row);
            if (grid.charas[i].held.empty()) {
                EXPECT_EQ(chara.m_nHeldItem, -1);
            } else {
                // Held items are numbered in the order of their holders, after the items placed
                // directly. With 5 items in the grid and two holders, the first expects 5 and the
                // second 6, and the stage must then hold 7 items in all.
                EXPECT_EQ(chara.m_nHeldItem, static_cast<std::int32_t>(heldItems));
                ASSERT_LT(heldItems, stage.m_Items.size());
                const cItemData& held = stage.m_Items[heldItems++];
                EXPECT_EQ(held.m_nTplIndex, sample::PaletteItemIndex(grid.charas[i].held));
                EXPECT_EQ(held.m_nCol, chara.m_nCol);
                EXPECT_EQ(held.m_nRow, chara.m_nRow);
            }
            EXPECT_EQ(chara.m_nTplIndex, sample::PaletteCharaIndex(grid.charas[i].name));
            EXPECT_NE(chara.m_nImage, 0);
            if (chara.m_nKind == 0) {
                ++heroes;
                EXPECT_EQ(grid.charas[i].name, "hero");
                EXPECT_EQ(chara.m_nImage, sample::kHeroImage);
                // A stage that greets him gives him the cast's flows and a
                // ステージ開始前 flow of no-wait commands after them.
                const cVector<cEdFlow>& cast = VecAt(g_CommonPalette.m_Charas, chara.m_nTplIndex).m_FlowList;
                // The greeting adds exactly one flow at the end: a cast of 2 flows gives 3 with a
                // welcome and 2 without. The ASSERT also guarantees that back() below has an
                // element when there is a greeting.
                ASSERT_EQ(chara.m_FlowList.size(), cast.size() + (grid.welcome.empty() ? 0 : 1));
                if (!grid.welcome.empty()) {
                    const cEdFlow& greeting = chara.m_FlowList.back();
                    EXPECT_EQ(greeting.m_nTrigger, 18);
                    ASSERT_FALSE(greeting.m_CommandList.empty());
                    EXPECT_EQ(greeting.m_CommandList[0].m_nType, 19);
                    EXPECT_EQ(greeting.m_CommandList[0].m_strText, grid.welcome);
                    EXPECT_EQ(greeting.m_CommandList[0].m_Params[8], 0);  // does not hold the game
                    for (const cEdCommand& command : greeting.m_CommandList) EXPECT_EQ(command.m_bNoWait, 1);
                }
            }
        }
        EXPECT_EQ(heroes, 1);
        // By now heldItems is the grid's items plus one for each holder, so a stray item in the
        // stage fails here even if all the expected ones are right.
        ASSERT_EQ(stage.m_Items.size(), heldItems);
        for (std::size_t i = 0; i < grid.items.size(); ++i) {
            EXPECT_EQ(stage.m_Items[i].m_nCol, grid.items[i].col);
            EXPECT_EQ(stage.m_Items[i].m_nRow, grid.items[i].row);
            EXPECT_NE(stage.m_Items[i].m_nImage, 0);
            if (grid.items[i].name == "star") {
                EXPECT_EQ(stage.m_Items[i].m_CommandList.size(), 1u);
            }
        }
    }
    // Read once after the loop, so a line reported while loading any of the stages fails the test,
    // though without the stage's name.
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "");
}

TEST_F(SampleStages, ThePaletteGivesEachNameWhatItDoes) {
    const cCommonPalette& palette = g_CommonPalette;
    const auto block = [&](const char* name) { return VecAt(palette.m_Blocks, sample::PaletteBlockIndex(name)); };
    EXPECT_EQ(block("grass").m_nSolid, 1);
    EXPECT_EQ(block("bush").m_nSolid, 0);
    EXPECT_EQ(block("water").m_nSolid, 0);
    // The values are compared exactly because there are three of them: 0 for bush and water, 1 for
    // grass and door, 2 for spikes and lava. A test for nonzero would not tell lava from grass.
    EXPECT_EQ(block("spikes").m_nSolid, 2);
    EXPECT_EQ(block("lava").m_nSolid, 2);
    EXPECT_EQ(block("spring").m_nSpecial, 1);
    EXPECT_GT(block("spring").m_nSpecialParam, 0);
    EXPECT_EQ(block("door").m_nSolid, 1);
    int heroes = 0;
    // The whole palette is counted, then the entry named hero is checked to be of kind 0; together
    // they show that no other character is.
    for (const cCharaData& chara : palette.m_Charas) heroes += chara.m_nKind == 0 ? 1 : 0;
    EXPECT_EQ(heroes, 1);
    EXPECT_EQ(VecAt(palette.m_Charas, sample::PaletteCharaIndex("hero")).m_nKind, 0);
    EXPECT_EQ(VecAt(palette.m_Charas, sample::PaletteCharaIndex("lift")).m_bBlockChara, 1);
    for (const char* item : sample::kItemNames)
        EXPECT_NE(VecAt(palette.m_Items, sample::PaletteItemIndex(item)).m_nTakeSound, 0) << item;
    // What taking an item does survives the writer's and the reader's checks.
    const auto commands = [&](const char* name) {
        // The return type is plain auto, so each call hands back a copy of the list and not a
        // reference into the palette.
        return VecAt(palette.m_Items, sample::PaletteItemIndex(name)).m_CommandList;
    };
    // A coin also counts itself in C1, which a sign of the castle reads.
    ASSERT_EQ(commands("coin").size(), 2u);
    EXPECT_EQ(commands("coin")[1].m_strText, "C1 = C1 + 1");
    for (const auto& [name, code] :
         {std::pair{"coin", "sys.score = sys.score + 10"}, std::pair{"gem", "sys.score = sys.score + 100"},
          std::pair{"heart", "pl.hp = pl.hp + 1"}, std::pair{"oneup", "sys.life = sys.life + 1"}}) {
        // At least one and not exactly one, because the coin has a second command; the loop only
        // looks at the first, which changes the score, health or lives.
        ASSERT_GE(commands(name).size(), 1u) << name;
        EXPECT_EQ(commands(name)[0].m_bItem, 1);
        // An item's command stores its type less kItemCommandShift. The sword further down sits in
        // a flow, not directly in an item, and so is compared with kCmdSword unshifted.
        EXPECT_EQ(commands(name)[0].m_nType, kCmdCode - kItemCommandShift);
        EXPECT_EQ(commands(name)[0].m_strText, code);
    }
    ASSERT_EQ(commands("charm").size(), 1u);
    EXPECT_EQ(commands("charm")[0].m_nType, kCmdCharaEffect - kItemCommandShift);
    EXPECT_EQ(commands("charm")[0].m_Params[0], sample::kCharaFxBlink);
    ASSERT_EQ(commands("star").size(), 1u);
    EXPECT_EQ(commands("star")[0].m_nType, kCmdStageClear - kItemCommandShift);
    EXPECT_EQ(commands("star")[0].m_Params, (cVector<std::int32_t>{0, 0, 0, 0, 0}));
    // The scroll's フローの変更 adds one flow: the sword, type 0, on button 3.
    ASSERT_EQ(commands("scroll").size(), 1u);
    // Taken by value on purpose: commands() returns a temporary list, and a reference to its
    // element would dangle after this line. The sword below can be a reference because it points
    // into this copy.
    const cEdCommand change = commands("scroll")[0];
    EXPECT_EQ(change.m_nType, 1);
    EXPECT_EQ(change.m_Params, (cVector<std::int32_t>{0, 0}));
    ASSERT_EQ(change.m_SubFlows.size(), 1u);
    const cEdFlow& sword = change.m_SubFlows[0];
    ASSERT_EQ(sword.m_KeyCondList.size(), 1u);
    EXPECT_EQ(sword.m_KeyCondList[0].m_Keys[13], 1);
    ASSERT_FALSE(sword.m_CommandList.empty());
    EXPECT_EQ(sword.m_CommandList[0].m_nType, kCmdSword);
    // The next line goes through this pointer, so the test has to stop here if the shot is absent.
    ASSERT_TRUE(sword.m_CommandList[0].m_pShot);
    EXPECT_EQ(sword.m_CommandList[0].m_pShot->m_nSteering, 0);
    const auto item = [&](const char* name) { return VecAt(palette.m_Items, sample::PaletteItemIndex(name)); };
    EXPECT_EQ(item("big_gem").m_nSize, 2);
    EXPECT_EQ(item("bell").m_nTakeKind, 1);
    EXPECT_EQ(item("bell").m_nMarkOn, 1);
    EXPECT_NE(item("bell").m_nMark, 0);
    // Names outside the catalogue have no entry.
    EXPECT_EQ(sample::PaletteBlockIndex("marble"), 0);
    // An unknown name answers 0 and raises no error, so a misspelt name shows only in what its
    // caller does with 0.
    EXPECT_EQ(sample::PaletteCharaIndex("dragon"), 0);
}

// The yard, outside the world map: its definitions are its own, its
// characters without flows; the hero over a spring with a coin above, a
// slime over a pit, another over a lift resting over a pit; nothing is
// removed for leaving the screen.
TEST_F(SampleStages, TheYardHoldsItsOwnDefinitions) {
    const std::vector<sample::StageGrid> yards = Yards();
    ASSERT_EQ(yards.size(), 1u);
    ASSERT_TRUE(LoadStageFile("data\\lvl7\\Yard-1.lvl7", 1));
    const cStageData& stage = g_StageData;
    EXPECT_EQ(stage.m_nMapWidth, 20);
    EXPECT_EQ(stage.m_nMapHeight, 15);
    for (std::size_t limit = 0; limit < 3; ++limit) {
        const cScreenOutData& out = stage.m_ScreenOut[limit];
        // The sum covers the four sides in one check, and the message gives the limit it belongs
        // to.
        EXPECT_EQ(out.m_bLeft + out.m_bRight + out.m_bTop + out.m_bBottom, 0) << limit;
    }
    for (const cBlockData& block : stage.m_Blocks) EXPECT_EQ(block.m_nTplSrc, 2);
    for (const cItemData& item : stage.m_Items) EXPECT_EQ(item.m_nTplSrc, 2);
    for (const cCharaData& chara : stage.m_Charas) {
        EXPECT_EQ(chara.m_nTplSrc, 2);
        EXPECT_TRUE(chara.m_FlowList.empty()) << chara.m_strName;
    }
    for (const cCharaData& chara : stage.m_PaletteCharas) EXPECT_TRUE(chara.m_FlowList.empty());
    const auto at = [&](const char* name) {
        const std::vector<sample::Placement> found = yards[0].Find(name);
        return found;
    };
    // Any nonzero value counts as solid, so spikes with 2 would block a pit just as grass with 1
    // does. The first block found at the cell decides, and a cell without one is open.
    const auto solidAt = [&](int col, int row) {
        for (const cBlockData& block : stage.m_Blocks)
            if (block.m_nCol == col && block.m_nRow == row) return block.m_nSolid != 0;
        return false;
    };
    ASSERT_EQ(at("hero").size(), 1u);
    const sample::Placement hero = at("hero")[0];
    ASSERT_EQ(at("spring").size(), 1u);
    EXPECT_EQ(at("spring")[0].col, hero.col);
    // Rows grow downwards: with the hero on row 8 the spring is on row 11 and the coin on row 6.
    EXPECT_EQ(at("spring")[0].row, hero.row + 3);
    ASSERT_EQ(at("coin").size(), 1u);
    EXPECT_EQ(at("coin")[0].col, hero.col);
    EXPECT_EQ(at("coin")[0].row, hero.row - 2) << "at the height of the bounce";
    const std::vector<sample::Placement> slimes = at("slime");
    ASSERT_EQ(slimes.size(), 2u);
    ASSERT_EQ(at("lift").size(), 1u);
    const sample::Placement lift = at("lift")[0];
    // The slime over the lift must be the first that Find returns; with the two in the other order
    // this check would fail though the yard were the same.
    EXPECT_EQ(lift.col, slimes[0].col);
    EXPECT_EQ(lift.row, slimes[0].row + 2);
    for (const sample::Placement& p : {slimes[0], slimes[1]})
        for (int row = p.row; row < 15; ++row) EXPECT_FALSE(solidAt(p.col, row)) << "a pit under " << p.col;
    // The return type is spelled out to give a reference into the loaded stage instead of a copy,
    // valid until another stage is loaded. A cell without a character gives the stage's first one.
    const auto def = [&](const sample::Placement& p) -> const cCharaData& {
        for (const cCharaData& chara : stage.m_Charas)
            if (chara.m_nCol == p.col && chara.m_nRow == p.row) return chara;
        return stage.m_Charas.front();
    };
    EXPECT_EQ(def(lift).m_bBlockChara, 1);
    EXPECT_NE(def(lift).m_nMove, 0) << "it flies and rests";
    EXPECT_EQ(def(hero).m_nKind, 0);
    // The world map does not name it.
    for (const sample::StageGrid& grid : Grids()) EXPECT_NE(grid.file, "Yard-1");
    EXPECT_EQ(testfiles::Read("Report_Game.txt"), "");
}

// No project fixture is needed: the stage is played by the binary as a process of its own in the
// folder game, and this process only reads the grids and the files left behind.
TEST(SampleGame, TestPlaysEachStageFromItsCommandLine) {
    samplefolder::Copy("game");
    std::vector<sample::StageGrid> grids = Grids();
    for (const sample::StageGrid& yard : Yards()) grids.push_back(yard);
    for (const sample::StageGrid& grid : grids) {
        SCOPED_TRACE(grid.file);
        // Each run starts without a data folder or a report from before; otherwise a refusal of
        // one stage could be blamed on the next. Neither call fails when there is nothing to
        // remove.
        std::filesystem::remove_all("game/data");
        std::filesystem::remove("game/Report_Game.txt");
        // A name for each stage, such as trace-c01-1.txt, keeps an earlier run's trace from
        // passing for this one's.
        const std::string trace = "trace-" + grid.file + ".txt";
        const testgame::Run run =
            testgame::RunGame(QUORVEL_BINARY, "game", {{"QUORVEL_FRAMES", "30"}, {"QUORVEL_TRACE", trace}},
                              {"data/lvl7/" + grid.file + ".lvl7"});
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        const std::string traced = testfiles::Read("game/" + trace);
        EXPECT_NE(traced.find("1 mode 0 -> 4"), std::string::npos) << traced << run.stderrText;
        const std::string report = testfiles::Read("game/Report_Game.txt");
        // Only these three texts fail a run; unlike in the tests above, the report may hold other
        // lines.
        for (const std::string& refusal : {std::string("err V["), std::string("err L["), U8(u8"失敗")})
            EXPECT_EQ(report.find(refusal), std::string::npos) << refusal << "\n" << report;
    }
}

}  // namespace

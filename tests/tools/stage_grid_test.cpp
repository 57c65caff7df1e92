// The stage sources: the three stages read through the legend, hold what
// each stage is about, and a damaged grid or legend is refused with the
// problem named.
#include "sample/stage_grid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sample/catalogue.h"

namespace {

using sample::CellKind;
using sample::Legend;
using sample::StageGrid;

// Loads the legend and the stages afresh for each test that uses it. A failed assertion in SetUp
// keeps the test body from running, so the tests may index stages[0] to stages[2] without checking
// the size again.
class Stages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sample::LoadStageSources(std::string(QUORVEL_SAMPLE_SOURCES) + "/stages", legend, stages));
        ASSERT_EQ(stages.size(), 3u);
    }
    std::size_t Count(const StageGrid& stage, const char* name) const { return stage.Find(name).size(); }

    Legend legend;
    std::vector<StageGrid> stages;
};

TEST_F(Stages, EachStageHoldsWhatItIsAbout) {
    for (const StageGrid& stage : stages) {
        SCOPED_TRACE(stage.source);
        EXPECT_GE(stage.width, 20);
        EXPECT_EQ(stage.height, 15);
        EXPECT_EQ(Count(stage, "hero"), 1u);
        EXPECT_GE(stage.backs.size(), 1u);
        // The hero starts on firm ground: a solid-looking block right under it.
        const sample::Placement hero = stage.Find("hero").front();
        // Rows count downwards, so row + 1 is the cell under the hero. The test reads the raw map
        // character, which ties it to the legend's letters and not to the entry names.
        const char below = stage.rows[static_cast<std::size_t>(hero.row + 1)][static_cast<std::size_t>(hero.col)];
        EXPECT_TRUE(std::string("=%#r_").find(below) != std::string::npos) << below;
    }
    // 1: walking, jumping and collecting, to a goal.
    EXPECT_GE(Count(stages[0], "coin"), 20u);
    EXPECT_GE(Count(stages[0], "slime"), 3u);
    EXPECT_EQ(Count(stages[0], "star"), 1u);
    const std::vector<sample::Placement> slimes = stages[0].Find("slime");
    // Exactly one slime carries the heart; the count of slimes above does not look at what they
    // hold.
    EXPECT_EQ(std::count_if(slimes.begin(), slimes.end(), [](const sample::Placement& p) { return p.held == "heart"; }),
              1);
    for (const char* item : {"scroll", "big_gem", "bell"}) EXPECT_EQ(Count(stages[0], item), 1u) << item;
    EXPECT_EQ(stages[0].welcome, "はじまりの草原へようこそ！ ←→で歩き、Ｚでジャンプ！");
    EXPECT_TRUE(stages[1].welcome.empty());
    // 2: springs, a moving block to ride, enemies that shoot.
    EXPECT_GE(Count(stages[1], "spring"), 2u);
    EXPECT_GE(Count(stages[1], "lift"), 2u);
    EXPECT_GE(Count(stages[1], "turret"), 3u);
    EXPECT_EQ(Count(stages[1], "star"), 1u);
    // 3: a message, a switch and its doors, and the boss.
    EXPECT_GE(Count(stages[2], "fairy") + Count(stages[2], "sign"), 1u);
    EXPECT_EQ(Count(stages[2], "switch"), 1u);
    EXPECT_GE(Count(stages[2], "door"), 1u);
    EXPECT_EQ(Count(stages[2], "boss"), 1u);
    EXPECT_EQ(Count(stages[2], "star"), 0u);
    // Over the meadow the clouds drift, so that a running stage shows the wrap.
    EXPECT_TRUE(std::any_of(stages[0].backs.begin(), stages[0].backs.end(),
                            [](const sample::BackLayer& back) { return back.driftX != 0; }));
    // The titles are the program's text, code page 932.
    EXPECT_EQ(stages[0].title, "はじまりの草原");
    EXPECT_EQ(stages[0].file, "Stage01-1");
}

TEST_F(Stages, TheDoorsShutTheWayUntilTheSwitch) {
    // The door column reaches from the floor to the ceiling: the switch
    // before it is the only way on.
    const StageGrid& castle = stages[2];
    // The first door found gives the column for the whole test; a door in another column would not
    // be looked at.
    const int column = castle.Find("door").front().col;
    // Rows 2 to 12 must all be door cells. A single gap would let the player pass without the
    // switch, and the two column checks below put the switch on the near side and the boss on the
    // far side.
    for (int row = 2; row < 13; ++row)
        EXPECT_EQ(castle.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], 'D') << row;
    EXPECT_LT(castle.Find("switch").front().col, column);
    EXPECT_GT(castle.Find("boss").front().col, column);
}

TEST(StageGrid, DamagedSourcesAreRefusedWithTheirProblem) {
    Legend legend;
    // The character # both opens a comment and names a block here. The count of three entries
    // below shows that the first line was skipped and the second was read as dirt.
    ASSERT_TRUE(sample::ParseLegend("# a comment\n"
                                    "#  block  dirt   earth\n"
                                    "=  block  grass\n"
                                    "@  chara  hero\n",
                                    "legend", legend));
    ASSERT_EQ(legend.entries.size(), 3u);
    EXPECT_EQ(legend.Find('#')->name, "dirt");

    const std::string row(20, '.');
    const std::string ground(20, '=');
    // Builds a source text in the order the parser reads it: the settings, a line saying map, then
    // one line for each row.
    const auto grid = [&](const std::string& settings, std::vector<std::string> rows) {
        std::string text = settings + "map\n";
        for (const std::string& r : rows) text += r + "\n";
        return text;
    };
    // The smallest accepted map: 13 empty rows, the hero's row and the ground make 15 rows of 20
    // cells. Only the ground holds blocks, hence the 20 blocks expected below.
    std::vector<std::string> good(13, row);
    good.push_back("@" + row.substr(1));
    good.push_back(ground);
    const std::string settings = "title  t\nfile  f\nbgm  bgm\\Stage1\n";
    StageGrid stage;
    ASSERT_TRUE(sample::ParseStageGrid(grid(settings + "back  a.bmp\nback  b.bmp  drift -0.25 1\n", good), "good",
                                       legend, stage));
    EXPECT_EQ(stage.width, 20);
    EXPECT_EQ(stage.blocks.size(), 20u);
    EXPECT_FALSE(stage.ownPalette);
    StageGrid own;
    ASSERT_TRUE(sample::ParseStageGrid(grid(settings + "palette  stage\n", good), "own", legend, own));
    EXPECT_TRUE(own.ownPalette);
    ASSERT_EQ(stage.backs.size(), 2u);
    EXPECT_EQ(stage.backs[0].image, "a.bmp");
    EXPECT_EQ(stage.backs[0].driftX, 0);
    EXPECT_EQ(stage.backs[1].image, "b.bmp");
    // Both speeds have exact binary values, so plain equality is enough. The first background
    // gives no drift and must read as 0.
    EXPECT_EQ(stage.backs[1].driftX, -0.25);
    EXPECT_EQ(stage.backs[1].driftY, 1);

    struct Case {
        const char* what;
        std::string text;
    };
    // Each copy of the good map gets a single fault, so that a refusal can be put down to it: a
    // row of 21 cells, a Z missing from the legend, a second hero beside the one in row 13, and 14
    // rows once the top one is gone.
    std::vector<std::string> ragged = good, unknown = good, twoHeroes = good, small = good;
    ragged[3] += ".";
    unknown[5][7] = 'Z';
    twoHeroes[4][2] = '@';
    small.erase(small.begin());
    // The remaining cases keep the good map and spoil the settings. The tune case writes its
    // settings out in full, so the wrong bgm line replaces the good one and does not follow it.
    // The last case has neither a map line nor rows.
    const Case cases[] = {
        {"a ragged row", grid(settings, ragged)},
        {"a character not in the legend", grid(settings, unknown)},
        {"two heroes", grid(settings, twoHeroes)},
        {"a map lower than a screen", grid(settings, small)},
        {"an unknown tune", grid("title  t\nfile  f\nbgm  bgm\\Nothing\n", good)},
        {"an unknown setting", grid(settings + "colour  red\n", good)},
        {"an unknown palette", grid(settings + "palette  mine\n", good)},
        {"a background option that is no drift", grid(settings + "back  a.bmp  slide 1 1\n", good)},
        {"a drift without its second speed", grid(settings + "back  a.bmp  drift 1\n", good)},
        {"no map line", settings},
    };
    for (const Case& c : cases) {
        // A new grid for each case keeps anything read from one damaged text out of the next.
        StageGrid damaged;
        EXPECT_FALSE(sample::ParseStageGrid(c.text, c.what, legend, damaged)) << c.what;
    }
    Legend bad;
    // The three lines fail for different reasons: a known kind with an unknown name, an unknown
    // kind with a known name, and the dot, which the maps above use for an empty cell without any
    // legend entry.
    EXPECT_FALSE(sample::ParseLegend("=  block  marble\n", "legend", bad));
    EXPECT_FALSE(sample::ParseLegend("=  thing  grass\n", "legend", bad));
    EXPECT_FALSE(sample::ParseLegend(".  block  grass\n", "legend", bad));
    // A character may hold an item of the catalogue; nothing else holds one.
    Legend holding;
    // The plus sign splits the word into the character's name and the item it holds; the words
    // after it are free description.
    ASSERT_TRUE(sample::ParseLegend("p  chara  slime+heart  holds a heart\n", "legend", holding));
    EXPECT_EQ(holding.Find('p')->name, "slime");
    EXPECT_EQ(holding.Find('p')->held, "heart");
    // Here the holder is valid but the held name is unknown. In the next line both names are
    // known, and the refusal comes from the holder being an item.
    EXPECT_FALSE(sample::ParseLegend("p  chara  slime+dragon\n", "legend", bad));
    EXPECT_FALSE(sample::ParseLegend("o  item  coin+heart\n", "legend", bad));
}

}  // namespace

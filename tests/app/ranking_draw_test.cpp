// The ranking window and the stage-end results window, over the recording
// text renderer: each text row read back as the cells it fills.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "app/game_main.h"
#include "app/init_game.h"
#include "app/ranking.h"
#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "platform/display/font_fixture.h"

namespace {

class RankingDraw : public text_test::FontTest {
protected:
    void SetUp() override {
        FontTest::SetUp();
        g_SystemData.SetDefault();
        g_GameMain.m_nPlayKind = 0;
        g_bTestPlay = 0;
        g_PlayData = cSaveData();
        g_StageData.m_RankKinds.assign(5, 1);
        g_SurfaceTable[49] = display_test::Entry(128, 208);
        probe::Pattern(*g_SurfaceTable[49].lpSurface);
    }
    void TearDown() override {
        g_StageData.m_RankKinds.assign(5, 1);
        FontTest::TearDown();
    }

    // Each drawn row (by its top) as its 16-pixel cells from x, a blank for
    // a cell where nothing was drawn; a double-byte character fills one cell.
    std::map<int, std::string> Rows(int x) const {
        std::map<int, std::map<int, std::string>> cells;
        for (const text_test::DrawCall& call : text.renderer.calls) cells[call.y][(call.x - x) / 16] = call.text;
        std::map<int, std::string> rows;
        for (const auto& [y, row] : cells) {
            std::string line;
            int next = 0;
            for (const auto& [cell, character] : row) {
                line.append(static_cast<std::size_t>(std::max(cell - next, 0)), ' ');
                line += character;
                next = cell + 1;
            }
            rows[y] = line;
        }
        return rows;
    }
    // The 16 by 16 mark of the cursor bitmap at (x, y).
    static bool MarkAt(int x, int y) {
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{15, 15}, std::pair{7, 3}})
            if (At(x + dx, y + dy) != display_test::At(g_SurfaceTable[49], 16 + dx, 48 + dy)) return false;
        return true;
    }
};

TEST_F(RankingDraw, TheWindowListsThePlacesWithValuesEndingInOneColumn) {
    cRanking ranking;
    cRankTable& scores = ranking.m_Tables[0];
    scores.AddEntry("AAA", 12345);
    scores.AddEntry("BB", 900);
    scores.AddEntry("ソラ", -5);
    DrawRanking(ranking, g_sdBack, 100, 40, 0, 2);

    ExpectBox(101, 41, 270, 350);
    const auto rows = Rows(100);
    EXPECT_EQ(rows.at(40), "ランキング    スコア");
    EXPECT_EQ(rows.at(56), " 1  AAA  12345");
    EXPECT_EQ(rows.at(72), " 2  BB     900");
    EXPECT_EQ(rows.at(88), " 3  ソラ      -5");
    // Five tables are enabled for the story: the hint that V switches them,
    // centred on x + 136, below the 20th place.
    const std::string& hint = g_SystemData.m_Texts[24];
    EXPECT_EQ(rows.at(40 + 16 * 21), std::string(static_cast<std::size_t>(8 - StrCountChars(hint) / 2), ' ') + hint)
        << "the hint's characters: " << StrCountChars(hint);
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_TRUE(MarkAt(100, 40 + 16 * 2 + 16));
    EXPECT_FALSE(MarkAt(100, 40 + 16 * 1 + 16));
}

TEST_F(RankingDraw, ThePlayTimeTableShowsTimesAndNoHintWithOneTable) {
    cRanking ranking;
    ranking.m_Tables[2].AddEntry("T", 12345);
    ranking.m_Tables[2].AddEntry("U", 1234567);
    g_GameMain.m_nPlayKind = 1;
    g_SystemData.m_RankingKinds[1].m_Choices = {0, 0, 1, 0, 0};
    DrawRanking(ranking, g_sdBack, 0, 0, 2, -1);

    const auto rows = Rows(0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at(0), "ランキング    クリア時間");
    EXPECT_EQ(rows.at(16), " 1  T    02:03.45");
    EXPECT_EQ(rows.at(32), " 2  U    205:45.67");
    EXPECT_FALSE(MarkAt(0, 16));
}

TEST_F(RankingDraw, ResultsShowTheTotalsTheStageAndThePlayKindKeep) {
    g_PlayData.m_nTotalScore = 12345;
    g_PlayData.m_nTimeTotal = 300;
    g_PlayData.m_nPlayTimeTotal = 12345;
    g_PlayData.m_nHPTotal = -7;
    g_PlayData.m_nSPTotal = INT_MIN;
    const struct {
        std::vector<std::int32_t> stageKinds;
        std::vector<std::uint8_t> choices;
        std::int32_t testPlay;
        std::vector<std::string> rows;  // label cells, then values
        int width;
    } cases[] = {
        // Labels of up to five cells, values of up to 11 (INT_MIN).
        {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 0,
         {" スコア   12345", " 残り時間  300", " クリア時間 02:03.45", " 残りHP  -7", " 残りSP  -2147483648"},
         (11 + 5 + 3) * 16},
        // The stage keeps two kinds: the others are not shown, rows close up.
        {{1, 0, 1, 0, 0}, {1, 1, 1, 1, 1}, 0, {" スコア   12345", " クリア時間 02:03.45"}, (8 + 5 + 3) * 16},
        // The play kind does not rank the score, except in a test play.
        {{1, 1, 0, 0, 0}, {0, 1, 1, 1, 1}, 0, {" 残り時間 300"}, (3 + 4 + 3) * 16},
        {{1, 1, 0, 0, 0}, {0, 1, 1, 1, 1}, 1, {" スコア  12345", " 残り時間 300"}, (5 + 4 + 3) * 16},
    };
    for (const auto& c : cases) {
        Calls().clear();
        DDClear(g_sdBack, 0);
        g_StageData.m_RankKinds = c.stageKinds;
        g_SystemData.m_RankingKinds[0].m_Choices = c.choices;
        g_bTestPlay = c.testPlay;
        DrawStatus(g_sdBack, 32, 224, {-1, -1, -1, -1, -1});
        const auto rows = Rows(32);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.rows[0];
        int k = 0;
        for (const auto& [y, row] : rows) {
            EXPECT_EQ(y, 224 + 16 * k);
            EXPECT_EQ(row, c.rows[static_cast<std::size_t>(k)]);
            ++k;
        }
        ExpectBox(32, 224, c.width, 16 * static_cast<int>(c.rows.size()));
        EXPECT_FALSE(MarkAt(32, 224));
    }
}

// One marker a place reached, from the top row down.
TEST_F(RankingDraw, ResultsMarkEachPlaceReached) {
    DrawStatus(g_sdBack, 336, 224, {-1, 3, -1, 0, -1});
    EXPECT_TRUE(MarkAt(336, 224));
    EXPECT_TRUE(MarkAt(336, 240));
    EXPECT_FALSE(MarkAt(336, 256));
}

}  // namespace

// The status strip (its gap, icons and labels, the gauges, the lives), the
// timer with its warning, and the footer text.
#include "draw_fixture.h"

#include "app/main_window.h"
#include "data/stage/stage_data.h"
#include "host/messages.h"
#include "platform/base/timer.h"
#include "play/play_globals.h"

namespace {

using drawtest::DrawTest;

class StatusBar : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        Stage();
        g_StageData.m_bStatusBar = 1;
    }
    // The text that font drew in consecutive cells from x on row y: a
    // single-byte character sits an eighth of a cell in, a line height / 16
    // - 1 down, a double-byte one at the cell.
    std::string TextFrom(const cFont& font, int x, int y) {
        std::string text;
        for (int cell = x;; cell += font.m_nAdvance) {
            const text_test::DrawCall* hit = nullptr;
            for (const text_test::DrawCall& c : Texts()) {
                const bool single = c.text.size() == 1;
                const int cx = single ? cell + font.m_nAdvance / 8 : cell;
                const int cy = single ? y + font.m_nLineHeight / 16 - 1 : y;
                if (c.x == cx && c.y == cy) hit = &c;
            }
            if (!hit) return text;
            text += hit->text;
        }
    }
    std::string StripText(int x) { return TextFrom(g_FontTable[1], x, 3); }
    void Show(std::initializer_list<int> shown) {
        for (cStatusItemData& item : g_SystemData.m_StatusItems) item.m_bShow = 0;
        for (int k : shown) g_SystemData.m_StatusItems[static_cast<std::size_t>(k)].m_bShow = 1;
    }
    void Draw() {
        Prefill();
        Texts().clear();
        Scene().DrawStatusBar();
    }
};

// gap = (638 - the widths) / (shown + 1); an item is 16 for its icon or 16
// a character of its label, and 50 for a gauge or 16 a cell of its value.
TEST_P(StatusBar, GapBetweenOneThreeAndFiveItems) {
    g_PlayData.m_nLives = 3;
    g_PlayData.m_nTotalScore = 120;
    Show({4});  // icon, 2 cells: 48; gap 295
    Draw();
    EXPECT_EQ(At(295, 2), Colour(44));
    EXPECT_EQ(At(294, 2), Colour(9));
    EXPECT_EQ(At(1, 10), Colour(0)) << "the strip is drawn without colour key";
    EXPECT_EQ(StripText(311), "3");

    auto& items = g_SystemData.m_StatusItems;
    items[2].m_bIcon = 0;  // "HP": 32 + 50
    items[4].m_bIcon = 0;  // "人": 16 + 32
    Show({0, 2, 4});       // 80 + 82 + 48 = 210; gap 107
    Draw();
    EXPECT_EQ(At(107, 2), Colour(40));
    EXPECT_EQ(StripText(123), "120");
    EXPECT_EQ(StripText(294), "HP");
    EXPECT_EQ(At(326, 2), Colour(51)) << "the HP gauge after its label";
    EXPECT_EQ(StripText(483), "人3");

    g_SystemData.SetDefault();
    Show({0, 1, 2, 3, 4});  // 80 + 64 + 66 + 66 + 48 = 324; gap 52
    Draw();
    const int x[] = {52, 184, 300, 418, 536};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(At(x[k], 2), Colour(40 + k)) << k;
        EXPECT_EQ(At(x[k] - 1, 2), Colour(9)) << k;
    }
}

TEST_P(StatusBar, UnlimitedLivesAreTheSign) {
    struct Case {
        std::int32_t lives, icon;
        const char* text;
    };
    const Case cases[] = {{999999, 1, "∞"}, {999999, 0, "人∞"}, {3, 1, "3"}, {99, 0, "人99"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_PlayData.m_nLives = c.lives;
        g_SystemData.m_StatusItems[4].m_bIcon = c.icon;
        Show({4});
        Draw();
        const int x = c.icon ? 295 + 16 : 295;  // "人" is as wide as the icon
        EXPECT_EQ(StripText(x), c.text);
    }
}

// The bar is HP x 50 / max: above 16 from row 144, else from 160; SP takes
// the columns from 64. The value goes on the gauge in the first font.
TEST_P(StatusBar, GaugeRowsByLengthAndTheValueOnThem) {
    struct Case {
        std::int32_t value, maximum, bar, row;
    };
    const Case cases[] = {{16, 50, 16, 2}, {17, 50, 17, 1}, {5, 0, 0, 0}, {50, 50, 50, 1}};
    Show({2, 3});  // 66 + 66; gap 168: gauges at 184 and 418
    cPlayer& hero = Player[P1];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << "/" << c.maximum);
        hero.m_nHP = hero.m_nSP = c.value;
        hero.m_Def.m_nMaxHP = hero.m_Def.m_nMaxSP = c.maximum;
        g_SystemData.m_StatusItems[2].m_bValueOnGauge = 1;
        g_SystemData.m_StatusItems[3].m_bValueOnGauge = 0;
        Draw();
        for (const int k : {2, 3}) {
            const int gx = k == 2 ? 184 : 418, sp = k == 3 ? 10 : 0;
            if (c.bar > 0) {
                EXPECT_EQ(At(gx + c.bar - 1, 10), Colour(50 + c.row + sp)) << k;
            }
            if (c.bar < 50) {
                EXPECT_EQ(At(gx + c.bar, 10), Colour(50 + sp)) << k;
            }
            EXPECT_EQ(At(gx + 50, 10), Colour(9)) << k;
        }
        EXPECT_EQ(TextFrom(g_FontTable[0], 184, 6), std::to_string(c.value));
        EXPECT_EQ(TextFrom(g_FontTable[0], 418, 6), "");
    }
}

TEST_P(StatusBar, NothingWhenTheStageSwitchesItOffOrNoItemShows) {
    g_StageData.m_bStatusBar = 0;
    Draw();
    EXPECT_EQ(At(10, 10), Colour(kUntouched));
    EXPECT_TRUE(Texts().empty());
    g_StageData.m_bStatusBar = 1;
    Show({});
    Draw();
    EXPECT_EQ(At(10, 10), Colour(kUntouched));
}

// The timer's three 32 x 32 digits at (272, 24), a short value to the right.
TEST_P(StatusBar, TimerDigits) {
    cPlayScene& scene = Scene();
    scene.m_nTimer = 300;
    Prefill();
    scene.DrawTimer(g_sdBack, 0);
    EXPECT_EQ(At(272, 24), Colour(83));
    EXPECT_EQ(At(303, 55), Colour(83));
    EXPECT_EQ(At(304, 24), Colour(80));
    EXPECT_EQ(At(367, 24), Colour(80));
    EXPECT_EQ(At(368, 24), Colour(kUntouched));
    EXPECT_EQ(At(271, 24), Colour(kUntouched));
    scene.m_nTimer = 7;
    Prefill();
    scene.DrawTimer(g_sdBack, 0);
    EXPECT_EQ(At(272, 24), Colour(kUntouched));
    EXPECT_EQ(At(336, 24), Colour(87));
    scene.m_bTimerStopped = 1;
    Prefill();
    scene.DrawTimer(g_sdBack, 0);
    EXPECT_EQ(At(336, 24), Colour(kUntouched));
}

// Sound 13 only while 0 < timer <= the warning value, on the frame
// counter's step 0, and only when the frame may warn.
TEST_P(StatusBar, TimerWarnsOnceASecondWhenShort) {
    struct Probe {
        static LRESULT Proc(HWND, UINT message, WPARAM wParam, LPARAM) {
            if (message == WM_PLAY_SOUND) Sounds().push_back(static_cast<int>(wParam));
            return 0;
        }
        static std::vector<int>& Sounds() {
            static std::vector<int> sounds;
            return sounds;
        }
    };
    const HWND window = host::CreateWindowHandle(&Probe::Proc);
    g_hWnd = window;
    struct Case {
        std::int32_t timer, counterSteps, warn;
        bool sound;
    };
    const Case cases[] = {{10, 0, 1, true}, {1, 0, 1, true}, {11, 0, 1, false}, {0, 0, 1, false},
                          {10, 1, 1, false}, {10, 60, 1, true}, {10, 0, 0, false}};
    g_StageData.m_nTimerWarn = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timer << " " << c.counterSteps << " " << c.warn);
        Probe::Sounds().clear();
        FrameCounter(0, 0);
        for (int i = 0; i < c.counterSteps; ++i) FrameCounter(1, 60);
        Scene().m_nTimer = c.timer;
        Scene().DrawTimer(g_sdBack, c.warn);
        EXPECT_EQ(Probe::Sounds(), c.sound ? std::vector<int>{13} : std::vector<int>{});
    }
    g_hWnd = nullptr;
    host::DestroyWindowHandle(window);
}

// Text 26 in a test play, else text 25 with the editor link, else none; in
// the second font at y 456 from x = 320 - 8 per character.
TEST_P(StatusBar, FooterTextCentredByCharacters) {
    g_SystemData.m_Texts[25] = "F1で終了";  // 5 characters: x 280
    struct Case {
        std::int32_t testPlay, editorLink, footer;
        int x;
        std::string text;
    };
    const Case cases[] = {{1, 1, 1, 248, "スペースキーで終了"}, {0, 1, 1, 280, "F1で終了"}, {0, 0, 1, 0, ""},
                          {1, 0, 0, 248, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g_bTestPlay = c.testPlay;
        g_bEditorLink = c.editorLink;
        Texts().clear();
        Scene().DrawFrame(1, 0, 1, c.footer);
        EXPECT_EQ(TextFrom(g_FontTable[1], c.x, 456), c.text);
        int footers = 0;
        for (const text_test::DrawCall& call : Texts()) footers += call.y >= 450;
        EXPECT_EQ(footers, static_cast<int>(c.text.empty() ? 0 : c.text == "F1で終了" ? 5 : 9));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, StatusBar, ::testing::Values(8, 16, 32));

}  // namespace

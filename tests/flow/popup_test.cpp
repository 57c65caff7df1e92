// Pop-ups: where a text lands for each placement (with and without keeping
// inside the screen), the opening zoom, the count-down of timed pop-ups in
// held frames, the text surface's one release, the icon sheets and their
// rise. The message font is the game's font 1, a font of fixed 16-pixel
// cells and 16-pixel lines, over the recording renderer, so sizes are exact.
#include <gtest/gtest.h>

#include <string>

#include "flow/effects_fixture.h"
#include "flow/overlays.h"
#include "host/video/surface_probe.h"
#include "platform/base/main_window.h"
#include "platform/display/font.h"
#include "platform/display/recording_text.h"
#include "support/files.h"
#include "support/message_counter.h"

namespace {

// A text pop-up of the given placement, without zoom (timed, 100 frames).
cPopup Text(std::string_view text, std::int32_t placement, std::int32_t cellX = 0, std::int32_t cellY = 0,
            std::int32_t offsetX = 0, std::int32_t offsetY = 0, std::int32_t keepInside = 0, std::int32_t object = 0) {
    return cPopup(1, text, 0, 0, 0, placement, cellX, cellY, offsetX, offsetY, keepInside, 2, 100, 0, object, 0, 0);
}

struct Box {
    int left = 640, top = 480, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

class PopupTest : public flowtest::EffectSceneTest {
protected:
    void SetUp() override {
        flowtest::EffectSceneTest::SetUp();
        g_ColorTable[240] = {0x11, 0x22, 0x33, 0};
        g_SurfaceTable[45] = display_test::Entry(640, 480);
        probe::Pattern(*g_SurfaceTable[45].lpSurface);
        ASSERT_TRUE(CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount));
        target = display_test::Entry(640, 480);
        Clear();
    }
    void TearDown() override {
        for (cFont& font : g_FontTable) font = cFont{};
        flowtest::EffectSceneTest::TearDown();
    }
    // A pixel that no sheet, window or frame here holds.
    std::uint32_t Background() const { return Bits() == 8 ? 255u : Bits() == 16 ? 0xFFFFu : 0xFFFFFFu; }
    void Clear() { DDFillRectRaw(target, 0, 0, 640, 480, Background()); }
    // The rectangle of everything drawn on the target since it was cleared.
    Box Drawn() const {
        Box box;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (display_test::At(target, x, y) != Background()) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
    std::pair<int, int> DrawnAt(cPopup& popup, std::int32_t held = 0) {
        Clear();
        EXPECT_EQ(popup.Draw(target, held), 0);
        const Box box = Drawn();
        return {box.left, box.top};
    }

    text_test::RecordingScope text;
    SurfaceData target;
};

TEST_P(PopupTest, ATextIsItsCellsAndLinesPlusTwoInItsOwnKeyedSurface) {
    cPopup popup = Text("ABCD\nソ#\n", 0);
    EXPECT_EQ(popup.m_nWidth, 4 * 16 + 2);
    EXPECT_EQ(popup.m_nHeight, 2 * 16 + 2);
    ASSERT_EQ(g_PopupSurfaces.size(), 1u);
    ASSERT_EQ(g_PopupSurfaceDefs.size(), 1u);
    EXPECT_EQ(popup.m_pTextSurface.lock(), g_PopupSurfaces.front().lpSurface);
    EXPECT_EQ(g_PopupSurfaces.front().lpSurface->ColorKey(), std::optional<std::uint32_t>(g_dwColorKey));
    // The window at (1, 1) with its one-pixel frame fills the surface; the
    // text starts in the window's first cell.
    EXPECT_EQ(display_test::At(g_PopupSurfaces.front(), 0, 0), DDColorIndexToPixel(240));
    EXPECT_EQ(display_test::At(g_PopupSurfaces.front(), 1, 1), display_test::At(g_SurfaceTable[45], 0, 0));
    ASSERT_FALSE(text.renderer.calls.empty());
    EXPECT_GE(text.renderer.calls.front().x, 1);
    EXPECT_LT(text.renderer.calls.front().x, 1 + 16);
    EXPECT_EQ(text.renderer.calls.front().y, 1);
    // Other kinds have no surface; icons are 16 x 16.
    const cPopup timer(0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 60, 1, 0, 0, 0);
    const cPopup icon(2, "", 1, 2, 3, 0, 0, 0, 0, 0, 0, 2, 30, 0, 0, 0, 0);
    EXPECT_EQ(g_PopupSurfaces.size(), 1u);
    EXPECT_EQ(timer.m_nWidth, 0);
    EXPECT_EQ(icon.m_nWidth, 16);
    EXPECT_EQ(icon.m_nHeight, 16);
}

TEST_P(PopupTest, PlacementsZeroToEightAndKeepingInside) {
    cChara& chara = play->AddChara(testplay::CharaDef(), 3, 1);
    const RectI c = chara.ScreenRect(), h = Player[P1].ScreenRect();
    const int cw = chara.m_nDrawW, ch = chara.m_nDrawH, hw = Player[P1].m_nDrawW, hh = Player[P1].m_nDrawH;
    const double sx = Scene().m_ScrollX.m_dPos, sy = Scene().m_ScrollY.m_dPos;
    const int w = 66, hgt = 18;  // "ABCD"
    struct Case {
        std::int32_t placement, cellX, cellY, offsetX, offsetY, keepInside;
        int x, y;
    };
    const Case cases[] = {
        {0, 0, 0, 5, -7, 0, 320 - w / 2 + 5, 240 - hgt / 2 - 7},
        {1, 0, 0, 2, 3, 0, c.left + cw / 2 - w / 2 + 2, c.top - hgt + 3},
        {2, 0, 0, 0, 0, 0, c.left + cw / 2 - w / 2, c.bottom + 1},
        {3, 0, 0, 0, 0, 0, c.left + cw / 2 - w / 2, c.top + ch / 2 - hgt / 2},
        {4, 0, 0, 0, 0, 0, h.left + hw / 2 - w / 2, h.top - hgt},
        {5, 0, 0, -4, 0, 0, h.left + hw / 2 - w / 2 - 4, h.bottom + 1},
        {6, 0, 0, 0, 0, 0, h.left + hw / 2 - w / 2, h.top + hh / 2 - hgt / 2},
        {7, 5, 4, 1, 2, 0, 161, 130},
        {8, 3, 2, 1, 2, 0, static_cast<int>((3 + 10) * 32 + 1 - sx), static_cast<int>((2 + 10) * 32 + 2 - sy)},
        {9, 0, 0, 0, 0, 0, 320 - w / 2, 240 - hgt / 2},  // outside 0..8: as 0
        // Keeping inside: left and top edges, the status bar, and the right
        // and bottom tests at 638 and 478.
        {7, 0, 0, -3, 0, 1, 0, 20},
        {7, 0, 0, 572, 460, 1, 572, 460},  // right edge at 638, bottom at 478: inside
        {7, 0, 0, 573, 461, 1, 574, 462},  // one further: pushed to 640 - w and 480 - h
        {7, 18, 14, 0, 0, 0, 576, 448},    // not kept: drawn where it is (clipped)
    };
    for (const Case& k : cases) {
        cPopup popup = Text("ABCD", k.placement, k.cellX, k.cellY, k.offsetX, k.offsetY, k.keepInside,
                            chara.m_nSerial);
        const auto [x, y] = DrawnAt(popup);
        EXPECT_EQ(x, std::max(k.x, 0)) << "placement " << k.placement << " keep " << k.keepInside;
        EXPECT_EQ(y, std::max(k.y, 0)) << "placement " << k.placement << " keep " << k.keepInside;
        popup.ReleaseText();
    }
    // Above the player at the top of the screen, kept inside: at y = 20.
    Player[P1].m_dY = Scene().m_ScrollY.m_dPos + Player[P1].m_nDrawOffY + 4;
    cPopup above = Text("ABCD", 4, 0, 0, 0, 0, 1);
    EXPECT_EQ(DrawnAt(above).second, 20);
    EXPECT_TRUE(g_PopupSurfaces.size() == 1u);
}

TEST_P(PopupTest, AKeyWaitTextOpensWithNineGrowingFrames) {
    cPopup popup(1, "ABCD", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(popup.m_bZoom, 1);
    for (int frame = 1; frame <= 9; ++frame) {
        Clear();
        ASSERT_EQ(popup.Draw(target, 1), 0);
        const Box box = Drawn();
        // The window at frame / 10 of the size, framed by one pixel, centred.
        const int w = 66 * frame / 10, h = 18 * frame / 10;
        EXPECT_EQ(box.Width(), w + 2) << "frame " << frame;
        EXPECT_EQ(box.Height(), h + 2) << "frame " << frame;
        EXPECT_EQ(box.left, 287 + (66 - w) / 2 - 1) << "frame " << frame;
        EXPECT_EQ(box.top, 231 + (18 - h) / 2 - 1) << "frame " << frame;
    }
    for (int frame = 10; frame <= 11; ++frame) {
        Clear();
        popup.Draw(target, 1);
        const Box box = Drawn();
        EXPECT_EQ(box.left, 287);
        EXPECT_EQ(box.Width(), 66) << "the text from the 10th frame";
        EXPECT_EQ(display_test::At(target, 288, 232), display_test::At(g_PopupSurfaces.front(), 1, 1));
    }
    // A continuation, and a text that does not wait for the key, show their
    // text at once.
    cPopup chained(1, "ABCD", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0);
    cPopup timed = Text("ABCD", 0);
    EXPECT_EQ(chained.m_bZoom, 0);
    EXPECT_EQ(timed.m_bZoom, 0);
    Clear();
    chained.Draw(target, 0);
    EXPECT_EQ(Drawn().Width(), 66);
}

TEST_P(PopupTest, ATimedPopupCountsInHeldFramesOnlyWhenItHoldsTheGame) {
    for (std::int32_t counts : {0, 1}) {
        cPopup popup(1, "A", 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, counts, 0, 0, 0);
        // Three frames to show, then over: in held frames only when it
        // counts while held.
        if (!counts) {
            for (int i = 0; i < 5; ++i) ASSERT_EQ(popup.Draw(target, 1), 0);
            EXPECT_EQ(popup.m_nFrames, 3) << "kept while another holds the game";
        }
        for (int i = 0; i < 3; ++i) ASSERT_EQ(popup.Draw(target, counts), 0) << "counts " << counts;
        EXPECT_EQ(popup.Draw(target, counts), 1) << "counts " << counts;
        EXPECT_TRUE(g_PopupSurfaces.empty()) << "its surface goes with it";
        EXPECT_TRUE(g_PopupSurfaceDefs.empty());
    }
    // Until the key and until the stage ends: never over by time.
    for (std::int32_t duration : {0, 1}) {
        cPopup popup(0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, duration, 0, 1, 0, 0, 0);
        for (int i = 0; i < 100; ++i) ASSERT_EQ(popup.Draw(target, i % 2), 0);
    }
}

TEST_P(PopupTest, TheTextSurfaceIsReleasedOnceWhateverHoldsACopy) {
    Scene().m_Popups.push_back(Text("AB", 0));
    cPopup& listed = Scene().m_Popups.back();
    {
        const cPopup copy = listed;  // a copy going away releases nothing
    }
    ASSERT_EQ(g_PopupSurfaces.size(), 1u);
    cPopup command = listed;  // what a holding command keeps
    listed.ReleaseText();
    EXPECT_TRUE(g_PopupSurfaces.empty());
    const cPopup other = Text("CD", 0);
    command.ReleaseText();  // already gone: the new one stays
    listed.ReleaseText();
    ASSERT_EQ(g_PopupSurfaces.size(), 1u);
    EXPECT_EQ(g_PopupSurfaces.front().lpSurface, other.m_pTextSurface.lock());
    EXPECT_EQ(command.Draw(target, 0), 0) << "a pop-up without surface draws nothing";
    // A serial for each pop-up made; copies share it.
    EXPECT_EQ(command.m_nSerial, listed.m_nSerial);
    EXPECT_NE(other.m_nSerial, listed.m_nSerial);
}

TEST_P(PopupTest, ATextWhoseCharacterIsGoneIsOver) {
    cChara& chara = play->AddChara(testplay::CharaDef(), 3, 1);
    cPopup popup = Text("AB", 1, 0, 0, 0, 0, 0, chara.m_nSerial);
    EXPECT_EQ(popup.Draw(target, 0), 0);
    chara.m_bRemoved = 1;
    Clear();
    EXPECT_EQ(popup.Draw(target, 0), 1);
    EXPECT_TRUE(g_PopupSurfaces.empty());
    EXPECT_EQ(Drawn().right, -1) << "nothing drawn";
}

TEST_P(PopupTest, ATextTooLargeForASurfaceSaysSoAndClosesTheGame) {
    MessageCounter window;
    g_hMainWnd = window.Handle();
    std::string lines;
    for (int i = 0; i < 1100; ++i) lines += "A\n";
    cPopup popup = Text(lines, 0);
    g_hMainWnd = nullptr;
    EXPECT_EQ(window.Count(WM_CLOSE), 1);
    EXPECT_TRUE(g_PopupSurfaces.empty());
    EXPECT_TRUE(g_PopupSurfaceDefs.empty());
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("no text surface of 18 x 17602"), std::string::npos);
    EXPECT_EQ(popup.Draw(target, 0), 0);
}

TEST_P(PopupTest, IconsComeFromTheirSheetsAndRise) {
    // A patterned sheet for each source.
    for (int entry : {3, 22, 24, 42, 49, 63}) {
        g_SurfaceTable[entry] = display_test::Entry(512, 960, true);
        probe::Pattern(*g_SurfaceTable[entry].lpSurface, static_cast<std::uint32_t>(entry));
    }
    g_SpecialSurfaces.assign(8, SurfaceData{});
    g_SpecialSurfaces[6] = display_test::Entry(512, 512, true);  // special bitmap 2, system memory
    probe::Pattern(*g_SpecialSurfaces[6].lpSurface, 99);
    struct Case {
        std::int32_t kind, source, index, extra;
        const SurfaceData* sheet;
        int sx, sy, scale;  // scale 2: a 32 x 32 cell drawn at 16
    };
    const Case cases[] = {
        {2, 0, 17, 0, &g_SurfaceTable[3], 64, 64, 2},
        {2, 1, 16, 3, &g_SurfaceTable[24], 96, 32, 2},
        {2, 2, 31, 0, &g_SurfaceTable[42], 64, 16, 1},
        {2, 3, 31, 0, &g_SurfaceTable[63], 64, 32, 2},
        {2, 4, 2, 18, &g_SpecialSurfaces[6], 64, 32, 2},
        {3, 0, 0, 0, &g_SurfaceTable[49], 0, 48, 1},
    };
    for (const Case& k : cases) {
        cPopup icon(k.kind, "", k.source, k.index, k.extra, 7, 5, 5, 0, 0, 0, 2, 30, 0, 0, 0, 0);
        for (int frame = 1; frame <= 30; ++frame) {
            Clear();
            ASSERT_EQ(icon.Draw(target, 0), 0);
            const int y = 160 - (30 - icon.m_nFrames) / 4;
            if (frame != 1 && frame != 30) continue;
            bool same = true;
            for (int j = 0; j < 16; ++j)
                for (int i = 0; i < 16; ++i)
                    same = same && display_test::At(target, 160 + i, y + j) ==
                                       display_test::At(*k.sheet, k.sx + i * k.scale, k.sy + j * k.scale);
            EXPECT_TRUE(same) << "kind " << k.kind << " source " << k.source << " frame " << frame;
            const Box box = Drawn();
            EXPECT_EQ(box.top, y);
            EXPECT_EQ(box.Height(), 16);
        }
        EXPECT_EQ(160 - (30 - icon.m_nFrames) / 4, 153) << "7 pixels up after 30 frames";
        EXPECT_EQ(icon.Draw(target, 0), 1);
    }
    // Outside the sheets: nothing drawn, one line when made.
    for (const std::int32_t source : {5, -1}) {
        cPopup icon(2, "", source, 0, 0, 7, 5, 5, 0, 0, 0, 2, 30, 0, 0, 0, 0);
        Clear();
        EXPECT_EQ(icon.Draw(target, 0), 0);
        EXPECT_EQ(Drawn().right, -1);
    }
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("icon source 5 is not one of 0 to 4"), std::string::npos);
    // The item icon follows the player.
    Player[P1].ShowItemIcon(0, 17, 0);
    cPopup& taken = Scene().m_Popups.back();
    Clear();
    taken.Draw(target, 0);
    const RectI hero = Player[P1].ScreenRect();
    EXPECT_EQ(Drawn().top, hero.top - 16);
    EXPECT_EQ(Drawn().left, hero.left + Player[P1].m_nDrawW / 2 - 8);
    Clear();
    EXPECT_EQ(taken.Draw(target, 1), 0);
    EXPECT_EQ(taken.m_nFrames, 29) << "it waits in held frames";
}

INSTANTIATE_TEST_SUITE_P(Depths, PopupTest, ::testing::Values(8, 16, 32));

}  // namespace

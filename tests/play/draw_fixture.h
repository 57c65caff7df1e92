// The play drawing at one depth (the test's parameter: 8, 16 or 32 bits):
// the display, a colour table whose colour i is the colour i of the small
// bitmaps that tests/reference/bmp.py writes for play (so a pixel is
// DDColorIndexToPixel of the index drawn, at every depth), those bitmaps in
// the entries of the surface table that play draws from, the fonts over the
// recording renderer, and a stage of the play fixture made by the test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/init_game.h"
#include "app/save_data.h"
#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "platform/display/display_fixture.h"
#include "platform/display/font.h"
#include "platform/display/recording_text.h"
#include "support/files.h"
#include "support/play_fixture.h"
#include "support/reference.h"

namespace drawtest {

using testplay::PlayFixture;
using testplay::StageLayout;

// The play bitmaps, written once per process into the first test's folder.
inline const std::string& Bitmaps() {
    static const std::string folder = [] {
        const std::string out = (std::filesystem::current_path() / "playbmp").string();
        testref::Run("bmp.py", "play '" + out + "'");
        return out;
    }();
    return folder;
}
inline std::string Bitmap(const std::string& name) { return Bitmaps() + "/" + name + ".bmp"; }

// A background layer that fills the screen with a colour of the table,
// behind the map (depth 0) or in front of it (1).
inline cBackgroundData Fill(std::int32_t colour, std::int32_t depth = 0) {
    cBackgroundData layer;
    layer.m_nFillKind = 1;
    layer.m_nColor = colour;
    layer.m_nDepth = depth;
    return layer;
}

// A bitmap of the play set into entry index of the surface table.
inline void LoadPlayBitmap(std::int32_t index, const std::string& name, std::int32_t memory, std::int32_t mirror = 0,
                           bool keyed = true) {
    SurfaceData& entry = g_SurfaceTable[static_cast<std::size_t>(index)];
    ASSERT_EQ(DDLoadBitmap(entry, Bitmap(name), keyed ? 1 : 0, g_nBitCount, memory, false, mirror, 0), 0) << name;
}

// The play bitmaps in the entries play draws from, the blank sheets and the
// work surface: a play scene frees them all when it ends.
inline void LoadPlayBitmaps() {
    LoadPlayBitmap(2, "Block", DD_MEMORY_DRIVER);
    LoadPlayBitmap(3, "Block", DD_MEMORY_SYSTEM);
    LoadPlayBitmap(4, "Chara", DD_MEMORY_DRIVER);
    LoadPlayBitmap(5, "Chara", DD_MEMORY_DRIVER, 32);
    LoadPlayBitmap(22, "Chara", DD_MEMORY_SYSTEM);
    LoadPlayBitmap(23, "Chara", DD_MEMORY_SYSTEM, 32);
    LoadPlayBitmap(20, "Shot", DD_MEMORY_DRIVER);
    LoadPlayBitmap(21, "Shot", DD_MEMORY_DRIVER, 16);
    LoadPlayBitmap(40, "Item", DD_MEMORY_DRIVER);
    LoadPlayBitmap(41, "Item", DD_MEMORY_SYSTEM);
    LoadPlayBitmap(43, "Mark", DD_MEMORY_DRIVER);
    LoadPlayBitmap(44, "Mark", DD_MEMORY_SYSTEM);
    LoadPlayBitmap(46, "StatusWindow", DD_MEMORY_DRIVER, 0, false);
    LoadPlayBitmap(49, "AccessoryShort", DD_MEMORY_DRIVER);
    LoadPlayBitmap(51, "Word", DD_MEMORY_DRIVER);
    for (std::int32_t blank : {63, 64, 68})
        ASSERT_TRUE(DDCreateSurface(g_SurfaceTable[static_cast<std::size_t>(blank)], blank == 68 ? 640 : 256,
                                    blank == 68 ? 480 : 960, 1, DD_MEMORY_SYSTEM));
}

// The display at bits with the play palette, the play bitmaps in their
// entries, the blank sheets and work surface, and the fonts (over the
// renderer in place).
inline void SetUpDrawing(int bits) {
    display_test::SetUpDisplay(bits);
    for (std::int32_t i = 0; i < 256; ++i) {
        const BYTE r = static_cast<BYTE>(i % 32 * 8), g = static_cast<BYTE>(i / 32 * 32);
        host::PaletteEntry& e = g_ColorTable[static_cast<std::size_t>(i)];
        if (bits == 8) e = {r, g, 0, 0};
        if (bits == 16) e = {static_cast<BYTE>(r >> 3), static_cast<BYTE>(g >> 2), 0, 0};
        if (bits == 32) e = {0, g, r, 0};
    }
    g_SavedPalette = g_ColorTable;
    if (lpDDPal) lpDDPal->SetEntries(0, g_ColorTable);
    LoadPlayBitmaps();
    for (cFont& font : g_FontTable) font = cFont{};
    ASSERT_TRUE(CreateFonts(g_FontTable.data(), g_FontDefTable.data(), kFontCount));
    g_GameMain.m_nFrameRate = 60;
}

inline void TearDownDrawing() {
    for (cFont& font : g_FontTable) font = cFont{};
    for (SurfaceData& strip : g_DigitSurfaces) strip = SurfaceData{};
    for (auto* list : {&g_SpecialSurfaces, &g_SwordSurfaces, &g_EffectSurfaces, &g_PictureSurfaces}) list->clear();
    g_SpecialSurfaceDefs.clear();
    g_SwordSurfaceDefs.clear();
    g_EffectSurfaceDefs.clear();
    g_PictureSurfaceDefs.clear();
    g_SystemData.SetDefault();
    g_Database.SetDefault();
    g_PlayData.Clear();
    g_bTestPlay = 0;
    g_bEditorLink = 0;
    display_test::TearDownDisplay();
}

class DrawTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { SetUpDrawing(Bits()); }
    void TearDown() override {
        m_pStage.reset();
        TearDownDrawing();
    }

    int Bits() const { return GetParam(); }

    void Load(std::int32_t index, const std::string& name, std::int32_t memory, std::int32_t mirror = 0,
              bool keyed = true) {
        LoadPlayBitmap(index, name, memory, mirror, keyed);
    }

    PlayFixture& Stage(const StageLayout& layout = StageLayout{}) {
        if (m_pStage) {
            m_pStage.reset();
            LoadPlayBitmaps();
        }
        m_pStage = std::make_unique<PlayFixture>(layout);
        // The stage needs a hero with an image; the pictures the tests expect
        // are drawn from image 0's cells.
        m_pStage->Hero().m_nImage = 0;
        return *m_pStage;
    }
    cPlayScene& Scene() { return m_pStage->Scene(); }

    // The back surface filled with a colour no bitmap holds, so that what
    // drawing leaves alone shows.
    static constexpr std::int32_t kUntouched = 250;
    void Prefill() { DDClear(g_sdBack, kUntouched); }

    static DWORD Colour(std::int32_t index) { return DDColorIndexToPixel(index); }
    static DWORD At(int x, int y) { return display_test::At(g_sdBack, x, y); }
    // The colour index of the back surface's pixel, -1 when it is none.
    static int IndexAt(int x, int y) {
        const DWORD pixel = At(x, y);
        for (int i = 0; i < 256; ++i)
            if (Colour(i) == pixel) return i;
        return -1;
    }

    std::vector<text_test::DrawCall>& Texts() { return m_Text.renderer.calls; }

    text_test::RecordingScope m_Text;
    std::unique_ptr<PlayFixture> m_pStage;
};

inline std::string ReportLog() { return testfiles::Read("Report_Game.txt"); }

}  // namespace drawtest

// The options scene over the sample game: the values and their ranges, what
// applies at once (volume, colour scheme) and what when the scene is left
// (music, "user_data\Option.dat").
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_globals.h"
#include "app/game_main.h"
#include "app/main_window.h"
#include "app/option_data.h"
#include "app/option_scene.h"
#include "app/scene_surfaces.h"
#include "data/system/system_data.h"
#include "host/audio/mixer.h"
#include "host/dialog_answers.h"
#include "host/window/input.h"
#include "platform/display/color_table.h"
#include "platform/display/menu_cursor.h"
#include "platform/sound/bgm.h"
#include "platform/sound/sound.h"
#include "support/files.h"
#include "support/reference.h"
#include "support/scene_fixture.h"

namespace {

using host::VK_DOWN, host::VK_UP;
// The decide and cancel keys, handed to Tap as key codes like the arrow keys.
constexpr int kDecide = 'Z', kCancel = 'X';
// The values are the items' positions from top to bottom. Edit presses Down that many times and
// the trace lines print the same number (" option 2 8" is the volume set to 8), so the order has
// to follow the scene's items.
enum Row { kColour = 0, kMusic, kVolume, kRankingMode, kName, kBack };

class OptionScene : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // This has to match the scene number the tests start with StartMode(5); the cursor check
        // after leaving expects the title to come back to this row.
        g_GameMain.m_nTitleEntry = 5;  // the title's options entry opened it
    }
    // The cast is unchecked, so call it only while scene 5 is open, that is after StartMode(5).
    cOption& Options() { return *static_cast<cOption*>(g_GameMain.SceneOf(5)); }
    // Moves from the first item to the row and starts changing it.
    static void Edit(int row) {
        // This counts from row 0, so it fits only a freshly opened scene: for kVolume it presses
        // Down twice. A second Edit in the same scene would start from wherever the cursor stands.
        for (int i = 0; i < row; ++i) Tap(VK_DOWN);
        Tap(kDecide);
    }
    // From the item under the cursor to the back item, and out.
    static void Leave() {
        // One cancel is enough only while an item is being chosen. During a change, cancel merely
        // puts the old value back, so tests end the change with decide first.
        Tap(kCancel);
        ASSERT_TRUE(FramesUntil([] { return g_GameMain.m_nMode == 0; }));
    }
};

TEST_F(OptionScene, ValuesWrapAroundAtBothEnds) {
    struct Case {
        int row;
        // A pointer to member lets one loop set and read a different option in each case.
        std::int32_t cOptionData::*field;
        std::int32_t from;
        int key;
        std::int32_t to;
    };
    // Up adds one and Down takes one away, so each case starts at an end of its range: 0 to 23 for
    // the scheme, 0 to 10 for the volume, 0 to 3 for the ranking mode. Music has just two values,
    // so Up from 1 already wraps.
    const Case cases[] = {
        {kColour, &cOptionData::m_nColorScheme, 23, VK_UP, 0},  {kColour, &cOptionData::m_nColorScheme, 0, VK_DOWN, 23},
        {kMusic, &cOptionData::m_bMusic, 1, VK_UP, 0},           {kVolume, &cOptionData::m_nVolume, 0, VK_DOWN, 10},
        {kVolume, &cOptionData::m_nVolume, 10, VK_UP, 0},       {kRankingMode, &cOptionData::m_nRankingMode, 3, VK_UP, 0},
        {kRankingMode, &cOptionData::m_nRankingMode, 0, VK_DOWN, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.from);
        // Drops the scene of the case before, so that StartMode opens a new one with the cursor on
        // the first item, as Edit expects.
        g_GameMain.Release();
        g_OptionData.*c.field = c.from;
        ASSERT_TRUE(StartMode(5));
        Edit(c.row);
        // Step 2 is a value being changed; step 1, checked below after decide, is an item being
        // chosen.
        EXPECT_EQ(Options().m_nStep, 2);
        Tap(c.key);
        EXPECT_EQ(g_OptionData.*c.field, c.to) << "applied at once";
        // The newline belongs to the search: without it " option 0 2" would also be found in "
        // option 0 23".
        EXPECT_NE(Trace().find(" option " + std::to_string(c.row) + " " + std::to_string(c.to) + "\n"),
                  std::string::npos);
        Tap(kDecide);
        EXPECT_EQ(g_OptionData.*c.field, c.to) << "decide keeps it";
        EXPECT_EQ(Options().m_nStep, 1);
        // Changing a value must leave no cursor level of its own behind, or the item list would no
        // longer be the current one.
        EXPECT_EQ(g_MenuCursor.m_Levels.size(), 1u);
    }
}

TEST_F(OptionScene, TheVolumeReachesEveryBufferOfEverySound) {
    // The same rate as DS_Init gets on the next line. It is set globally and so is put back to 0
    // at the end of the test.
    host::audio::Mixer::UseManualOutput(22050);
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    for (std::int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(DS_CreateSound(VecAt(g_SoundTable, i), VecAt(g_SystemData.m_SoundFiles, i), 2, 0));
    ASSERT_TRUE(StartMode(5));
    Edit(kVolume);
    Tap(VK_UP);  // 7 to 8
    // Volume 8 stands for a level of -80 and volume 7 for -150. Each sound was created with two
    // buffers, and both have to take the level, not just the first.
    for (std::int32_t i = 0; i < 3; ++i)
        for (std::int32_t buffer = 0; buffer < 2; ++buffer)
            EXPECT_EQ(DS_GetVolume(VecAt(g_SoundTable, i), buffer), -80) << i << " " << buffer;
    Tap(kCancel);
    EXPECT_EQ(g_OptionData.m_nVolume, 7) << "cancel puts the old value back";
    // The last buffer of the last sound is the one that a loop stopping too early would miss.
    EXPECT_EQ(DS_GetVolume(VecAt(g_SoundTable, 2), 1), -150) << "and applies it";
    // The sounds go before the manual output is switched off, so neither is left over for the next
    // test.
    DS_Release();
    host::audio::Mixer::UseManualOutput(0);
}

TEST_F(OptionScene, LeavingWritesOptionDatAsTheReferenceWritesIt) {
    ASSERT_TRUE(StartMode(5));
    Edit(kVolume);
    Tap(VK_UP);
    Tap(kDecide);
    // The file is written on the way out, not when the value is decided, so nothing can be
    // compared before this.
    Leave();
    EXPECT_NE(Trace().find(" option 2 8\n"), std::string::npos);
    EXPECT_NE(Trace().find(" option saved ok\n"), std::string::npos);
    // Describes the file to the reference script: four 4-byte numbers, then the player's name. The
    // defaults repeat those the game starts with, so a changed default or a new option has to be
    // entered here too.
    testfiles::Write("schema.json", R"({"fields": [
        {"name": "scheme", "size": 4, "count": 1, "default": [0]}, {"name": "music", "size": 4, "count": 1, "default": [1]},
        {"name": "volume", "size": 4, "count": 1, "default": [7]}, {"name": "mode", "size": 4, "count": 1, "default": [0]}],
        "strings": [{"name": "name", "default": "aaa"}]})");
    // Only the volume differs from the defaults, as in the keys pressed above.
    testfiles::Write("values.json", R"({"volume": [8]})");
    testref::Run("records.py", "write schema.json values.json expected.dat");
    EXPECT_EQ(testfiles::Read("user_data/Option.dat"), testfiles::Read("expected.dat"));

    // The title takes the cursor back to its options entry.
    ASSERT_TRUE(FramesUntil([] { return g_GameMain.SceneOf(0) && g_GameMain.SceneOf(0)->m_nState == 1; }));
    Frames(1);
    // Row 5 is the entry that SetUp stored in m_nTitleEntry.
    EXPECT_EQ(g_MenuCursor.m_pCurrent->nRow, 5);
}

TEST_F(OptionScene, OptionDatThatCannotBeWrittenIsShown) {
    // With a plain file in the folder's place, no path below user_data can be created, whatever
    // rights the test runs with.
    std::filesystem::remove_all("user_data");
    testfiles::Write("user_data", "not a folder");
    ASSERT_TRUE(StartMode(5));
    // Leave also asserts that the title is reached, so a failed write must not keep the player in
    // the options.
    Leave();
    EXPECT_NE(Trace().find(" option saved failed\n"), std::string::npos);
    EXPECT_NE(Report().find(testfiles::U8(u8"user_data\\Option.dat の書き込みに失敗！")), std::string::npos);
}

// The title music plays from the music manager that leaving the options
// makes anew: without the music switch there is none, and the title is silent.
TEST_F(OptionScene, MusicSwitchedOffLeavesTheTitleSilent) {
    // The pass with music on is the control: it shows that the same keys do bring the music back,
    // so the silence of the second pass comes from the switch.
    for (const int on : {1, 0}) {
        SCOPED_TRACE(on);
        g_GameMain.Release();
        g_GameMain.m_nTitleEntry = 5;
        // Both passes open the options with the music on and playing; only the Down key below
        // makes them differ.
        g_OptionData.m_bMusic = 1;
        RestartTitleBGM();
        ASSERT_TRUE(StartMode(5));
        EXPECT_EQ(g_Bgm.m_bInit, 1) << "the switch takes effect only when the options are left";
        Edit(kMusic);
        if (!on) Tap(VK_DOWN);
        Tap(kDecide);
        Leave();
        Frames(1);
        EXPECT_EQ(g_Bgm.m_bInit, on);
        EXPECT_EQ(g_Bgm.CurrentSlot(), on ? 0 : -1);
        // Any state but silent counts as playing, so the check does not depend on how far the
        // player has come.
        EXPECT_EQ(g_Bgm.PlayerState(0) != cBgm::kSilent, on == 1);
        // The next pass must not find the manager of this one still set up.
        g_Bgm.Release();
    }
}

TEST_F(OptionScene, TheNameEntryEditsThePlayersNameAndOptionDatKeepsIt) {
    // The answers are taken in order, one for each dialog: the first decide gets the name, the
    // second a cancel.
    host::SetDialogAnswers({"ABC", "cancel"});
    ASSERT_TRUE(StartMode(5));
    // The decide inside Edit opens the dialog and the scripted answer closes it within the same
    // tap, so the name is already set on the next line.
    Edit(kName);
    EXPECT_EQ(g_OptionData.m_strName, "ABC");
    EXPECT_NE(Trace().find(" option 4 ABC\n"), std::string::npos) << Trace();
    EXPECT_EQ(Options().m_nStep, 1) << "the item stays chosen";
    Tap(kDecide);
    EXPECT_EQ(g_OptionData.m_strName, "ABC") << "a cancelled dialog keeps the name";
    EXPECT_EQ(Options().m_nState, 1);
    Leave();
    // A fresh object read from disk, so the name can't come from the g_OptionData still in memory.
    cOptionData saved;
    ASSERT_TRUE(saved.Load("user_data\\Option.dat"));
    EXPECT_EQ(saved.m_strName, "ABC");
}

// At 8 bits the colour scheme shows at once, from its blend table and the
// palette; one that does not load is never taken.
class OptionScene8 : public OptionScene {
protected:
    // The keys and helpers of OptionScene stay the same; only the colour depth changes, so that
    // there is a palette to check.
    int Bits() const override { return 8; }
    // The entries a scheme sets; the palette animation turns those above.
    static std::vector<host::PaletteEntry> Schemed(const ColorTable& table) {
        // Takes entries 0 to 207. Comparing the ones above as well would fail at random, since
        // they move on from frame to frame.
        return {table.begin(), table.begin() + 208};
    }
};

TEST_F(OptionScene8, CancellingASchemeRestoresThePalette) {
    // A copy, taken before the scene can touch the palette.
    const ColorTable before = g_SavedPalette;
    ASSERT_TRUE(StartMode(5));
    Edit(kColour);
    Tap(VK_UP);
    EXPECT_EQ(g_OptionData.m_nColorScheme, 1);
    EXPECT_NE(Schemed(g_SavedPalette), Schemed(before));
    // A ramp is 16 entries, so under scheme 1 entry 16 shows what entry 32 held before. Scheme 2
    // turns by two ramps, which is why the next test expects entry 48 there.
    EXPECT_EQ(g_SavedPalette[16], before[32]) << "scheme 1 turns the ramps by one";
    Tap(kCancel);
    EXPECT_EQ(g_OptionData.m_nColorScheme, 0);
    EXPECT_EQ(Schemed(g_SavedPalette), Schemed(before));
    // g_SavedPalette is the game's own copy; the palette on the screen has to be set back
    // separately.
    const auto entries = lpDDPal->Entries();
    EXPECT_EQ(entries[40], before[40]) << "the screen's palette too";
}

TEST_F(OptionScene8, ASchemeThatDoesNotLoadIsPassedOverAndNeverSaved) {
    // The next line deletes a bitmap file, so the test works on its own copy.
    CopyBitmaps();
    std::filesystem::remove("bmp/hbt/hbt01.dat");
    const ColorTable scheme0 = g_SavedPalette;
    ASSERT_TRUE(StartMode(5));
    Edit(kColour);
    Tap(VK_UP);
    const std::string box = testfiles::U8(u8"bmp\\hbt\\hbt01.dat の読み込みに失敗！");
    EXPECT_NE(Report().find(box), std::string::npos);
    // The value under the cursor and the scheme in use part here: 1 and 0. Because the cursor's
    // value moves on regardless, the next Up tries 2 and isn't stuck at the scheme that fails.
    EXPECT_EQ(Options().m_nEditValue, 1) << "the cursor's value moves on";
    EXPECT_EQ(g_OptionData.m_nColorScheme, 0) << "the scheme in use stays";
    EXPECT_EQ(Schemed(g_SavedPalette), Schemed(scheme0));
    Tap(VK_UP);
    EXPECT_EQ(g_OptionData.m_nColorScheme, 2) << "the next press reaches a scheme that loads";
    EXPECT_EQ(g_SavedPalette[16], scheme0[48]);
    Tap(VK_DOWN);
    EXPECT_EQ(g_OptionData.m_nColorScheme, 2) << "scheme 1 again: refused again";
    const std::string report = Report();
    // The first and the last place of the message differ only when it is there at least twice.
    EXPECT_NE(report.find(box), report.rfind(box)) << "its box once a press";
    // At this moment the cursor's value is 1 and the scheme in use is 2. Deciding must keep the 2,
    // which the saved file shows below.
    Tap(kDecide);
    Leave();
    cOptionData saved;
    ASSERT_TRUE(saved.Load("user_data\\Option.dat"));
    EXPECT_EQ(saved.m_nColorScheme, 2);
}

}  // namespace

// The system data: defaults, the upgrades of older files, the colour key
// written either way, the checks of a read, and the reference's reading of
// every version and of cut and damaged files.
#include "data/system/system_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/database/database.h"
#include "data/reference_files.h"
#include "platform/base/log.h"

namespace {

// Every member away from its default, a CR in the caption, in a record
// string and in a text of a string list (which keeps it).
const char* const kValues = R"({
  "title": "タイトル\r\n", "extra_life": 1, "extra_life_score": 250, "pause_hides_field": 0, "menu_font_glyphs": 1,
  "font_face": 61, "menu_font_centred": 1, "keep_test_flows": 1, "replay": 0, "picture_menu": 0, "carry_lives": 0,
  "miss_menu": 0, "world_map_lives": 0, "challenge_stages": 12, "all_challenge_open": 0,
  "world_map_high_score": 0, "world_menu_total": 0, "restore_vars_story": 0, "select_high_scores": 0,
  "select_total": 0, "restore_vars_challenge": 0, "restore_vars_free": 0, "restore_vars_test": 1,
  "color_mode": 1, "rgb0": 10, "rgb1": 20, "rgb2": 250, "scroll_ride": 0,
  "carry_over": [9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25],
  "status_items": [{"show": 1, "icon": 0, "label": "得点\r", "width": 5, "value_on_gauge": 0},
                   {"show": 0, "icon": 1, "label": "x", "width": -1, "value_on_gauge": 1}],
  "start_lives": [3, 4, 5, 6, 7], "unlimited_lives": [0, 1, 0],
  "ranking_kinds": [{"enabled": 1, "choices": [1, 0, 1, 0, 1]}, {"enabled": 0, "choices": [1, 1]},
                    {"enabled": 1, "choices": [0, 2, 0, 0, 0, 1, 1]}],
  "texts": ["t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11", "t12", "t13", "t14",
            "t15", "t16", "t17", "t18", "t19", "t20", "t21", "t22", "t23", "t24", "a\r\nb", "ソ", ""],
  "sound_files": ["wave\\a.wav", "", "ソ.wav"],
  "bgm_numbers": [2, 1, 0, 1], "bgm_loop": [0, 1, 0],
  "title_menu": [{"enabled": 0, "text": "はじめ"}, {"text": "b"}],
  "world_menu": [{"text": "w1"}, {"text": "w2"}, {"enabled": 0, "text": "w3"}],
  "option_menu": [],
  "ini_keys": [{"kind": 1, "key": "K", "value": 5, "str_value": "v"}, {"kind": 0, "key": "Bpp", "value": 32}]
})";

// Every version at which a member, a list or an upgrade begins, with the one
// before it, and files older and newer than any.
const char* const kVersions =
    "0 112 113 156 157 166 167 168 169 170 180 181 183 184 185 186 187 188 190 191 192 193 200 201 202 203 204 "
    "205 209 210 213 214 216 217 300";

// Turns a version list into file names: "v" and "0 112" give v0.dat and v112.dat. Tests hand the
// same list to write-all, so the files written and the files read cannot drift apart.
std::vector<std::string> Files(const std::string& prefix, const std::string& versions) {
    std::vector<std::string> files;
    for (std::string rest = versions; !rest.empty();) {
        // At the last number find returns npos, and substr(0, npos) takes all that is left.
        const std::size_t space = rest.find(' ');
        files.push_back(prefix + rest.substr(0, space) + ".dat");
        // The npos case needs its own branch: npos + 1 wraps round to 0, so substr would return
        // the whole rest again and the loop would not end.
        rest = space == std::string::npos ? "" : rest.substr(space + 1);
    }
    return files;
}

// Reading depends on globals as well as on the file: the data version, the CR switch and the
// database. The fixture sets them before each test, and the reference is given matching options.
class SystemDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is opened anew under this name because a test later searches it for errors.
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_nDataVersion = 217;
        // CRs are stripped unless a test says otherwise. Those that compare with the file as
        // written clear the switch first.
        g_bStripCR = 1;
        g_Database.SetDefault();
        // Three entries make 0 to 2 the valid BGM numbers. This must agree with the --bgm-count 3
        // passed to the reference, or the two sides would check the numbers differently.
        g_Database.m_Bgms.resize(3);
    }
    // Puts back the database and the CR switch, so that tests outside this fixture in the same
    // process do not inherit them.
    void TearDown() override {
        g_Database.SetDefault();
        g_bStripCR = 0;
    }

    // What our reader makes of a file, written back at the current version.
    static std::string Canon(const std::string& file) {
        // A new object for each file, so nothing from an earlier read can hide a member that this
        // one failed to set.
        cSystemData data;
        // A text no canonical file consists of, so a file that fails to open shows up as a
        // mismatch.
        if (!data.Load(file)) return "not opened";
        return reference::Written(data);
    }

    // Compares whole readings by their written form: the reference leaves its own rewriting of
    // each file beside it as .canon, and ours must equal that byte for byte. The CR option follows
    // the switch at the time of the call, so a test has to set the switch beforehand.
    void ExpectSameReading(const std::vector<std::string>& files) {
        reference::Run("system_data.py", "canon" + reference::Join(files) + " --bgm-count 3" +
                                             (g_bStripCR != 0 ? " --strip-cr" : ""));
        // ASSERT stops at the first file that differs and names it; with many cut files, going on
        // would flood the output.
        for (const std::string& file : files) ASSERT_EQ(Canon(file), testfiles::Read(file + ".canon")) << file;
    }

    // Has the reference write the given values as a file of the given version and reads that back.
    // The values need to name just the members a test cares about. Both file names are reused, so
    // each call overwrites the last fixture.
    static cSystemData ReadFixture(const char* values, int version, const char* options = "") {
        reference::WriteValues("values.json", values);
        reference::Run("system_data.py",
                       "write values.json fixture.dat --version " + std::to_string(version) + " " + options);
        cSystemData data;
        // EXPECT, since the ASSERT macros return without a value and cannot be used in a function
        // that returns one.
        EXPECT_TRUE(data.Load("fixture.dat"));
        return data;
    }
};

// Checks an object that was never loaded. Upgrades and failed checks fall back on several of these
// values, so a changed default can alter how older files read.
TEST_F(SystemDataTest, Defaults) {
    cSystemData data;
    EXPECT_EQ(data.FieldCount(), 27);
    EXPECT_EQ(data.StringCount(), 1);
    const std::vector<std::uint8_t> carry = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(data.m_CarryOver, carry);
    // The size is asserted before the entries are indexed; the same holds for the other lists
    // below.
    ASSERT_EQ(data.m_Texts.size(), 28u);
    EXPECT_EQ(data.m_Texts[16], "保存先が不明です！一度は「セーブ」して下さい！");
    EXPECT_EQ(data.m_Texts[27], "F3キーでランキングへ登録");
    ASSERT_EQ(data.m_StatusItems.size(), 5u);
    EXPECT_EQ(data.m_StatusItems[4].m_strLabel, "人");
    EXPECT_EQ(data.m_StatusItems[1].m_nWidth, 3);
    EXPECT_EQ(data.m_TitleMenu.size(), 7u);
    EXPECT_EQ(data.m_WorldMenu[1].m_strText, "オートセーブ");
    EXPECT_EQ(data.m_OptionMenu.size(), 6u);
    ASSERT_EQ(data.m_IniKeys.size(), 5u);
    EXPECT_EQ(data.m_IniKeys[3].m_strKey, "ShowFps");
    EXPECT_EQ(data.m_IniKeys[3].m_nValue, 1);
    EXPECT_EQ(data.m_IniKeys[4].m_nKind, 1);
    EXPECT_EQ(data.m_StartLives, (std::vector<std::int32_t>{5, 5, 5, 99}));
    EXPECT_EQ(data.m_RankingKinds[2].m_Choices, std::vector<std::uint8_t>(5, 1));
    EXPECT_EQ(data.m_RankingKinds[3].m_bEnabled, 0);
    EXPECT_EQ(data.m_SoundFiles.size(), 17u);
    EXPECT_EQ(data.m_BgmLoop, std::vector<std::uint8_t>(4, 1));
    EXPECT_EQ(data.m_nFontFace, 60);
    EXPECT_EQ(data.m_nChallengeStages, 40);
    // Face 60 is the default, and the table's last entry, 122, is an empty name but still a valid
    // index.
    ASSERT_EQ(g_FontFaces.size(), 123u);
    EXPECT_EQ(g_FontFaces[60], "ＭＳ Ｐゴシック");
    EXPECT_EQ(g_FontFaces[121], "Sydnie");
    EXPECT_EQ(g_FontFaces[122], "");
}

TEST_F(SystemDataTest, EveryVersionReadsLikeTheReference) {
    reference::WriteValues("values.json", kValues);
    reference::Run("system_data.py", std::string("write-all values.json v ") + kVersions);
    ExpectSameReading(Files("v", kVersions));
}

// The values differ from the defaults, so a member that is skipped or written in the wrong place
// changes the bytes.
TEST_F(SystemDataTest, ACurrentFileIsWrittenBackByteForByte) {
    reference::WriteValues("values.json", kValues);
    reference::Run("system_data.py", "write values.json current.dat");
    // The values hold CRs in the caption, a label and a text. With stripping on, some would be
    // lost and the output could not equal the file.
    g_bStripCR = 0;
    EXPECT_EQ(Canon("current.dat"), testfiles::Read("current.dat"));
}

TEST_F(SystemDataTest, TheColourKeyReadsInEitherForm) {
    reference::WriteValues("values.json", kValues);
    // With --rgb-one the key is written as a single field instead of three, which also changes how
    // many fields the file holds.
    reference::Run("system_data.py", "write-all values.json one 187 190 214 217 --rgb-one");
    reference::Run("system_data.py", "write-all values.json three 187 217");
    ExpectSameReading(Files("one", "187 190 214 217"));
    ExpectSameReading(Files("three", "187 217"));
    g_bStripCR = 0;
    // Both forms must end in the same object, so both are checked against one set of values and
    // one expected file.
    for (const char* file : {"one217.dat", "three217.dat"}) {
        cSystemData data;
        ASSERT_TRUE(data.Load(file));
        // Three different components, so that a swapped order shows; 250 also lies beyond the
        // range of a signed byte.
        EXPECT_EQ(data.m_TransparentRGB[0], 10) << file;
        EXPECT_EQ(data.m_TransparentRGB[1], 20) << file;
        EXPECT_EQ(data.m_TransparentRGB[2], 250) << file;
        // The field after the key and the lists after the body land right.
        EXPECT_EQ(data.m_bScrollRide, 0) << file;
        EXPECT_EQ(data.m_nColorMode, 1) << file;
        EXPECT_EQ(data.m_StartLives.size(), 5u) << file;
        // Written back, always as three one-byte fields.
        EXPECT_EQ(reference::Written(data), testfiles::Read("three217.dat")) << file;
    }
    // The log was opened in SetUp, so this covers each read our side made in this test, the older
    // versions included.
    EXPECT_EQ(testfiles::Read("Report_Game.txt").find("err V["), std::string::npos);
}

// Cuts the file at every length and damages each count word in turn. No outcome is spelled out
// here: whatever the reference makes of a broken file is what our reader has to make of it.
TEST_F(SystemDataTest, CutAndDamagedFilesReadLikeTheReference) {
    reference::WriteValues("values.json", kValues);
    // The write command reports where the count words lie, which tells DamageCounts what to
    // overwrite.
    const std::vector<std::size_t> offsets =
        reference::Offsets(reference::Run("system_data.py", "write values.json whole.dat"));
    const std::string whole = testfiles::Read("whole.dat");
    std::vector<std::string> files = reference::CutEverywhere(whole, "cut");
    const std::vector<std::string> damaged = reference::DamageCounts(whole, offsets, "count");
    files.insert(files.end(), damaged.begin(), damaged.end());
    ExpectSameReading(files);
}

// ---------------------------------------------------------------------------
// The upgrades by hand

TEST_F(SystemDataTest, CarryOverBytesOfVersion166MoveThreeTimes) {
    // Writes 24 bytes, 100 to 123. Each is unique and none is 0 or 1, so every inserted byte
    // stands out and every moved one can be traced.
    std::string values = R"({"carry_over": [)";
    for (int i = 0; i < 24; ++i) values += std::to_string(100 + i) + (i < 23 ? ", " : "]}");
    const cSystemData data = ReadFixture(values.c_str(), 166);
    std::vector<std::uint8_t> b(24);
    for (int i = 0; i < 24; ++i) b[i] = static_cast<std::uint8_t>(100 + i);
    // Bytes 100 to 108 stay in place and a 0 goes in at index 9; 109 to 113 follow, then another 0
    // at index 15, then 114 and 115, a 1 at index 18, and 116 to 121. That makes 25, so the file's
    // last two bytes, 122 and 123, drop off the end.
    std::vector<std::uint8_t> expected(b.begin(), b.begin() + 9);
    expected.push_back(0);
    expected.insert(expected.end(), b.begin() + 9, b.begin() + 14);
    expected.push_back(0);
    expected.insert(expected.end(), {b[14], b[15], 1});
    expected.insert(expected.end(), b.begin() + 16, b.begin() + 22);
    EXPECT_EQ(data.m_CarryOver, expected);
}

TEST_F(SystemDataTest, TextsOfVersion168GrowToTwentyEight) {
    const cSystemData data = ReadFixture(
        R"({"texts": ["t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "t10", "t11"],
            "world_menu": [{"text": "w0"}, {"text": "w1"}]})",
        168);
    // The two inserted texts at 8 and 9 push t8 to t11 up to 10 to 13. Three more texts fill 14 to
    // 16 and two fill 22 and 23; the remaining places up to 27 are empty.
    const std::vector<std::string> expected = {
        "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "残りHP", "残りSP", "t8", "t9", "t10", "t11",
        "オートセーブＯＮ", "オートセーブＯＦＦ", "保存先が不明です！一度は「セーブ」して下さい！",
        "", "", "", "", "", "リトライ", "マップへ戻る", "", "", "", ""};
    EXPECT_EQ(data.m_Texts, expected);
    // The world-map menu gets its auto-save entry at 1, enabled.
    ASSERT_EQ(data.m_WorldMenu.size(), 4u);
    // Two entries become four: the insertion moves w1 from 1 to 2, and the last place has an empty
    // text but is enabled like the others.
    EXPECT_EQ(data.m_WorldMenu[0].m_strText, "w0");
    EXPECT_EQ(data.m_WorldMenu[1].m_strText, "オートセーブ");
    EXPECT_EQ(data.m_WorldMenu[2].m_strText, "w1");
    EXPECT_EQ(data.m_WorldMenu[3].m_strText, "");
    for (const cMenuItemData& item : data.m_WorldMenu) EXPECT_EQ(item.m_bEnabled, 1);
}

TEST_F(SystemDataTest, OlderFilesKeepTheDefaultRankingKinds) {
    // The values carry three kinds with choices of their own, yet a file of version 185 yields the
    // four default ones.
    const cSystemData v185 = ReadFixture(kValues, 185);
    ASSERT_EQ(v185.m_RankingKinds.size(), 4u);
    EXPECT_EQ(v185.m_RankingKinds[0].m_Choices, std::vector<std::uint8_t>(5, 1));
    EXPECT_EQ(v185.m_RankingKinds[3].m_bEnabled, 0);

    // At 180 the choices are narrowed as well: the first three kinds keep three of five, and the
    // fourth has none.
    const cSystemData v180 = ReadFixture(kValues, 180);
    for (std::int32_t kind = 0; kind < 3; ++kind)
        EXPECT_EQ(v180.m_RankingKinds[kind].m_Choices, (std::vector<std::uint8_t>{1, 1, 1, 0, 0})) << kind;
    EXPECT_EQ(v180.m_RankingKinds[3].m_Choices, std::vector<std::uint8_t>(5, 0));
}

TEST_F(SystemDataTest, OlderSwitchesTakeTheUpgradedValues) {
    // Many of these values contradict the file's source on purpose: keep_test_flows is 1 there and
    // comes out 0, replay is 0 and comes out 1. Such a result can only come from a default or an
    // upgrade.
    const cSystemData v = ReadFixture(kValues, 100);
    EXPECT_EQ(v.m_bKeepTestFlows, 0);
    EXPECT_EQ(v.m_bPictureMenu, 0);
    EXPECT_EQ(v.m_bWorldMapHighScore, 1);
    EXPECT_EQ(v.m_bMenuFontCentred, 0);
    EXPECT_EQ(v.m_bReplay, 1);
    EXPECT_EQ(v.m_bExtraLife, 1);
    EXPECT_EQ(v.m_nColorMode, 0);
    EXPECT_EQ(v.m_TransparentRGB[1], 177);
    EXPECT_EQ(v.m_bRestoreVarsFree, 1);
    // Four entries, although the values list three: the whole list is replaced, not just extended.
    EXPECT_EQ(v.m_UnlimitedLives, (std::vector<std::int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(v.m_bMissMenu, 0);
    EXPECT_EQ(v.m_bRestoreVarsTest, 1);
    EXPECT_EQ(v.m_BgmLoop, std::vector<std::uint8_t>(4, 1));
    EXPECT_EQ(v.m_nFontFace, 60);
    EXPECT_EQ(v.m_bScrollRide, 1);
    // Status items before 204 print their gauges' values.
    ASSERT_EQ(v.m_StatusItems.size(), 2u);
    // The values say 0 for this item, so the 1 shows that the upgrade reached it.
    EXPECT_EQ(v.m_StatusItems[0].m_bValueOnGauge, 1);
    // What the old file held stays.
    EXPECT_EQ(v.m_nExtraLifeScore, 250);
    // The CR of the caption is gone because SetUp turned stripping on; the line feed stays.
    EXPECT_EQ(v.m_strTitle, "タイトル\n");
}

TEST_F(SystemDataTest, ACurrentFileChangesOnlyByTheChecks) {
    const char* values = R"({"bgm_numbers": [0, 2, 3, -1], "font_face": 122, "keep_test_flows": 1})";
    cSystemData data = ReadFixture(values, 217);
    // With three BGMs, 0 and 2 are kept, while 3, one past the end, and -1 both become 0.
    EXPECT_EQ(data.m_BgmNumbers, (std::vector<std::int32_t>{0, 2, 0, 0}));
    // The last index of the font table is accepted even though its name is empty.
    EXPECT_EQ(data.m_nFontFace, 122);
    EXPECT_EQ(data.m_bKeepTestFlows, 1);
    // Version 100 gives 1 here, so a 0 shows that the upgrade leaves a current file alone.
    EXPECT_EQ(data.m_bScrollRide, 0);
    EXPECT_EQ(data.m_Texts, cSystemData().m_Texts);
    // One past the table, below it and far beyond it: each gives the default 60 and is not clamped
    // to the nearest valid index.
    for (const std::int32_t face : {123, -1, 1000000}) {
        data = ReadFixture(("{\"font_face\": " + std::to_string(face) + "}").c_str(), 217);
        EXPECT_EQ(data.m_nFontFace, 60) << face;
    }
}

// A disabled kind counts as 0 whatever its choices: kind 1 still has its five. In kind 2 any value
// other than 0 counts, so 1, 1 and 7 make 3, and the sixth entry counts although the defaults have
// five.
TEST_F(SystemDataTest, CountEnabled) {
    cSystemData data;
    data.m_RankingKinds[1].m_bEnabled = 0;
    data.m_RankingKinds[2].m_Choices = {1, 0, 1, 0, 0, 7};
    EXPECT_EQ(data.CountEnabled(0), 5);
    EXPECT_EQ(data.CountEnabled(1), 0);
    EXPECT_EQ(data.CountEnabled(2), 3);
    EXPECT_EQ(data.CountEnabled(3), 0);
}

// Inserting repeats the entry at the index, moves the later ones up and drops the last, so the
// list never grows. The repeated entry is the place where a new value can then be put.
TEST(SystemDataLists, InsertsKeepTheSize) {
    cVector<std::string> texts = {"a", "b", "c", "d"};
    InsertString(texts, 1);
    EXPECT_EQ(texts, (cVector<std::string>{"a", "b", "b", "c"}));
    // Here c is pushed off the end, as d was before.
    InsertString(texts, 2);
    EXPECT_EQ(texts, (cVector<std::string>{"a", "b", "b", "b"}));
    // Neither 4 nor -1 is an index of the four entries, and the size must stay the same.
    InsertString(texts, 4);
    InsertString(texts, -1);
    EXPECT_EQ(texts.size(), 4u);

    // The byte version follows the same rule: at 0 the first byte is doubled and the 3 falls off,
    // while an index past the end changes nothing.
    cVector<std::uint8_t> bytes = {1, 2, 3};
    ShiftBytesRight(bytes, 0);
    EXPECT_EQ(bytes, (cVector<std::uint8_t>{1, 1, 2}));
    ShiftBytesRight(bytes, 5);
    EXPECT_EQ(bytes, (cVector<std::uint8_t>{1, 1, 2}));
}

}  // namespace

// The ten database files held against the independent Python reference:
// files of every version where a member or an upgrade begins read to the
// same values, a current file is written back byte for byte, and cut or
// damaged files read alike, with no crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/database/database.h"
#include "data/reference_files.h"
#include "platform/base/log.h"

namespace {

// Turns a list back into record bytes, so that one string comparison covers whatever the writer
// stores.
template <class T>
std::string Written(cVector<T>& list) {
    cRecordWriter out("list");
    WriteRecordList(out, list);
    return reference::Bytes(out);
}

// Reads a file into the database's default list and writes what it read.
template <class T>
std::string Canon(cVector<T> list, const std::string& file, void (*read)(cVector<T>&, cRecordReader&)) {
    // The list came in by value, so each file is read over a fresh copy of the defaults and
    // nothing carries over from the file before.
    std::unique_ptr<cRecordReader> in = OpenRecordFile(file);
    if (!in) return "not opened";
    read(list, *in);
    // The read functions are followed by the stripping here; CanonLoaded has no such step, and its
    // callers count on the load function for it.
    if (g_bStripCR != 0)
        for (T& entry : list) entry.StripCR();
    return Written(list);
}

// The counterpart of Canon for lists whose load function takes the file name and opens the file
// itself.
template <class T>
std::string CanonLoaded(cVector<T> list, const std::string& file, bool (*load)(cVector<T>&, std::string_view)) {
    if (!load(list, file)) return "not opened";
    return Written(list);
}

// One row of the parameter table. The name serves three ends: it selects the record kind in
// database.py, labels failure messages and becomes the suffix of the test name, so it must be one
// the script knows and may hold only letters, digits and underscores.
struct Kind {
    const char* name;
    const char* values;  // JSON in the program's code page
    std::function<std::string(const std::string&)> canon;
};

// Named by its kind in the test's name and its messages.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// The starting content of each list that is read. It matters to the results, because a member that
// an old file lacks can keep the value the entry had before, as
// AListKeepsTheFieldsOfTheEntriesItHeld shows.
const cDatabase kDefaults;

// The values mix full entries with entries that have only a name, empty inner lists, negative
// numbers and carriage returns. The character ソ is there because its second byte in Shift-JIS is a
// backslash. The first five kinds go through Canon, the last five through CanonLoaded.
const std::vector<Kind> kKinds = {
    {"anime_set",
     R"([{"name": "セット\r1", "offset1": 1, "offset2": -2, "offset3": 3,
          "animes": [{"name": "ア", "value1": -5, "flag": 7, "value2": 300,
                      "frames": [{"pattern": 1, "time": 2}, {"pattern": 3, "time": 4, "no_interrupt": 1}]},
                     {"name": "ソ", "frames": []}]},
         {"name": "two", "animes": []},
         {"name": "three"}])",
     [](const std::string& f) { return Canon(kDefaults.m_AnimeSets, f, &ReadAnimeSetList); }},
    {"anime",
     R"([{"name": "x", "frames": [{"pattern": 9, "time": 1, "no_interrupt": 1}, {"pattern": -1, "time": 0}]},
         {"name": "y", "value1": 1, "flag": 0, "value2": -2, "frames": []},
         {"name": "z"}])",
     [](const std::string& f) { return Canon(kDefaults.m_Animes, f, &ReadAnimeList); }},
    {"bmp_chara_exc",
     R"([{"name": "b", "editor_tag": 9, "file": "bmp\\ソ.bmp", "custom_cell": 1, "cell_blocks": 4},
         {"name": "c"}, {"name": "d", "editor_tag": -1, "cell_blocks": 8}])",
     [](const std::string& f) { return Canon(kDefaults.m_BmpCharaExcs, f, &ReadBmpCharaExcList); }},
    {"sword_type",
     R"([{"name": "s", "editor_tag": 5, "file1": "f1", "file2": "f2",
          "frames": [{"step_x": 1, "step_y": 2, "mirror_x": 0, "mirror_y": 1, "place": 3, "src_x": 4,
                      "src_y": 5, "width": 6, "height": 7, "time": 8}, {"time": 2}]},
         {"name": "t", "frames": []}])",
     [](const std::string& f) { return Canon(kDefaults.m_SwordTypes, f, &ReadSwordTypeList); }},
    {"effect",
     R"([{"name": "e", "editor_tag": 3, "file": "ef.bmp", "width": 16, "height": 24, "scale_with_target": 1,
          "frames": [{"pattern": 1, "time": 2}, {"pattern": 3, "time": 0}]},
         {"name": "f"}, {"name": "g", "frames": [{"pattern": 5}]}])",
     [](const std::string& f) { return Canon(kDefaults.m_Effects, f, &ReadEffectList); }},
    {"chara_effect",
     R"([{"name": "c0", "type": 5, "params": [1, 2, 3, 4, 5]}, {"name": "c1", "type": 0, "params": [-1, -2, -3, -4, -5]},
         {"name": "c2"}])",
     [](const std::string& f) { return CanonLoaded(kDefaults.m_CharaEffects, f, &LoadCharaEffectList); }},
    {"scr_effect",
     R"([{"name": "s0", "type": 13, "params": [10, 1, 60, 0, 0]}, {"name": "s1\r\n"}, {"name": "s2", "type": -3}])",
     [](const std::string& f) { return CanonLoaded(kDefaults.m_ScrEffects, f, &LoadScrEffectList); }},
    {"picture",
     R"([{"name": "p", "editor_tag": 7, "file": "a.bmp"}, {"name": "q"}, {"name": "r", "file": "x\r\ny"}])",
     [](const std::string& f) { return CanonLoaded(kDefaults.m_Pictures, f, &LoadPictureList); }},
    {"sound",
     R"([{"name": "se", "editor_tag": 2, "file": "wave\\se.wav"}, {"name": "ソ", "file": ""}, {"name": "u"}])",
     [](const std::string& f) { return CanonLoaded(kDefaults.m_Sounds, f, &LoadSoundList); }},
    {"bgm",
     R"([{"name": "b1", "editor_tag": 1, "file": "bgm\\a.ogg"}, {"name": "b2", "file": "bgm\\b.mid"}, {"name": ""}])",
     [](const std::string& f) { return CanonLoaded(kDefaults.m_Bgms, f, &LoadBgmList); }},
};

// The versions at which a member or an upgrade of some database record begins,
// with one before each, and files older and newer than any.
const char* const kVersions = "0 54 55 118 119 127 128 137 138 150 151 152 153 171 172 216 217 300";

// Runs each of its tests once per row of kKinds. The Python script makes the input files and
// states the expected bytes; the row's canon function gives the program's own reading of the same
// file.
class DatabaseReference : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_nDataVersion = 217;
        g_bStripCR = 1;
    }
    // The flag is global, so it is cleared again for tests that do not set it.
    void TearDown() override { g_bStripCR = 0; }

    // Both readers over the files; every file compared on its own.
    void ExpectSameReading(const std::vector<std::string>& files) {
        // A single run of the script handles the whole batch and leaves its result for each file
        // beside it, with ".canon" added to the name, so it has to come before the loop. The strip
        // option follows the flag to keep both sides under the same rule.
        reference::Run("database.py", std::string("canon ") + GetParam().name + reference::Join(files) +
                                          (g_bStripCR != 0 ? " --strip-cr" : ""));
        // ASSERT_EQ stops at the first file that differs, but leaves only this helper and not the
        // test that called it; both callers therefore call it last.
        for (const std::string& file : files)
            ASSERT_EQ(GetParam().canon(file), testfiles::Read(file + ".canon")) << GetParam().name << " " << file;
    }
};

TEST_P(DatabaseReference, EveryVersionReadsToTheSameValues) {
    reference::WriteValues("values.json", GetParam().values);
    reference::Run("database.py", std::string("write-all ") + GetParam().name + " values.json v " + kVersions);
    std::vector<std::string> files;
    // Splits kVersions at its spaces into the file names that write-all produced from the prefix
    // "v". "0 54 55" gives v0.dat and leaves "54 55"; at the final "300" find returns npos, so
    // substr takes the rest and the loop ends.
    for (std::string rest = kVersions; !rest.empty();) {
        const std::size_t space = rest.find(' ');
        files.push_back("v" + rest.substr(0, space) + ".dat");
        rest = space == std::string::npos ? "" : rest.substr(space + 1);
    }
    ExpectSameReading(files);
}

TEST_P(DatabaseReference, ACurrentFileIsWrittenBackByteForByte) {
    reference::WriteValues("values.json", GetParam().values);
    reference::Run("database.py", std::string("write ") + GetParam().name + " values.json current.dat");
    // Stripping would shorten names such as the first animation set's, which holds a carriage
    // return, and the bytes could no longer match.
    g_bStripCR = 0;
    EXPECT_EQ(GetParam().canon("current.dat"), testfiles::Read("current.dat"));
}

TEST_P(DatabaseReference, CutAndDamagedFilesReadAlike) {
    reference::WriteValues("values.json", GetParam().values);
    // The script's output for the written file yields the offsets at which DamageCounts alters the
    // copy.
    const std::vector<std::size_t> offsets = reference::Offsets(
        reference::Run("database.py", std::string("write ") + GetParam().name + " values.json whole.dat"));
    const std::string whole = testfiles::Read("whole.dat");
    // Without offsets no count would be damaged and that half of the test would pass without
    // checking anything.
    ASSERT_FALSE(offsets.empty());
    std::vector<std::string> files = reference::CutEverywhere(whole, "cut");
    const std::vector<std::string> damaged = reference::DamageCounts(whole, offsets, "count");
    files.insert(files.end(), damaged.begin(), damaged.end());
    ExpectSameReading(files);
}

// The generator names the instances by kind, such as anime_set, where the default would number
// them.
INSTANTIATE_TEST_SUITE_P(Files, DatabaseReference, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// Hand-given values of the upgrades, so that the reference and the reader
// cannot agree on a mistake.
class DatabaseUpgrades : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitLog("Report_Game.txt"));
        g_nDataVersion = 217;
    }
    // Has the script write the values in the layout of an old version, then reads that file over
    // the given list. The list is a copy, so kDefaults stays as it was, and the caller chooses
    // what the entries hold beforehand.
    template <class T>
    static cVector<T> Read(cVector<T> list, const char* kind, const char* values, int version,
                           void (*read)(cVector<T>&, cRecordReader&)) {
        reference::WriteValues("values.json", values);
        reference::Run("database.py", std::string("write ") + kind + " values.json old.dat --version " +
                                          std::to_string(version));
        std::unique_ptr<cRecordReader> in = OpenRecordFile("old.dat");
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void; the check
        // below keeps a null reader from being used.
        EXPECT_TRUE(in);
        if (in) read(list, *in);
        return list;
    }
};

// Version 118 is the last before the change at 119. The two animations given become four, the
// added pair coming after them, and the offset3 of 5 reads as 0.
TEST_F(DatabaseUpgrades, AnOldAnimationSetGetsTheFlyingPair) {
    const auto sets = Read(kDefaults.m_AnimeSets, "anime_set",
                           R"([{"offset3": 5, "animes": [{"name": "a"}, {"name": "b"}]}])", 118, &ReadAnimeSetList);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].m_nPatternOffset3, 0);
    ASSERT_EQ(sets[0].m_Animes.size(), 4u);
    EXPECT_EQ(sets[0].m_Animes[1].m_strName, "b");
    EXPECT_EQ(sets[0].m_Animes[2].m_strName, "飛行");
    EXPECT_EQ(sets[0].m_Animes[3].m_strName, "飛行移動");
    ASSERT_EQ(sets[0].m_Animes[3].m_Frames.size(), 1u);
    EXPECT_EQ(sets[0].m_Animes[3].m_Frames[0].m_nTime, 1);

    // From 119 on the set holds what its file holds.
    const auto current = Read(kDefaults.m_AnimeSets, "anime_set",
                              R"([{"offset3": 5, "animes": [{"name": "a"}, {"name": "b"}]}])", 128,
                              &ReadAnimeSetList);
    EXPECT_EQ(current[0].m_nPatternOffset3, 5);
    EXPECT_EQ(current[0].m_Animes.size(), 2u);
}

TEST_F(DatabaseUpgrades, OldSwordFramesMirrorX) {
    const auto swords = Read(kDefaults.m_SwordTypes, "sword_type",
                             R"([{"editor_tag": 4, "frames": [{"time": 3, "mirror_x": 0, "mirror_y": 1}, {"place": 2}]}])",
                             137, &ReadSwordTypeList);
    // Both frames end with the same mirror flags, although the first was given the opposite ones,
    // 0 and 1, and the second none. The time and the place still come from the file, while the
    // editor tag of 4 reads as 0.
    ASSERT_EQ(swords[0].m_Frames.size(), 2u);
    for (const cSwordFrameData& frame : swords[0].m_Frames) {
        EXPECT_EQ(frame.m_bMirrorStepX, 1);
        EXPECT_EQ(frame.m_bMirrorStepY, 0);
    }
    EXPECT_EQ(swords[0].m_Frames[0].m_nTime, 3);
    EXPECT_EQ(swords[0].m_Frames[1].m_nPlace, 2);
    EXPECT_EQ(swords[0].m_nEditorTag, 0);
}

TEST_F(DatabaseUpgrades, OldSpecialBitmapsKeepTheStandardCells) {
    const auto bitmaps = Read(kDefaults.m_BmpCharaExcs, "bmp_chara_exc",
                              R"([{"editor_tag": 3, "custom_cell": 1, "cell_blocks": 4, "file": "b.bmp"}, {}, {}])",
                              160, &ReadBmpCharaExcList);
    ASSERT_EQ(bitmaps.size(), 3u);
    // The first entry asks for custom cells of 4 blocks and the others for nothing, yet at version
    // 160 all three read as 2 blocks without custom cells. The editor tag and file name are still
    // taken.
    for (const cBmpCharaExcData& bitmap : bitmaps) {
        EXPECT_EQ(bitmap.m_nCellBlocks, 2);
        EXPECT_EQ(bitmap.m_bCustomCell, 0);
    }
    EXPECT_EQ(bitmaps[0].m_nEditorTag, 3);
    EXPECT_EQ(bitmaps[0].m_strFile, "b.bmp");
}

TEST_F(DatabaseUpgrades, AListKeepsTheFieldsOfTheEntriesItHeld) {
    // An animation of version 54 has no editor values: the defaults' stay.
    cVector<cAnimeData> held = kDefaults.m_Animes;
    // A value found neither in the file nor elsewhere in this test, so a 9 after the read can only
    // have come from the entry held before.
    held[1].m_bAnimeFlag = 9;
    const auto animes = Read(held, "anime", R"([{"name": "p", "flag": 3}, {"name": "q", "flag": 4}, {"flag": 5}])",
                             54, &ReadAnimeList);
    ASSERT_EQ(animes.size(), 3u);
    // The name is read from the file, but the flags 3, 4 and 5 are not: entry 1 keeps its 9, and
    // entry 2 has 1 in place of 5.
    EXPECT_EQ(animes[0].m_strName, "p");
    EXPECT_EQ(animes[1].m_bAnimeFlag, 9);
    EXPECT_EQ(animes[2].m_bAnimeFlag, 1);
}

}  // namespace

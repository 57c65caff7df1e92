// The save file held against the Python reference: its declared fields by
// version, a file of every version where a member begins read as the
// reference reads it, a current file written back byte for byte, and files
// cut short or with broken counts read alike, with no crash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/reference_files.h"
#include "save_fixture.h"

namespace {

using savetest::Dump;
using savetest::OurReading;
using savetest::ReferenceDumps;
using savetest::SaveTest;
using savetest::WriteReference;

// Every member a value of its own, so that two swapped members show. The
// map cell lies on the map and there are as many challenge records as
// challenge stages, so that writing repairs nothing.
const char* const kFilled = R"({"chara_stored": 1, "map_x": 4, "map_y": 11, "restarts": 3, "stage": 12,
  "part": 2, "start_lives": 5, "lives": 4, "stage_score": 1234, "total_score": 56789, "best_sum": 99999,
  "time_total": 4321, "play_time_total": 8765, "hp_total": 77, "sp_total": 66, "part_sequence": 1,
  "stage_bgm": 6, "stage_bgm_loop": 8, "map_dir": 3, "gave_up": 9, "prev_map_x": 5, "prev_map_y": 10,
  "open_stages": 2, "slot": 17, "auto_save": 13, "show_ranking": 1, "rank_table": 4,
  "stage_name": "data\\lvl7\\ステージ03.", "player_name": "ソラ",
  "save_time": [2023, 11, 6, 25, 23, 59, 58, 999],
  "chara_states": [{"hp": 30, "sp": 12, "time": 150, "lives": 4, "bgm": 6,
                    "def": {"m_nImage": 14, "m_nImageSrc": 4, "m_nImageSub": 6, "m_nZ": 7, "m_bHidden": 1,
                            "m_nKind": 0, "m_nMove": 3, "m_nSize": 10, "m_nMaxHP": 50, "m_nPower": -5,
                            "m_strName": "主人公", "m_nHeldItem": -1,
                            "m_FlowList": [{"m_nId": 1, "m_nTrigger": 3, "m_CondList": [{"m_nKind": 7}]}]}},
                   {"hp": -1, "def": {"m_strName": "二人目"}}],
  "stage_results": [{"name": "Stage01.", "best": 500}, {"name": "ソ.", "best": 70}],
  "challenge_records": [{"cleared": 1, "best": 700}, {"cleared": 0, "best": 0}],
  "switches": [1, 0, 1, 1], "common_vars": [7, -8, 999999]})";

// A new game's play data as the program writes it: the reference's file of
// no values but the challenge stages.
const char* const kNewGame = R"({"challenge_records": [{}, {}]})";

TEST_F(SaveTest, TheReferenceHoldsTheLayout) { EXPECT_EQ(savetest::RunReference("selftest"), "ok\n"); }

// Each int of the play data is a descriptor of its own: the field count of a
// file is the number of ints its version declares, 28 now.
TEST_F(SaveTest, EveryIntIsAFieldOfItsOwn) {
    const std::pair<int, int> counts[] = {{150, 20}, {165, 20}, {166, 21}, {168, 21}, {169, 22}, {181, 22},
                                          {182, 24}, {189, 24}, {190, 25}, {191, 27}, {193, 27}, {194, 28},
                                          {217, 28}};
    cSaveData data;
    for (const auto& [version, fields] : counts) {
        data.DeclareFields(version);
        EXPECT_EQ(data.FieldCount(), fields) << version;
        EXPECT_EQ(data.StringCount(), 2) << version;
    }
    cRecordWriter out("new game");
    data.Write(out);
    const std::vector<std::uint8_t>& bytes = out.Bytes();
    // Version 217, 28 fields: the character flag, then the map cell.
    const std::vector<std::uint8_t> head = {0xD9, 0, 0, 0, 28, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 12), head);
}

TEST_F(SaveTest, ANewGameIsWrittenAsTheReferenceWritesIt) {
    WriteReference(kNewGame, "reference.dat");
    cSaveData data;
    ASSERT_TRUE(data.Save("ours.dat"));
    EXPECT_EQ(testfiles::Read("ours.dat"), testfiles::Read("reference.dat"));
    EXPECT_EQ(data.m_Switches.size(), 1000u);
    EXPECT_EQ(data.m_Switches[0], 1);
    EXPECT_EQ(data.m_CommonVars.size(), 256u);
    EXPECT_EQ(data.m_CharaStates.size(), 1u);
    EXPECT_EQ(data.m_nOpenStages, 1);
    EXPECT_EQ(data.m_nSlot, -1);
    EXPECT_EQ(data.m_strPlayerName, "aaa");
}

TEST_F(SaveTest, AFilledFileReadsAsTheReferenceAndIsWrittenBackByteForByte) {
    WriteReference(kFilled, "filled.dat");
    cSaveData data;
    ASSERT_TRUE(data.Load("filled.dat"));
    EXPECT_EQ(Dump(data), ReferenceDumps({"filled.dat"}).at(0));
    EXPECT_EQ(data.m_pMapEntry, nullptr);
    ASSERT_EQ(data.m_CharaStates.size(), 2u);
    const cCharaData& hero = data.m_CharaStates[0].m_Def;
    EXPECT_EQ(hero.m_strName, "主人公");
    EXPECT_EQ(hero.m_nImage, 14);
    EXPECT_EQ(hero.m_nMaxHP, 50);
    ASSERT_EQ(hero.m_FlowList.size(), 1u);
    EXPECT_EQ(hero.m_FlowList[0].m_nTrigger, 3);
    EXPECT_EQ(data.m_CharaStates[1].m_Def.m_strName, "二人目");
    EXPECT_EQ(data.m_SaveTime, (SYSTEMTIME{2023, 11, 6, 25, 23, 59, 58, 999}));

    ASSERT_TRUE(data.Save("ours.dat"));
    EXPECT_EQ(testfiles::Read("ours.dat"), testfiles::Read("filled.dat"));
}

// Each version where a member begins, on both sides of it: what the version
// lacks keeps the new game's value or takes its own (a file of 165 plays the
// music in a loop and does not save by itself).
TEST_F(SaveTest, FilesOfEveryVersionReadAsTheReferenceReadsThem) {
    const int versions[] = {150, 165, 166, 168, 169, 181, 182, 189, 190, 191, 193, 194, 216, 217};
    std::vector<std::string> files;
    std::vector<std::string> ours;
    for (const int version : versions) {
        files.push_back("v" + std::to_string(version) + ".dat");
        WriteReference(kFilled, files.back(), version);
        ours.push_back(OurReading(files.back()));
    }
    const std::vector<std::string> theirs = ReferenceDumps(files);
    ASSERT_EQ(theirs.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], theirs[i]) << files[i];

    cSaveData old;
    ASSERT_TRUE(old.Load("v165.dat"));
    EXPECT_EQ(old.m_nStageBgmLoop, 1);
    EXPECT_EQ(old.m_bAutoSave, 0);
    EXPECT_EQ(old.m_nHPTotal, 0);
    EXPECT_EQ(old.m_nMapDir, 0);
    EXPECT_EQ(old.m_nTotalScore, 56789);
    cSaveData before190;
    ASSERT_TRUE(before190.Load("v189.dat"));
    EXPECT_EQ(before190.m_bAutoSave, 13);
    EXPECT_EQ(before190.m_bGaveUp, 0);
    EXPECT_EQ(before190.m_nPrevMapX, 0);
}

// A file cut anywhere reads as far as it goes, and a count that the rest of
// the file cannot hold is cut to what it can: the same readings as the
// reference's, whatever the damage.
TEST_F(SaveTest, CutAndDamagedFilesReadAsTheReferenceReadsThem) {
    const std::vector<std::size_t> offsets = WriteReference(kFilled, "whole.dat");
    const std::string whole = testfiles::Read("whole.dat");
    ASSERT_FALSE(offsets.empty());
    std::vector<std::string> files = reference::CutEverywhere(whole, "cut");
    const std::vector<std::string> damaged = reference::DamageCounts(whole, offsets, "damaged");
    files.insert(files.end(), damaged.begin(), damaged.end());

    std::vector<std::string> ours;
    for (const std::string& file : files) ours.push_back(OurReading(file));
    const std::vector<std::string> theirs = ReferenceDumps(files);
    ASSERT_EQ(theirs.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], theirs[i]) << files[i];
    // A file that ends before its lists has lost them, as the reading rules say.
    cSaveData cut;
    ASSERT_TRUE(cut.Load("cut8.dat"));
    EXPECT_TRUE(cut.m_Switches.empty());
    EXPECT_TRUE(cut.m_CharaStates.empty());
}

// Snapshots of the play data are whole copies: changing the play afterwards
// leaves them alone, and each writes its own members.
TEST_F(SaveTest, CopiesOfThePlayDataAreIndependent) {
    WriteReference(kFilled, "filled.dat");
    ASSERT_TRUE(g_PlayData.Load("filled.dat"));
    g_StageStartData = g_PlayData;
    const std::string snapshot = reference::Written(g_StageStartData);
    g_PlayData.m_nTotalScore = 1;
    g_PlayData.m_Switches[2] = 0;
    g_PlayData.m_CharaStates[0].m_Def.m_FlowList.clear();
    g_PlayData.m_strPlayerName = "bbb";
    EXPECT_EQ(reference::Written(g_StageStartData), snapshot);
    EXPECT_EQ(g_StageStartData.m_CharaStates[0].m_Def.m_FlowList.size(), 1u);
    cSaveData copy(g_StageStartData);
    EXPECT_EQ(reference::Written(copy), snapshot);
}

}  // namespace

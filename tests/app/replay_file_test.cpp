// Replay files held against the Python reference: a file of 217 read and
// written back byte for byte, the files of 172 that carry no play data, and
// damaged files, which are refused whole and change nothing; a write that
// fails keeps the old file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/reference_files.h"
#include "failed_write.h"
#include "platform/base/strings.h"
#include "replay_fixture.h"

namespace {

using replaytest::kValues;
using replaytest::Reading;
using replaytest::ReferenceReadings;
using replaytest::ReplayTest;
using replaytest::WriteReference;

// The 120-frame example of the log's description, recorded frame by frame.
cReplayData RecordedLog() {
    cReplayData log;
    log.m_nSeed = -123456;
    for (int frame = 0; frame < 124; ++frame) {
        const std::uint16_t direction = frame < 120 ? 2 : frame < 123 ? 0 : 10;
        log.AddFrame(direction, frame >= 30 && frame < 40 ? 1 : 0);
    }
    return log;
}

TEST_F(ReplayTest, TheReferenceHoldsTheLayout) { EXPECT_EQ(replaytest::RunReference("selftest"), "ok\n"); }

// kValues holds the log that RecordedLog records: the bytes written from our
// own recording are the reference's.
TEST_F(ReplayTest, AFileReadsAsTheReferenceAndOurRecordingIsWrittenAsItWrites) {
    WriteReference(kValues, "user_data/kyl7/Stage01_00.kyl7_217");
    ASSERT_EQ(LoadReplayFile(g_Replay, "user_data\\kyl7\\Stage01_00.kyl7_217", g_StageData, g_PlayData), 1);
    EXPECT_EQ(Reading(g_Replay, &g_PlayData), ReferenceReadings({"user_data/kyl7/Stage01_00.kyl7_217"}).at(0));
    EXPECT_EQ(g_StageData.m_strName, "ステージ1");
    EXPECT_TRUE(g_StageData.HasHero());
    EXPECT_EQ(g_PlayData.m_strPlayerName, "ソラ");

    cReplayData recorded = RecordedLog();
    EXPECT_EQ(replaytest::Dump(recorded), replaytest::Dump(g_Replay));
    ASSERT_EQ(SaveReplayFile(recorded, "user_data\\kyl7\\ours.kyl7_217", g_StageData, g_PlayData), 1);
    EXPECT_EQ(testfiles::Read("user_data/kyl7/ours.kyl7_217"), testfiles::Read("user_data/kyl7/Stage01_00.kyl7_217"));
}

// Up to 172 a file ends after its log: the play data in memory stay as they
// are; from 173 on they are the file's.
TEST_F(ReplayTest, AFileOf172LeavesThePlayDataAsTheyAre) {
    for (const int version : {172, 173}) {
        const std::string name = StrFormatText("v%d.kyl7_217", version);
        WriteReference(kValues, name, version);
        g_PlayData = cSaveData();
        g_PlayData.m_nTotalScore = 777;
        g_Replay = cReplayData();
        ASSERT_EQ(LoadReplayFile(g_Replay, name, g_StageData, g_PlayData), 1) << version;
        EXPECT_EQ(g_Replay.m_DirRuns, (std::vector<std::int32_t>{120, 3, 1})) << version;
        EXPECT_EQ(g_PlayData.m_nTotalScore, version == 172 ? 777 : 4500) << version;
        EXPECT_EQ(Reading(g_Replay, version == 172 ? nullptr : &g_PlayData), ReferenceReadings({name}).at(0));
    }
}

// Every cut and each way a log or stage can be unsound is refused, with one
// log line, and the log, the stage and the play data are what they were. A
// broken count is refused when the reference refuses it; one that still
// reads as a sound file (a negative field count reads no field) reads as the
// reference reads it.
TEST_F(ReplayTest, DamagedFilesAreRefusedAndTakeNothing) {
    const std::vector<std::size_t> offsets = WriteReference(kValues, "whole.dat");
    const std::string whole = testfiles::Read("whole.dat");
    std::vector<std::string> cut = reference::CutEverywhere(whole, "cut");
    cut.pop_back();  // the whole file
    // The reference sees every cut from the stage's end marker on, and a
    // sample of those inside the stage (the stage's own tests read them all).
    const std::size_t log = whole.find(std::string("\x15\xCD\x5B\x07", 4));
    ASSERT_NE(log, std::string::npos);
    std::vector<std::string> files;
    for (std::size_t size = 0; size < cut.size(); ++size)
        if (size + 4 >= log || size % 13 == 0) files.push_back(cut[size]);
    const std::size_t cuts = files.size();
    const std::pair<const char*, const char*> shaped[] = {
        {"words.dat", R"({"stage": {"m_Charas": [{"m_nImage": 1, "m_nKind": 0}]},
                          "log": {"dir_words": [1, 2], "dir_runs": [5]}})"},
        {"runs.dat", R"({"stage": {"m_Charas": [{"m_nImage": 1, "m_nKind": 0}]},
                         "log": {"button_words": [1, 2], "button_runs": [5, 4, 3]}})"},
        {"zero.dat", R"({"stage": {"m_Charas": [{"m_nImage": 1, "m_nKind": 0}]},
                         "log": {"dir_words": [1, 2], "dir_runs": [5, 0]}})"},
        {"negative.dat", R"({"stage": {"m_Charas": [{"m_nImage": 1, "m_nKind": 0}]},
                             "log": {"button_words": [3], "button_runs": [-2]}})"},
        {"nohero.dat", R"({"stage": {"m_Charas": [{"m_nImage": 1, "m_nKind": 1}]}})"},
        {"nomarker.dat", R"({"stage": {"m_Charas": [{"m_nImage": 1, "m_nKind": 0}], "end_marker": 0}})"},
        {"mapsize.dat", R"({"stage": {"m_nMapWidth": -5, "m_Charas": [{"m_nImage": 1, "m_nKind": 0}]}})"},
    };
    for (const auto& [name, values] : shaped) {
        WriteReference(values, name);
        files.push_back(name);
    }
    const std::vector<std::string> damaged = reference::DamageCounts(whole, offsets, "damaged");
    files.insert(files.end(), damaged.begin(), damaged.end());
    const std::vector<std::string> theirs = ReferenceReadings(files);
    ASSERT_EQ(theirs.size(), files.size());

    // Targets that hold something of their own.
    const auto prepare = [] {
        ASSERT_EQ(LoadReplayFile(g_Replay, "whole.dat", g_StageData, g_PlayData), 1);
        g_PlayData.m_nTotalScore = 31;
        g_Replay.m_nDirIndex = 2;
    };
    prepare();
    const std::string stage = reference::Written(g_StageData);
    const std::string play = reference::Written(g_PlayData);
    const std::string taken = replaytest::Dump(g_Replay);
    const auto expectNothingTaken = [&](const std::string& file) {
        ASSERT_EQ(replaytest::Dump(g_Replay), taken) << file;
        ASSERT_EQ(g_Replay.m_nDirIndex, 2) << file;
        ASSERT_EQ(reference::Written(g_PlayData), play) << file;
        ASSERT_EQ(reference::Written(g_StageData), stage) << file;
    };
    for (const std::string& file : cut) {
        ASSERT_EQ(LoadReplayFile(g_Replay, file, g_StageData, g_PlayData), 0) << file;
        expectNothingTaken(file);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i < cuts + std::size(shaped)) {
            EXPECT_EQ(theirs[i], "played 0\n") << files[i];
        }
        if (LoadReplayFile(g_Replay, files[i], g_StageData, g_PlayData) == 1) {
            // The reference reads into a new game's play data.
            cReplayData readLog;
            cStageData readStage;
            cSaveData readPlay;
            ASSERT_EQ(LoadReplayFile(readLog, files[i], readStage, readPlay), 1);
            EXPECT_EQ(Reading(readLog, &readPlay), theirs[i]) << files[i];
            prepare();
            continue;
        }
        EXPECT_EQ(theirs[i], "played 0\n") << files[i];
        expectNothingTaken(files[i]);
    }
    const std::string report = ReportLog();
    for (const auto& [name, values] : shaped)
        EXPECT_NE(report.find("Replay file \"" + std::string(name) + "\" is damaged"), std::string::npos) << name;
    EXPECT_NE(report.find("Replay file \"cut0.dat\" is damaged (cut short"), std::string::npos);
    EXPECT_EQ(LoadReplayFile(g_Replay, "missing.kyl7_217", g_StageData, g_PlayData), 0);
    EXPECT_NE(ReportLog().find("Replay file \"missing.kyl7_217\" cannot be opened"), std::string::npos);
}

TEST_F(ReplayTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    WriteReference(kValues, "whole.dat");
    ASSERT_EQ(LoadReplayFile(g_Replay, "whole.dat", g_StageData, g_PlayData), 1);
    ASSERT_EQ(SaveReplayFile(g_Replay, "user_data\\kyl7\\a.kyl7_217", g_StageData, g_PlayData), 1);
    g_Replay.AddFrame(4, 4);
    failedwrite::ExpectBothFailuresKeepTheOldFile("user_data/kyl7", "user_data/kyl7/a.kyl7_217", [] {
        return SaveReplayFile(g_Replay, "user_data\\kyl7\\a.kyl7_217", g_StageData, g_PlayData) == 1;
    });
    EXPECT_EQ(SaveReplayFile(g_Replay, "", g_StageData, g_PlayData), 0);
}

}  // namespace

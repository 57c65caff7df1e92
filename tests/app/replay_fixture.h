// Shared by the replay tests: the save tests' project and play data, the
// replay folder, and the bridge to the Python reference of the replay files
// (tests/reference/replay.py) with the key log in its reading form.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/replay.h"
#include "data/stage/stage_data.h"
#include "host/paths.h"
#include "save_fixture.h"
#include "support/files.h"
#include "support/reference.h"

namespace replaytest {

using savetest::Hex;

inline std::string Dump(const cReplayData& log) {
    std::ostringstream out;
    out << "seed " << log.m_nSeed << "\n";
    out << "dir_words " << log.m_DirWords.size() << " " << Hex(log.m_DirWords.data(), log.m_DirWords.size() * 2)
        << "\n";
    out << "button_words " << log.m_ButtonWords.size() << " "
        << Hex(log.m_ButtonWords.data(), log.m_ButtonWords.size() * 2) << "\n";
    out << "dir_runs " << log.m_DirRuns.size() << " " << Hex(log.m_DirRuns.data(), log.m_DirRuns.size() * 4)
        << "\n";
    out << "button_runs " << log.m_ButtonRuns.size() << " "
        << Hex(log.m_ButtonRuns.data(), log.m_ButtonRuns.size() * 4) << "\n";
    return out.str();
}

// What a played file reads as: the log, then the play data when it has them.
inline std::string Reading(const cReplayData& log, const cSaveData* save) {
    return "played 1\n" + Dump(log) + (save ? savetest::Dump(*save) : "");
}

inline std::string RunReference(const std::string& arguments) { return testref::Run("replay.py", arguments); }

inline std::vector<std::size_t> WriteReference(const std::string& values, const std::string& out, int version = 217) {
    testfiles::Write("replay_values.json", values);
    return testref::Offsets(
        RunReference("write replay_values.json '" + out + "' --version " + std::to_string(version)));
}

// The reference's verdict and reading of each file, in Reading's form.
inline std::vector<std::string> ReferenceReadings(const std::vector<std::string>& files) {
    testfiles::Write("replay_context.json", "{}");
    std::vector<std::string> readings;
    for (const std::vector<std::string>& lines : testref::ReadEach("replay.py", "read replay_context.json", files)) {
        readings.emplace_back();
        for (const std::string& line : lines) readings.back() += line + "\n";
    }
    return readings;
}

// A stage with a hero, a log and a play data of their own, each as its
// writer keeps it (scroll ranges within the map, two entries in each palette
// list, the play data's map cell on the map and a record for each challenge
// stage), so that a file read is written back as it was.
inline const char* const kValues = R"({
  "stage": {"m_nMapWidth": 40, "m_nMapHeight": 18, "m_strName": "ステージ1",
            "m_PaletteBlocks": [{"m_nSolid": 0}, {"m_nSolid": 0}], "m_PaletteCharas": [{}, {}],
            "m_PaletteItems": [{}, {}],
            "m_Charas": [{"m_nImage": 1, "m_nKind": 0, "m_strName": "主人公", "m_nCol": 3, "m_nRow": 16}]},
  "log": {"seed": -123456, "dir_words": [2, 0, 10], "button_words": [0, 1, 0],
          "dir_runs": [120, 3, 1], "button_runs": [30, 10, 84]},
  "save": {"lives": 3, "total_score": 4500, "stage_name": "Stage01.", "player_name": "ソラ",
           "chara_states": [], "challenge_records": [{}, {}], "switches": [1, 0, 1], "common_vars": [9]}})";

class ReplayTest : public savetest::SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        host::CreateDirectory("user_data\\kyl7");
        g_StageData.SetDefault();
        g_Replay = cReplayData();
        g_PrevReplay = cReplayData();
    }
    void TearDown() override {
        g_StageData.SetDefault();
        SaveTest::TearDown();
    }
};

}  // namespace replaytest

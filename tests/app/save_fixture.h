// Shared by the save-data tests: a project of default system data and world
// map (two challenge stages), fresh play data and slot list, a fixed local
// time, the report log in the scratch folder, and the bridge to the Python
// reference of the save files (tests/reference/save_data.py) with the save
// data in its reading form.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "app/save_data.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "host/local_time.h"
#include "host/paths.h"
#include "platform/base/log.h"
#include "support/files.h"
#include "support/reference.h"

namespace savetest {

inline constexpr SYSTEMTIME kNoon{2024, 3, 2, 12, 9, 41, 7, 250};

inline std::string Hex(const void* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The save data as the reference prints its reading, without the lines of
// the carried definitions (the definitions' own tests hold those).
inline std::string Dump(const cSaveData& d) {
    std::ostringstream out;
    const std::pair<const char*, std::int32_t> ints[] = {
        {"chara_stored", d.m_bCharaStored}, {"map_x", d.m_nMapX}, {"map_y", d.m_nMapY},
        {"map_entry", d.m_nMapEntryWord}, {"restarts", d.m_nRestarts}, {"stage", d.m_nStage}, {"part", d.m_nPart},
        {"start_lives", d.m_nStartLives}, {"lives", d.m_nLives}, {"stage_score", d.m_nStageScore},
        {"total_score", d.m_nTotalScore}, {"best_sum", d.m_nBestSum}, {"time_total", d.m_nTimeTotal},
        {"play_time_total", d.m_nPlayTimeTotal}, {"hp_total", d.m_nHPTotal}, {"sp_total", d.m_nSPTotal},
        {"part_sequence", d.m_bPartSequence}, {"stage_bgm", d.m_nStageBgm}, {"stage_bgm_loop", d.m_nStageBgmLoop},
        {"map_dir", d.m_nMapDir}, {"gave_up", d.m_bGaveUp}, {"prev_map_x", d.m_nPrevMapX},
        {"prev_map_y", d.m_nPrevMapY}, {"open_stages", d.m_nOpenStages}, {"slot", d.m_nSlot},
        {"auto_save", d.m_bAutoSave}, {"show_ranking", d.m_bShowRanking}, {"rank_table", d.m_nRankTable},
    };
    for (const auto& [name, value] : ints) out << name << " " << value << "\n";
    out << "stage_name " << Hex(d.m_strStage.data(), d.m_strStage.size()) << "\n";
    out << "player_name " << Hex(d.m_strPlayerName.data(), d.m_strPlayerName.size()) << "\n";
    out << "save_time " << Hex(&d.m_SaveTime, sizeof d.m_SaveTime) << "\n";
    out << "chara_states " << d.m_CharaStates.size() << "\n";
    for (std::size_t i = 0; i < d.m_CharaStates.size(); ++i) {
        const cCharaSave& s = d.m_CharaStates[i];
        const std::string p = "chara_states[" + std::to_string(i) + "].";
        out << p << "hp " << s.m_nHP << "\n" << p << "sp " << s.m_nSP << "\n" << p << "time " << s.m_nTime << "\n"
            << p << "lives " << s.m_nLives << "\n" << p << "bgm " << s.m_nBgm << "\n";
    }
    out << "stage_results " << d.m_StageResults.size() << "\n";
    for (std::size_t i = 0; i < d.m_StageResults.size(); ++i) {
        const std::string p = "stage_results[" + std::to_string(i) + "].";
        const cStageResult& r = d.m_StageResults[i];
        out << p << "best " << r.m_nBest << "\n" << p << "name " << Hex(r.m_strName.data(), r.m_strName.size()) << "\n";
    }
    out << "challenge_records " << d.m_ChallengeRecords.size() << "\n";
    for (std::size_t i = 0; i < d.m_ChallengeRecords.size(); ++i) {
        const std::string p = "challenge_records[" + std::to_string(i) + "].";
        out << p << "cleared " << d.m_ChallengeRecords[i].m_bCleared << "\n"
            << p << "best " << d.m_ChallengeRecords[i].m_nBest << "\n";
    }
    out << "switches " << d.m_Switches.size() << " " << Hex(d.m_Switches.data(), d.m_Switches.size() * 4) << "\n";
    out << "common_vars " << d.m_CommonVars.size() << " "
        << Hex(d.m_CommonVars.data(), d.m_CommonVars.size() * 4) << "\n";
    return out.str();
}

inline std::string RunReference(const std::string& arguments) { return testref::Run("save_data.py", arguments); }

// A save file written by the reference from JSON values (code page 932, as
// the program's literals are); the offsets of its count words.
inline std::vector<std::size_t> WriteReference(const std::string& values, const std::string& out, int version = 217) {
    testfiles::Write("values.json", values);
    return testref::Offsets(RunReference("write values.json '" + out + "' --version " + std::to_string(version)));
}

// The reference's readings of files, in Dump's form, by file.
inline std::vector<std::string> ReferenceDumps(const std::vector<std::string>& files) {
    std::vector<std::string> dumps;
    for (std::size_t first = 0; first < files.size(); first += 200) {
        std::string arguments = "read";
        for (std::size_t i = first; i < files.size() && i < first + 200; ++i) arguments += " '" + files[i] + "'";
        std::istringstream in(RunReference(arguments));
        bool started = false;
        std::string dump;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("== ", 0) == 0) {
                if (started) dumps.push_back(dump);
                started = true;
                dump.clear();
            } else if (line.rfind("version ", 0) != 0 && line.find(".def.") == std::string::npos) {
                dump += line + "\n";
            }
        }
        if (started) dumps.push_back(dump);
    }
    return dumps;
}

// A save file as the program reads it into the play data of a new game.
inline std::string OurReading(const std::string& file) {
    cSaveData data;
    if (!data.Load(file)) return "not opened";
    return Dump(data);
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitLog("Report_Game.txt");
        host::SetFixedLocalTime(kNoon);
        g_SystemData.SetDefault();
        g_SystemData.m_nChallengeStages = 2;
        g_WorldMapData.SetDefault();  // 20 by 15, starting at (9, 7)
        g_GameMain.m_nPlayKind = 0;
        g_PlayData = cSaveData();
        g_StageStartData = cSaveData();
        g_PrevStageStartData = cSaveData();
        InitSaveSlots(kSaveSlotCount);
        host::CreateDirectory("user_data");
        host::CreateDirectory("user_data\\story");
        host::CreateDirectory("user_data\\challenge");
    }
    void TearDown() override { host::SetFixedLocalTime(std::nullopt); }

    static std::string ReportLog() { return testfiles::Read("Report_Game.txt"); }
};

}  // namespace savetest

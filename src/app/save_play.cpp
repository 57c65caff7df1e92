// What play does with the save data: the stage file's name, the stage
// results, the variables at the stage start, the character state carried
// from stage to stage, restarts and the ranking table shown.
#include "app/save_data.h"

#include <algorithm>
#include <array>

#include "app/game_main.h"
#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"
#include "platform/base/strings.h"
#include "platform/base/wrap.h"

namespace {

bool CarriesOver(std::int32_t k) { return VecAt(g_SystemData.m_CarryOver, k) != 0; }

// The carry-over switches that carry definition members, each copying its
// members from one definition to the other (store: the player's definition
// into the saved one; restore: the other way). The others carry values of
// their own, or nothing (18).
using cMemberCopy = void (*)(cCharaData& to, const cCharaData& from);
constexpr std::array<cMemberCopy, kCarryOverCount> kCarriedMembers = {
    /* 0 */
    [](cCharaData& to, const cCharaData& from) {
        to.m_nImage = from.m_nImage;
        to.m_nImageSrc = from.m_nImageSrc;
        to.m_nImageSub = from.m_nImageSub;
    },
    /* 1 */ [](cCharaData& to, const cCharaData& from) { to.m_nAnimeSet = from.m_nAnimeSet; },
    /* 2 */ [](cCharaData& to, const cCharaData& from) { to.m_nZ = from.m_nZ; },
    /* 3 */ [](cCharaData& to, const cCharaData& from) { to.m_bHidden = from.m_bHidden; },
    /* 4 the character effect */ nullptr,
    /* 5 */ [](cCharaData& to, const cCharaData& from) { to.m_bFacingFixed = from.m_bFacingFixed; },
    /* 6 */ [](cCharaData& to, const cCharaData& from) { to.m_nMove = from.m_nMove; },
    /* 7 */ [](cCharaData& to, const cCharaData& from) { to.m_nInvincible = from.m_nInvincible; },
    /* 8 */ [](cCharaData& to, const cCharaData& from) { to.m_nSize = from.m_nSize; },
    /* 9 */ [](cCharaData& to, const cCharaData& from) { to.m_bScrollSync = from.m_bScrollSync; },
    /* 10 */
    [](cCharaData& to, const cCharaData& from) {
        to.m_nLight = from.m_nLight;
        to.m_nSight = from.m_nSight;
    },
    /* 11 HP */ nullptr,
    /* 12 SP */ nullptr,
    /* 13 */ [](cCharaData& to, const cCharaData& from) { to.m_nMaxHP = from.m_nMaxHP; },
    /* 14 */ [](cCharaData& to, const cCharaData& from) { to.m_nMaxSP = from.m_nMaxSP; },
    /* 15 */ [](cCharaData& to, const cCharaData& from) { to.m_nBoxKind = from.m_nBoxKind; },
    /* 16 */ [](cCharaData& to, const cCharaData& from) { to.m_nPower = from.m_nPower; },
    /* 17 */ [](cCharaData& to, const cCharaData& from) { to.m_nImpact = from.m_nImpact; },
    /* 18 nothing */ nullptr,
    /* 19 */ [](cCharaData& to, const cCharaData& from) { to.m_nImpactResist = from.m_nImpactResist; },
    /* 20 */ [](cCharaData& to, const cCharaData& from) { to.m_nStop = from.m_nStop; },
    // The whole flow list, deeply: the carried flows own their parameters.
    /* 21 */ [](cCharaData& to, const cCharaData& from) { to.m_FlowList = from.m_FlowList; },
    /* 22 remaining time */ nullptr,
    /* 23 lives */ nullptr,
    /* 24 stage music */ nullptr,
};

// The ranking tables a play kind shows, 0 to 4.
constexpr std::int32_t kRankTableCount = 5;

}  // namespace

// ---------------------------------------------------------------------------
// The stage file and its results

// The stage's own name decides, never its folders: a folder named "x-1" or
// "v1.0" says nothing about the stage. "-", "1" and "." are never the second
// byte of a double-byte character, so a byte walk finds only real ones.
void cSaveData::SetStageFile(std::string_view name) {
    m_strStage = name;
    m_bPartSequence = 0;
    if (m_strStage.empty()) return;
    const std::size_t backslash = FindLastChar(m_strStage, '\\');
    const std::size_t slash = FindLastChar(m_strStage, '/');
    std::size_t start = 0;
    if (backslash != std::string::npos) start = backslash + 1;
    if (slash != std::string::npos) start = std::max(start, slash + 1);

    for (std::size_t i = m_strStage.size() - 1; i > start; --i) {
        if (m_strStage[i - 1] == '-' && m_strStage[i] == '1') {
            m_bPartSequence = 1;
            m_strStage.resize(i - 1);
            m_strStage += '.';
            return;
        }
    }
    const std::size_t dot = m_strStage.rfind('.');
    if (dot != std::string::npos && dot >= start) {
        m_strStage.resize(dot + 1);
    } else {
        // Without an extension the name still ends with the dot that the
        // ranking and replay names are appended to.
        m_strStage += '.';
    }
}

void cSaveData::SetStageResult(std::string_view name, std::int32_t value) {
    const auto found = std::find_if(m_StageResults.begin(), m_StageResults.end(),
                                    [&](const cStageResult& result) { return result.m_strName == name; });
    if (found == m_StageResults.end()) {
        m_StageResults.emplace_back(std::string(name), value);
        m_nBestSum = Add32(m_nBestSum, value);
        return;
    }
    if (value > found->m_nBest) {
        m_nBestSum = Add32(m_nBestSum, Sub32(value, found->m_nBest));
        found->m_nBest = value;
    }
}

std::int32_t cSaveData::GetStageResult(std::string_view name) const {
    for (const cStageResult& result : m_StageResults)
        if (result.m_strName == name) return result.m_nBest;
    return 0;
}

// ---------------------------------------------------------------------------
// The stage start's values

void cSaveData::StoreVariables() {
    m_StartVars = m_CommonVars;
    m_nLivesAtStart = m_nLives;
    m_nTotalAtStart = m_nTotalScore;
}

// A test play of a stage file is a free play (play kind 2): it restores as
// the free play's switch says. The system data's own switch for test plays
// is read and kept with the project, and nothing asks it.
void cSaveData::RestoreVariables(std::int32_t full) {
    m_nTotalScore = m_nTotalAtStart;
    if (full != 0) {
        m_CommonVars = m_StartVars;
        m_nLives = m_nLivesAtStart;
        return;
    }
    bool restore = false;
    switch (g_GameMain.m_nPlayKind) {
        case 0: restore = g_SystemData.m_bRestoreVarsStory != 0; break;
        case 1: restore = g_SystemData.m_bRestoreVarsChallenge != 0; break;
        case 2: restore = g_SystemData.m_bRestoreVarsFree != 0; break;
        case 3: restore = true; break;
        default: break;
    }
    if (restore) m_CommonVars = m_StartVars;
}

void cSaveData::ClearCounters() {
    m_nTotalScore = 0;
    m_nTimeTotal = 0;
    m_nPlayTimeTotal = 0;
    m_nHPTotal = 0;
    m_nSPTotal = 0;
}

// ---------------------------------------------------------------------------
// The character state carried over

void cSaveData::StoreCharaState(std::int32_t player, const cCharaData& definition, std::int32_t hp,
                                std::int32_t sp, std::int32_t effect, std::int32_t time, std::int32_t lives,
                                std::int32_t bgm) {
    m_bCharaStored = 1;
    cCharaSave& save = VecAt(m_CharaStates, player);
    for (std::int32_t k = 0; k < kCarryOverCount; ++k) {
        if (!CarriesOver(k)) continue;
        switch (k) {
            case 4: save.m_Def.m_nAppearEffect = static_cast<std::int16_t>(effect); break;
            case 11: save.m_nHP = hp; break;
            case 12: save.m_nSP = sp; break;
            case 18: break;
            case 22: save.m_nTime = time; break;
            case 23: save.m_nLives = lives; break;
            case 24: save.m_nBgm = bgm; break;
            default: kCarriedMembers[static_cast<std::size_t>(k)](save.m_Def, definition); break;
        }
    }
}

void cSaveData::RestoreCharaState(std::int32_t player, cCharaData& definition, std::int32_t& timerStart,
                                  std::int32_t& bgm) {
    if (m_bCharaStored == 0) return;
    const cCharaSave& save = VecAt(m_CharaStates, player);
    for (std::int32_t k = 0; k < kCarryOverCount; ++k) {
        if (!CarriesOver(k)) continue;
        switch (k) {
            case 0:
                kCarriedMembers[0](definition, save.m_Def);
                if (definition.m_nImage == 0) definition.m_nImage = 1;
                break;
            case 4: definition.m_nAppearEffect = save.m_Def.m_nAppearEffect; break;
            case 11:  // HP and SP go to the player itself (GetCarriedValues)
            case 12:
            case 18: break;
            case 22: timerStart = save.m_nTime; break;
            case 23: m_nLives = save.m_nLives; break;
            case 24: bgm = save.m_nBgm; break;
            default: kCarriedMembers[static_cast<std::size_t>(k)](definition, save.m_Def); break;
        }
    }
}

void cSaveData::GetCarriedValues(std::int32_t player, std::int32_t& hp, std::int32_t& sp) const {
    if (m_bCharaStored == 0) return;
    const cCharaSave& save = VecAt(m_CharaStates, player);
    if (CarriesOver(11)) hp = save.m_nHP;
    if (CarriesOver(12)) sp = save.m_nSP;
}

// ---------------------------------------------------------------------------
// Restart and the ranking table

void cSaveData::Restart() {
    m_nRestarts = Add32(m_nRestarts, 1);
    std::fill(m_Switches.begin(), m_Switches.end(), 0);
    m_nMapX = g_WorldMapData.m_nStartX;
    m_nMapY = g_WorldMapData.m_nStartY;
}

void cSaveData::MoveSelection(std::int32_t playKind, std::int32_t steps) {
    const cVector<std::uint8_t>& choices = VecAt(g_SystemData.m_RankingKinds, playKind).m_Choices;
    const auto enabled = [&](std::int32_t table) {
        return table >= 0 && table < kRankTableCount && static_cast<std::size_t>(table) < choices.size() &&
               choices[static_cast<std::size_t>(table)] != 0;
    };
    std::int32_t count = 0;
    for (std::int32_t table = 0; table < kRankTableCount; ++table) count += enabled(table) ? 1 : 0;
    if (count == 0) return;

    const auto forward = [](std::int32_t t) { return t + 1 > kRankTableCount - 1 ? 0 : t + 1; };
    const auto backward = [](std::int32_t t) { return t - 1 < 0 ? kRankTableCount - 1 : t - 1; };
    // A table number from a file outside 0 to 4 moves on as from just
    // outside the range: the next step wraps into it.
    std::int32_t table = std::clamp(m_nRankTable, -1, kRankTableCount);
    if (steps == 0) {
        while (!enabled(table)) table = forward(table);
    } else {
        // After the first step every further round of count steps comes back
        // to the same table.
        const std::int64_t moves = steps > 0 ? static_cast<std::int64_t>(steps) : -static_cast<std::int64_t>(steps);
        const std::int64_t needed = (moves - 1) % count + 1;
        for (std::int64_t i = 0; i < needed; ++i) {
            do table = steps > 0 ? forward(table) : backward(table);
            while (!enabled(table));
        }
    }
    m_nRankTable = table;
}

// The player's progress: the play data of the current play, the copies taken
// at the start of the current and the previous stage, the 99 story save slots
// and the challenge file.
//
// A save file is a record file of one cSaveData: the declared fields (one
// descriptor per int, 28 at the current version, then the stage name and the
// player name), then the 16-byte save time, the character states, the stage
// results, the challenge records, the switches and the common variables,
// each list a count and its elements. Slot n (0 to 98) is
// "user_data\story\StoryNN.dat" with NN = n + 1; the challenge mode keeps
// "user_data\challenge\Challenge.dat".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/definitions/chara_data.h"
#include "host/local_time.h"
#include "platform/base/record.h"
#include "platform/display/display.h"

class cWorldStageData;

inline constexpr std::int32_t kSaveSlotCount = 99;
inline constexpr std::int32_t kSwitchCount = 1000;
inline constexpr std::int32_t kCommonVarCount = 256;
inline constexpr std::int32_t kCarryOverCount = 25;
inline constexpr std::int32_t kUnlimitedLives = 999999;

// One player's state carried from the end of a stage into the next one. In
// the file the five ints come first, then the definition's own body.
class cCharaSave : public cRecord {
public:
    cCharaData m_Def;
    std::int32_t m_nHP = 0;
    std::int32_t m_nSP = 0;
    std::int32_t m_nTime = 0;  // remaining time
    std::int32_t m_nLives = 0;
    std::int32_t m_nBgm = 0;  // the stage music playing at the end

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;
};

// The best result of one stage file of the story.
class cStageResult : public cRecord {
public:
    std::string m_strName;
    std::int32_t m_nBest = 0;

    cStageResult() = default;
    cStageResult(std::string name, std::int32_t best) : m_strName(std::move(name)), m_nBest(best) {}

    void DeclareFields(std::int32_t version) override;
};

// One challenge stage: cleared, and the best total score.
class cSavePair : public cRecord {
public:
    std::int32_t m_bCleared = 0;
    std::int32_t m_nBest = 0;

    void DeclareFields(std::int32_t version) override;
};

class cSaveData;

// An entry of the slot list; not stored.
class cSaveSlot {
public:
    std::int32_t m_bUsed = 0;
    SYSTEMTIME m_SaveTime;

    void Set(const cSaveData& data);
    // The save time of a used slot; nothing for a slot not in use.
    void DrawSaveTime(SurfaceData& entry, std::int32_t x, std::int32_t y) const;
};

class cSaveData : public cRecord {
public:
    std::int32_t m_bCharaStored = 0;
    cVector<cCharaSave> m_CharaStates;  // one per player
    std::int32_t m_nMapX = 0, m_nMapY = 0;
    // The world-map entry the current stage was entered from. Its stored word
    // is never read back: a loaded play data holds null until the world map
    // sets it again.
    const cWorldStageData* m_pMapEntry = nullptr;
    cVector<std::int32_t> m_Switches;  // 0 off, 1 on
    std::int32_t m_nRestarts = 0;
    cVector<std::int32_t> m_CommonVars;
    std::string m_strStage;  // base name of the current stage file, ending with its dot
    std::int32_t m_nStage = 0;
    std::int32_t m_nPart = 0;
    std::int32_t m_nStartLives = 0;
    std::int32_t m_nLives = 0;
    std::int32_t m_nStageScore = 0;
    std::int32_t m_nTotalScore = 0;
    std::int32_t m_nBestSum = 0;
    std::int32_t m_nTimeTotal = 0, m_nPlayTimeTotal = 0;
    std::int32_t m_nHPTotal = 0, m_nSPTotal = 0;  // from 182
    std::int32_t m_bPartSequence = 0;
    std::int32_t m_nStageBgm = 0;  // the stage music playing now, 0 none
    std::int32_t m_nStageBgmLoop = 0;  // from 166
    std::int32_t m_nMapDir = 0;  // from 194: 0 down, 1 up, 2 left, 3 right
    std::int32_t m_bGaveUp = 0;  // from 190
    std::int32_t m_nPrevMapX = 0, m_nPrevMapY = 0;  // from 191
    cVector<cStageResult> m_StageResults;
    std::int32_t m_nOpenStages = 0;
    cVector<cSavePair> m_ChallengeRecords;
    // Memory only: the values at the start of the stage.
    cVector<std::int32_t> m_StartVars;
    std::int32_t m_nLivesAtStart = 0, m_nTotalAtStart = 0;
    std::int32_t m_nSlot = 0;  // -1 none chosen yet
    std::int32_t m_bAutoSave = 0;  // from 169
    SYSTEMTIME m_SaveTime;
    std::string m_strPlayerName;
    std::int32_t m_bShowRanking = 0;
    std::int32_t m_nRankTable = 0;

    // Cleared, as for a new game.
    cSaveData() { Clear(); }

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    // Normalizes first.
    void Write(cRecordWriter& out) override;

    // The reset of a new play: every declared field 0 and every text empty,
    // one default character state, 1000 switches with switch 0 on, 256
    // common variables, no results or challenge records, one open stage, no
    // slot, the player name "aaa". The save time stays.
    void Clear();

    // The local time, then the file; the slot list takes the new time only
    // when the file was written. False when it was not (the old file stays).
    bool SaveSlot(std::int32_t n);
    // False, with a line in the report log, when the slot's file cannot be
    // read; the play data are then as they were.
    bool LoadSlot(std::int32_t n);
    // False when there is no challenge file (the caller starts afresh).
    bool LoadChallenge();
    bool SaveChallenge();

    void SetStageFile(std::string_view name);
    void SetStageResult(std::string_view name, std::int32_t value);
    std::int32_t GetStageResult(std::string_view name) const;

    void StoreVariables();
    void RestoreVariables(std::int32_t full);

    void StoreCharaState(std::int32_t player, const cCharaData& definition, std::int32_t hp, std::int32_t sp,
                         std::int32_t effect, std::int32_t time, std::int32_t lives, std::int32_t bgm);
    // timerStart and bgm are the stage's timer start and music, which the
    // remaining time and the music of the last stage may replace.
    void RestoreCharaState(std::int32_t player, cCharaData& definition, std::int32_t& timerStart,
                           std::int32_t& bgm);
    void GetCarriedValues(std::int32_t player, std::int32_t& hp, std::int32_t& sp) const;

    void Restart();
    void MoveSelection(std::int32_t playKind, std::int32_t steps);
    void ClearCounters();
    void Normalize();

    // The start lives and lives of a play kind's start: both unlimited when
    // unlimited is set or the system data makes that kind unlimited,
    // otherwise the kind's start lives and one life fewer.
    void SetLivesForPlayKind(std::int32_t playKind, bool unlimited);

    // The word stored in m_pMapEntry's place: written as 0, and what a file
    // holds there is read into it and never used.
    std::int32_t m_nMapEntryWord = 0;

private:
    // A loaded play data of a mode whose lives are unlimited gets unlimited
    // lives; with limited lives, a play saved unlimited gets the start lives.
    void ApplyLoadedLives(std::int32_t playKind);
};

// The play now, and the play data as they were at the start of the current
// and of the previous stage (saved with replays).
extern cSaveData g_PlayData;
extern cSaveData g_StageStartData;
extern cSaveData g_PrevStageStartData;
extern cVector<cSaveSlot> g_SaveSlots;

// Resizes the list to n default character states.
void ResetCharaSaveList(cVector<cCharaSave>& list, std::int32_t n);
// g_PlayData for a new story: cleared, the marker on the world map's start
// cell, the story's lives.
void ResetPlayData();

void InitSaveSlots(std::int32_t n);
// The slot the play data name, 0 to 98, or -1 when they name none. A number
// that is neither (a damaged or edited file) counts as none, with a log line.
std::int32_t ChosenSlot(const cSaveData& data);
// SaveSlot as the player sees it: the trace "save N ok|failed" (N the slot's
// number from 1), and for a failed write the box "%s の書き込みに失敗！"
// with the file's name.
bool SaveSlotReported(cSaveData& data, std::int32_t n);
// "user_data\story\Story" followed by n + 1 in two digits and ".dat".
void MakeSaveFileName(std::string& name, std::int32_t n);
// For each slot of the list: whether its file can be opened, and its time.
void LoadSaveSlots(cVector<cSaveSlot>& slots);
// A window 320 wide and rows x 16 high with one slot a row from first: its
// number at x + 16 and its save time at x + 64.
void DrawSaveSlots(SurfaceData& entry, std::int32_t x, std::int32_t y, const cVector<cSaveSlot>& slots,
                   std::int32_t first, std::int32_t rows);

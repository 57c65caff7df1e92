// The save data as a record: its declared fields by version, its file body,
// the reset of a new play and the repairs made before every write.
#include "app/save_data.h"

#include <algorithm>

#include "data/system/system_data.h"
#include "data/world_map/world_map_data.h"

// ---------------------------------------------------------------------------
// The small records

void cCharaSave::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nHP);
    AddInt(&m_nSP);
    AddInt(&m_nTime);
    AddInt(&m_nLives);
    AddInt(&m_nBgm);
}

void cCharaSave::Read(cRecordReader& in) {
    cRecord::Read(in);
    in.ReadRecord(m_Def);
}

void cCharaSave::Write(cRecordWriter& out) {
    cRecord::Write(out);
    m_Def.Write(out);
}

void cStageResult::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nBest);
    AddString(&m_strName);
}

void cSavePair::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_bCleared);
    AddInt(&m_nBest);
}

// ---------------------------------------------------------------------------
// The save data's body

// Every int is a descriptor of its own, in member order: the field count of
// a file of each version is the number of ints that version declares.
void cSaveData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_bCharaStored);
    AddInt(&m_nMapX);
    AddInt(&m_nMapY);
    AddInt(&m_nMapEntryWord);
    AddInt(&m_nRestarts);
    AddInt(&m_nStage);
    AddInt(&m_nPart);
    AddInt(&m_nStartLives);
    AddInt(&m_nLives);
    AddInt(&m_nStageScore);
    AddInt(&m_nTotalScore);
    AddInt(&m_nBestSum);
    AddInt(&m_nTimeTotal);
    AddInt(&m_nPlayTimeTotal);
    if (version > 181) {
        AddInt(&m_nHPTotal);
        AddInt(&m_nSPTotal);
    }
    AddInt(&m_bPartSequence);
    AddInt(&m_nStageBgm);
    if (version > 165) AddInt(&m_nStageBgmLoop);
    if (version > 193) AddInt(&m_nMapDir);
    if (version >= 190) AddInt(&m_bGaveUp);
    if (version > 190) {
        AddInt(&m_nPrevMapX);
        AddInt(&m_nPrevMapY);
    }
    AddInt(&m_nOpenStages);
    AddInt(&m_nSlot);
    if (version > 168) AddInt(&m_bAutoSave);
    AddInt(&m_bShowRanking);
    AddInt(&m_nRankTable);
    AddString(&m_strStage);
    AddString(&m_strPlayerName);
}

void cSaveData::Read(cRecordReader& in) {
    cRecord::Read(in);
    in.ReadValue(m_SaveTime);
    ReadRecordList(in, m_CharaStates);
    ReadRecordList(in, m_StageResults);
    ReadRecordList(in, m_ChallengeRecords);
    ReadValueList(in, m_Switches);
    ReadValueList(in, m_CommonVars);
    // The stored word was an address in the program that wrote it.
    m_pMapEntry = nullptr;

    const std::int32_t version = in.Version();
    if (version < 166) m_nStageBgmLoop = 1;
    if (version < 169) m_bAutoSave = 0;
    if (version < 182) {
        m_nHPTotal = 0;
        m_nSPTotal = 0;
    }
    if (version < 190) m_bGaveUp = 0;
    if (version < 191) {
        m_nPrevMapX = 0;
        m_nPrevMapY = 0;
    }
    if (version < 194) m_nMapDir = 0;
}

void cSaveData::Write(cRecordWriter& out) {
    Normalize();
    m_nMapEntryWord = 0;
    cRecord::Write(out);
    out.WriteValue(m_SaveTime);
    WriteRecordList(out, m_CharaStates);
    WriteRecordList(out, m_StageResults);
    WriteRecordList(out, m_ChallengeRecords);
    WriteValueList(out, m_Switches);
    WriteValueList(out, m_CommonVars);
}

// ---------------------------------------------------------------------------
// Reset and repairs

void ResetCharaSaveList(cVector<cCharaSave>& list, std::int32_t n) {
    cCharaSave element;
    element.DeclareFields(g_nDataVersion);
    list.assign(static_cast<std::size_t>(std::max(n, 0)), element);
}

void cSaveData::Clear() {
    cRecord::Clear();
    ResetCharaSaveList(m_CharaStates, 1);
    m_Switches.assign(kSwitchCount, 0);
    VecAt(m_Switches, 0) = 1;
    m_CommonVars.assign(kCommonVarCount, 0);
    m_StageResults.clear();
    m_ChallengeRecords.clear();
    m_nOpenStages = 1;
    m_nSlot = -1;
    m_strPlayerName = "aaa";
}

void cSaveData::Normalize() {
    const cWorldMapData& map = g_WorldMapData;
    if (m_nMapX < 0 || m_nMapX >= map.m_nWidth) m_nMapX = map.m_nStartX;
    if (m_nMapY < 0 || m_nMapY >= map.m_nHeight) m_nMapY = map.m_nStartY;
    // A negative count in the system data is no stage at all.
    const std::int32_t stages = std::max(g_SystemData.m_nChallengeStages, 0);
    cSavePair record;
    record.DeclareFields(g_nDataVersion);
    m_ChallengeRecords.resize(static_cast<std::size_t>(stages), record);
    m_nOpenStages = std::min(m_nOpenStages, stages);
}

void cSaveData::SetLivesForPlayKind(std::int32_t playKind, bool unlimited) {
    if (unlimited || VecAt(g_SystemData.m_UnlimitedLives, playKind) != 0) {
        m_nStartLives = kUnlimitedLives;
        m_nLives = kUnlimitedLives;
        return;
    }
    m_nStartLives = VecAt(g_SystemData.m_StartLives, playKind);
    // Wraps like the 32-bit subtraction it is, for any value a file holds.
    m_nLives = static_cast<std::int32_t>(static_cast<std::int64_t>(m_nStartLives) - 1);
}

void cSaveData::ApplyLoadedLives(std::int32_t playKind) {
    if (VecAt(g_SystemData.m_UnlimitedLives, playKind) != 0) {
        m_nStartLives = kUnlimitedLives;
        m_nLives = kUnlimitedLives;
    } else if (m_nLives == kUnlimitedLives) {
        m_nLives = VecAt(g_SystemData.m_StartLives, playKind);
    }
}

void ResetPlayData() {
    g_PlayData.Clear();
    g_PlayData.m_nMapX = g_WorldMapData.m_nStartX;
    g_PlayData.m_nMapY = g_WorldMapData.m_nStartY;
    g_PlayData.m_nRestarts = 0;
    g_PlayData.SetLivesForPlayKind(0, false);
}

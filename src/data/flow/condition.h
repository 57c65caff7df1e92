// The conditions of flows, blocks, characters and items, and the key
// conditions of a flow's key sequence, as they are stored.
#pragma once

#include <cstdint>

#include "platform/base/record.h"

// One condition; a new one is all zeros. Which members a kind uses is the
// business of the condition evaluation.
class cEdCondition : public cRecord {
public:
    std::int8_t m_nKind = 0;  // 0 none, 1-3 variables, 4-6 statuses, 7 distance
    std::uint8_t m_nCompare = 0;
    std::uint8_t m_nScope = 0;
    std::uint8_t m_nObject = 0;  // 0 self, 1 target, 2 system
    std::uint8_t m_nStatus = 0;
    std::int16_t m_nVarIndex = 0;
    std::uint8_t m_nSource = 0;  // 0 constant, 1 random, 2 status, 3 variable
    std::int32_t m_nValue = 0;
    std::int32_t m_nRandMin = 0;
    std::int32_t m_nRandMax = 0;
    std::uint8_t m_nSrcObject = 0;
    std::uint8_t m_nSrcStatus = 0;
    std::uint8_t m_nSrcScope = 0;
    std::int16_t m_nSrcIndex = 0;
    std::uint8_t m_nOp = 0;
    std::uint8_t m_bPercent = 0;
    std::uint8_t m_nRange = 0;
    // Files older than 110 store two 16-bit words after the value that no
    // condition uses; they are read here and never written.
    std::int16_t m_nOldWords[2] = {0, 0};

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override { WriteHooked(out); }
};

inline constexpr std::int32_t kKeyEntryCount = 19;

// One step of a key sequence: a requirement per key log (0 "--", 1 pressed,
// 2 released), entries 0-9 the direction logs and 10-18 the button logs.
class cEdKeyCondition : public cRecord {
public:
    cVector<std::uint8_t> m_Keys = cVector<std::uint8_t>(kKeyEntryCount, 0);
    std::uint8_t m_bMirror = 0;
    std::int16_t m_nMinTime = 0;
    std::int16_t m_nMaxTime = 0;
    std::uint8_t m_bAnyTime = 0;
    std::uint8_t m_nMode = 0;

    void DeclareFields(std::int32_t version) override;
    // The number of keys is the file's; only a new key condition has 19.
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;

    // Cleared, with exactly 19 keys.
    void NormalizeKeys();
};

// The list readers of every owner of such a list: the count, then each
// element read in place over a default element.
void ReadConditionList(cRecordReader& in, cVector<cEdCondition>& list);
void ReadKeyConditionList(cRecordReader& in, cVector<cEdKeyCondition>& list);

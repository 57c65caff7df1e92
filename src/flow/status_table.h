// The statuses of a character and the system values that the status
// conditions, the status operations and the code language read and change:
// one table of where each value lives, how wide it is stored, and the range
// each of the three keeps it in. The three ranges differ on purpose (a
// condition's percentage is clamped to its own, an operation keeps max HP
// down to 0, code keeps it at 1 or more), so each stands in its own column.
#pragma once

#include <cstdint>

#include "platform/base/wrap.h"

class cCharaBase;

// Status indexes.
enum : std::int32_t {
    kStatusVar = 0,  // キャラ変数
    kStatusHP,
    kStatusSP,
    kStatusMaxHP,
    kStatusMaxSP,
    kStatusCharaId,
    kStatusZ,
    kStatusMark,
    kStatusSight,
    kStatusPower,
    kStatusImpact,
    kStatusDefence,
    kStatusImpactResist,
    kStatusStop,
    kStatusScore,
    kStatusCount
};

// System value indexes.
enum : std::int32_t { kSysTime = 0, kSysScrollX, kSysScrollY, kSysScore, kSysLives, kSystemValueCount };

// Storage widths, coded as the code language's items code them.
inline constexpr std::int32_t kWidth32 = 4, kWidth16 = 2, kWidth8 = 0;

// The bound of every variable, character variable and constant.
inline constexpr std::int32_t kValueLimit = 999999;

struct cValueRange {
    std::int32_t m_nMin = 0, m_nMax = 0;
};

struct cStatusInfo {
    const char* m_pszName;  // in the code language; status 0 is v1 to v8
    std::int32_t m_nWidth;
    cValueRange m_Condition;  // a status condition's operand in percentage mode
    cValueRange m_Operation;  // ステータスの操作
    cValueRange m_Code;       // コードの実行; hp and sp end at the current maximum
};

struct cSystemInfo {
    const char* m_pszName;  // in the code language
    cValueRange m_Range;    // the same for all three
};

extern const cStatusInfo g_StatusTable[kStatusCount];
extern const cSystemInfo g_SystemTable[kSystemValueCount];

// Where a value lives and how wide it is; no storage: nothing to read or
// write. Narrow values are signed, whatever the member's own type.
struct cValueRef {
    void* m_pStorage = nullptr;
    std::int32_t m_nWidth = kWidth32;

    // Widened with its sign.
    std::int32_t Read() const;
    // Truncated to the width.
    void Write(std::int32_t value) const;
};

// Status index of object; var is the character variable that status 0 names
// (through the checked access). An index outside the table has no storage.
cValueRef StatusRef(cCharaBase& object, std::int32_t status, std::int32_t var);
// A system value of the play scene or the play data; none outside 0-4.
cValueRef SystemRef(std::int32_t index);

// The side effects that a change of a value needs.
// The light radius from the sight, and the darkness built anew.
void RefreshSight(cCharaBase& object);
// The stopping rate from 止まりやすさ.
void RefreshStopRate(cCharaBase& object);
// The scroll axis of system value index (1 or 2) switched with the stage's
// auto-scroll setting and its speed now.
void RefreshAutoScroll(std::int32_t index);

// Values formed in 64 bits, brought back to 32.
constexpr std::int32_t WrapInt(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}
constexpr std::int64_t ClampValue(std::int64_t value, std::int32_t min, std::int32_t max) {
    return value < min ? min : (value > max ? max : value);
}

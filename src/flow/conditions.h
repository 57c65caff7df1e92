// Activity and start conditions: the lists of blocks, characters, items and
// flows (the members of cPlayScene), the status condition with its value
// sources, and the comparisons, percentages and clamps that the status
// operations and the code language share with it.
//
// Conditions run in every block probe and trigger pass, and some draw random
// numbers: a condition draws exactly as often as its list reaches it, so a
// replay draws the same numbers.
#pragma once

#include <cstdint>

#include "flow/compare.h"

class cCharaBase;
class cEdCondition;

// CompareOp (flow/compare.h) at 8 and 16 bits.
std::int32_t CompareByte(std::int8_t a, std::int8_t b, std::int32_t op);
std::int32_t CompareShort(std::int16_t a, std::int16_t b, std::int32_t op);

// percent % of base, rounded half away from zero: the product formed in 64
// bits (the base taken at its width, with its sign), times 0.01 in double
// precision, ± 0.5, truncated toward zero and clamped to 32 bits.
std::int32_t PercentInt(std::int32_t base, std::int32_t percent);
std::int32_t PercentByte(std::int8_t base, std::int32_t percent);
std::int32_t PercentShort(std::int16_t base, std::int32_t percent);

// Clamped in place; ClampInt also returns the value.
void ClampByte(std::int8_t* value, std::int8_t min, std::int8_t max);
std::int32_t ClampInt(std::int32_t* value, std::int32_t min, std::int32_t max);

// min + rand() mod (max − min + 1), with one draw whatever the range. The
// span is formed in 64 bits; a span of 0 (max = min − 1, a damaged file)
// gives min, and a negative one takes C's remainder, as the 32-bit form did.
std::int32_t RandomOperand(std::int32_t min, std::int32_t max);

// Where the operand of a status condition or a status operation comes from.
struct cOperandSource {
    std::int32_t m_nSource = 0;  // 0 constant, 1 random, 2 status, 3 variable; others give 0
    std::int32_t m_nConstant = 0;
    std::int32_t m_nRandMin = 0, m_nRandMax = 0;
    std::int32_t m_nObject = 0;  // source 2: 0 self, 1 target, 2 system
    std::int32_t m_nStatus = 0;  // source 2: status or system index
    std::int32_t m_nScope = 0;   // source 3: 0 common, 1 stage
    std::int32_t m_nIndex = 0;   // source 3's variable, or status 0's character variable
};

// False when the source names the target of an object that has none, or the
// sight of an object other than the player: the condition fails, the
// operation does nothing. A stopped timer reads 0, unlimited lives read 0,
// and reading 止まりやすさ refreshes the object's stopping rate.
bool ReadOperand(const cOperandSource& source, cCharaBase& self, std::int32_t& operand);

// A status (left) compared with the condition's operand (right) at the
// status's width; in percentage mode the operand is first that per cent of
// base, clamped into [min, max]. A narrow status compares with the operand
// truncated to its width.
std::int32_t CompareStatusInt(std::int32_t value, std::int32_t base, const cEdCondition& condition,
                              std::int32_t operand, std::int32_t min, std::int32_t max);
std::int32_t CompareStatusShort(std::int16_t value, std::int16_t base, const cEdCondition& condition,
                                std::int32_t operand, std::int32_t min, std::int32_t max);
std::int32_t CompareStatusByte(std::int8_t value, std::int8_t base, const cEdCondition& condition,
                               std::int32_t operand, std::int32_t min, std::int32_t max);

// ステータス条件 judged against object.
std::int32_t CheckStatusCondition(const cEdCondition& condition, cCharaBase& object);

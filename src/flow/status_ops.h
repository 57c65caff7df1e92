// ステータスの操作: one operator applied to a status of a character, a
// system value or a variable, each kept within its range, with the side
// effects a change of HP, SP, their maxima, the sight, the stopping rate or
// a scroll speed needs.
#pragma once

#include <cstdint>

class cCharaBase;
class cEdCommand;

// Operators: 0 assign, 1 add, 2 subtract, 3 multiply, 4 divide, 5 remainder,
// 6 percentage (operand % of the value); any other leaves the value. The
// operand is first truncated to the value's width; the result of the
// operator is exact (formed in 64 bits, so no product or sum wraps and
// INT_MIN / -1 is 2^31), division and remainder by 0 leave the value; then
// the value is clamped into [min, max] and stored. Each returns the result
// before the clamp.
std::int64_t ApplyOpInt(std::int32_t* value, std::int32_t operand, std::int32_t op, std::int32_t min,
                        std::int32_t max);
std::int64_t ApplyOpShort(std::int16_t* value, std::int32_t operand, std::int32_t op, std::int32_t min,
                          std::int32_t max);
std::int64_t ApplyOpByte(std::int8_t* value, std::int32_t operand, std::int32_t op, std::int32_t min,
                         std::int32_t max);

// The worker of command type 22 (item command 7): chara is the running
// character, or the player for an item. 0: as an item command, the stage
// goes on.
std::int32_t DoStatusOperation(cCharaBase& chara, const cEdCommand& command);

// The parts of the original's C runtime whose exact results the game depends
// on: its random generator (random choices and replays must behave the same
// everywhere) and its double-to-int conversion.
#pragma once

#include <cstdint>

namespace crt {

inline constexpr int RAND_MAX_VALUE = 32767;

// Per thread; each thread starts with the state 1.
void srand(unsigned seed);
int rand();
// The calling thread's generator state, for the trace's digests.
unsigned RandState();

// Truncation toward zero; NaN and values outside 32 bits give 0x80000000, as
// the original's processor did, never undefined behaviour.
constexpr std::int32_t DoubleToInt(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace crt

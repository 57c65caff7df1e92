// Arithmetic on values that files and play may take anywhere in their range:
// sums wrap as 32-bit sums do instead of overflowing, and wide values are
// narrowed by saturating.
#pragma once

#include <cstdint>

inline std::int32_t Add32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t Sub32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// Values formed in 64 bits from data values, brought back to the width they
// are kept in: they stop at the ends of its range.
constexpr std::int32_t SaturateInt32(std::int64_t value) {
    return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(value));
}
constexpr std::int16_t SaturateInt16(std::int64_t value) {
    return value > INT16_MAX ? INT16_MAX : (value < INT16_MIN ? INT16_MIN : static_cast<std::int16_t>(value));
}

// The comparison codes that stored conditions use, the left value compared
// with the right: 0 equal, 1 not equal, 2 at least, 3 at most, 4 greater,
// 5 less. Any other code never holds.
#pragma once

#include <cstdint>

inline bool CompareByCode(std::int32_t code, std::int32_t left, std::int32_t right) {
    switch (code) {
        case 0: return left == right;
        case 1: return left != right;
        case 2: return left >= right;
        case 3: return left <= right;
        case 4: return left > right;
        case 5: return left < right;
        default: return false;
    }
}

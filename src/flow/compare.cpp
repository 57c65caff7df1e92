#include "flow/compare.h"

std::int32_t CompareOp(std::int32_t a, std::int32_t b, std::int32_t op) {
    switch (op) {
        case 0: return a == b;
        case 1: return a != b;
        case 2: return a >= b;
        case 3: return a <= b;
        case 4: return a > b;
        case 5: return a < b;
        default: return 0;
    }
}

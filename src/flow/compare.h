// The comparison codes shared by conditions, status operations and the code
// language: 0 a = b, 1 a ≠ b, 2 a ≥ b, 3 a ≤ b, 4 a > b, 5 a < b; any other
// code gives 0.
#pragma once

#include <cstdint>

std::int32_t CompareOp(std::int32_t a, std::int32_t b, std::int32_t op);

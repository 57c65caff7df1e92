/*
 * Judges two integers by a comparison code, giving 1 or 0.
 */
#include "flow/compare.h"

#include "data/compare_code.h"

std::int32_t CompareOp(std::int32_t a, std::int32_t b, std::int32_t op) { return CompareByCode(op, a, b) ? 1 : 0; }

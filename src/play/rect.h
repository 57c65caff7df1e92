// Rectangles of play: map-pixel rectangles of doubles with inclusive edges,
// as every judgement pass compares them, and screen rectangles of integers.
#pragma once

#include <cstdint>

struct RectD {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct RectI {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The two meet, edges included. Written as the negated tests so that a NaN
// edge compares as the judgement always compared it.
inline bool IsHitRect(const RectD& a, const RectD& b) {
    return !(a.left > b.right) && a.right >= b.left && !(a.top > b.bottom) && a.bottom >= b.top;
}

inline void CopyRectD(RectD& to, const RectD& from) { to = from; }
inline void CopyRectI(RectI& to, const RectI& from) { to = from; }
inline void ZeroRectD(RectD& rect) { rect = RectD{}; }

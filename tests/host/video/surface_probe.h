// Pixel access on surfaces for tests, at any depth.
#pragma once

#include <cstdint>
#include <cstring>

#include "host/video/surface.h"

namespace probe {

inline std::uint32_t At(host::Surface& s, int x, int y) {
    host::SurfaceLock lock(&s);
    const int bpp = s.BytesPerPixel();
    std::uint32_t v = 0;
    std::memcpy(&v, lock.Bits() + y * lock.Pitch() + x * bpp, bpp);
    return v;
}

inline void Put(host::Surface& s, int x, int y, std::uint32_t v) {
    host::SurfaceLock lock(&s);
    const int bpp = s.BytesPerPixel();
    std::memcpy(lock.Bits() + y * lock.Pitch() + x * bpp, &v, bpp);
}

// Every pixel gets a value of its own (distinct within the depth's range).
inline void Pattern(host::Surface& s, std::uint32_t seed = 1) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            std::uint32_t v = seed + static_cast<std::uint32_t>(y * s.Width() + x) * 7;
            if (s.BitsPerPixel() == 8) v = 1 + v % 250;
            if (s.BitsPerPixel() == 16) v &= 0xFFFF;
            if (s.BitsPerPixel() == 32) v &= 0xFFFFFF;
            Put(s, x, y, v);
        }
}

}  // namespace probe

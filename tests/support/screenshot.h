// A screenshot the QUORVEL_SHOTS seam wrote: 640 x 480 in 24-bit rows,
// bottom-up, read as 0x00RRGGBB pixels.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "support/files.h"

namespace testshot {

class Screenshot {
public:
    explicit Screenshot(const std::string& path) : m_Bytes(testfiles::Read(path)) {}
    bool Valid() const { return m_Bytes.size() >= 54 + 640 * 480 * 3; }
    std::uint32_t At(int x, int y) const {
        const std::size_t row = static_cast<std::size_t>(479 - y) * (640 * 3);
        const std::size_t at = 54 + row + static_cast<std::size_t>(x) * 3;
        return static_cast<std::uint8_t>(m_Bytes[at]) | static_cast<std::uint8_t>(m_Bytes[at + 1]) << 8 |
               static_cast<std::uint8_t>(m_Bytes[at + 2]) << 16;
    }
    // The colours of the pixels in [left, right) x [top, bottom).
    std::set<std::uint32_t> Colours(int left, int top, int right, int bottom) const {
        std::set<std::uint32_t> colours;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) colours.insert(At(x, y));
        return colours;
    }

private:
    std::string m_Bytes;
};

}  // namespace testshot

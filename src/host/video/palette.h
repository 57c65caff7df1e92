// The 256-entry palette of the 8-bit screen. The pixels of an 8-bit back
// buffer are indices into it, so a picture is only finished together with
// the palette of its frame: fades and palette animation change nothing but
// the palette, and whoever shows or saves a frame copies both.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace host {

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

using PaletteEntries = std::array<PaletteEntry, 256>;

class Palette {
public:
    // Sets entries first, first + 1, ...; false (nothing set) when they do
    // not all lie within the 256 entries.
    bool SetEntries(int first, std::span<const PaletteEntry> entries) {
        if (first < 0 || first > 256 || entries.size() > static_cast<std::size_t>(256 - first)) return false;
        for (std::size_t i = 0; i < entries.size(); ++i) m_entries[first + i] = entries[i];
        return true;
    }
    const PaletteEntries& Entries() const { return m_entries; }

private:
    PaletteEntries m_entries{};
};

}  // namespace host

#include "sample/palette.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/base/strings.h"
#include "sample/canvas.h"
#include "sample/output.h"

namespace sample {

namespace {

struct Rgb {
    int r, g, b;
};

std::uint32_t Pack(Rgb c) {
    return static_cast<std::uint32_t>(std::clamp(c.r, 0, 255)) << 16 |
           static_cast<std::uint32_t>(std::clamp(c.g, 0, 255)) << 8 | static_cast<std::uint32_t>(std::clamp(c.b, 0, 255));
}

Rgb Mix(Rgb a, Rgb b, int num, int den) {
    return {a.r + (b.r - a.r) * num / den, a.g + (b.g - a.g) * num / den, a.b + (b.b - a.b) * num / den};
}

// Each ramp: its darkest, middle (shade 8) and lightest colour.
struct RampDef {
    Rgb dark, mid, light;
};
constexpr RampDef kRamps[12] = {
    {{14, 14, 30}, {70, 82, 136}, {214, 220, 244}},   // night
    {{12, 26, 66}, {64, 142, 232}, {218, 242, 255}},  // sky
    {{8, 34, 14}, {64, 172, 54}, {214, 252, 172}},    // grass
    {{32, 16, 8}, {152, 92, 46}, {246, 218, 172}},    // earth
    {{42, 6, 12}, {212, 44, 44}, {255, 204, 194}},    // red
    {{46, 20, 4}, {242, 142, 32}, {255, 232, 172}},   // orange
    {{42, 34, 4}, {242, 212, 44}, {255, 255, 214}},   // yellow
    {{28, 8, 42}, {142, 72, 202}, {236, 212, 255}},   // purple
    {{52, 26, 20}, {236, 172, 132}, {255, 240, 228}}, // skin
    {{4, 34, 36}, {42, 182, 172}, {202, 255, 246}},   // teal
    {{22, 22, 28}, {130, 130, 142}, {242, 242, 246}}, // stone
    {{46, 12, 32}, {242, 112, 172}, {255, 222, 236}}, // pink
};

constexpr Rgb kFixed[16] = {
    {0, 0, 0},       {22, 18, 34},   {255, 255, 255}, {232, 232, 240}, {60, 56, 82},   {255, 206, 0},
    {255, 122, 0},   {230, 32, 42},  {42, 202, 62},   {42, 102, 242},  {92, 222, 255}, {222, 62, 222},
    {122, 72, 32},   {128, 128, 130}, {194, 194, 202}, {66, 66, 76},
};

// The eight animated groups, each turned one place every six frames.
constexpr Rgb kCycles[32] = {
    {24, 82, 192},   {42, 112, 222},  {84, 152, 246},  {152, 202, 255},  // water
    {16, 52, 142},   {26, 72, 172},   {42, 102, 202},  {26, 84, 186},    // deep water
    {202, 42, 12},   {242, 92, 22},   {255, 162, 42},  {255, 222, 102},  // lava
    {255, 202, 42},  {255, 242, 152}, {255, 255, 250}, {255, 232, 92},   // sparkle
    {246, 62, 62},   {250, 226, 62},  {62, 222, 92},   {72, 132, 250},   // rainbow
    {255, 62, 62},   {192, 32, 32},   {112, 16, 22},   {192, 34, 44},    // alarm
    {122, 42, 202},  {172, 82, 242},  {222, 152, 255}, {172, 92, 232},   // magic
    {42, 162, 62},   {82, 212, 92},   {162, 250, 152}, {82, 202, 102},   // glow
};

constexpr Rgb kInterface[16] = {
    {222, 230, 252}, {250, 250, 250}, {255, 226, 82},  {24, 24, 50},    // frame, texts, text shadow
    {20, 28, 74},    {36, 50, 112},   {72, 92, 172},                    // window shades
    {232, 52, 62},   {112, 22, 32},   {62, 142, 255},  {22, 52, 122},   // gauges
    {82, 222, 92},   {255, 162, 42},  {142, 255, 255}, {255, 130, 202}, {254, 254, 254},
};

std::vector<std::uint32_t> BuildPalette() {
    std::vector<std::uint32_t> colours(256);
    for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = Pack(kFixed[i]);
    for (int row = 0; row < 12; ++row) {
        const RampDef& ramp = kRamps[row];
        for (int s = 0; s < 16; ++s) {
            const Rgb c = s <= 8 ? Mix(ramp.dark, ramp.mid, s, 8) : Mix(ramp.mid, ramp.light, s - 8, 7);
            colours[static_cast<std::size_t>(16 * (row + 1) + s)] = Pack(c);
        }
    }
    for (int i = 0; i < 32; ++i) colours[static_cast<std::size_t>(208 + i)] = Pack(kCycles[i]);
    for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(240 + i)] = Pack(kInterface[i]);
    // Every colour distinct, and none but entry 0 black: a pixel's colour
    // then names its index at every depth.
    for (std::size_t i = 1; i < colours.size(); ++i) {
        const auto taken = [&](std::uint32_t c) {
            return std::find(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(i), c) !=
                   colours.begin() + static_cast<std::ptrdiff_t>(i);
        };
        while (taken(colours[i])) colours[i] = (colours[i] & 0xFFFF00) | ((colours[i] + 1) & 0xFF);
    }
    return colours;
}

int Red(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int Green(std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

bool IsCycled(int index) { return index >= 208 && index < 240; }

}  // namespace

const std::vector<std::uint32_t>& GamePalette() {
    static const std::vector<std::uint32_t> colours = BuildPalette();
    return colours;
}

std::vector<std::uint32_t> SchemePalette(int scheme) {
    const std::vector<std::uint32_t>& plain = GamePalette();
    std::vector<std::uint32_t> colours = plain;
    for (int i = 16; i < 208; ++i) {
        const int from = scheme < 12 ? 16 + (i - 16 + 16 * scheme) % 192 : 16 * (scheme - 11) + (i & 15);
        colours[static_cast<std::size_t>(i)] = plain[static_cast<std::size_t>(from)];
    }
    return colours;
}

std::vector<std::uint8_t> BlendTable(const std::vector<std::uint32_t>& colours) {
    // Candidates: every entry but the transparent one and the animated groups,
    // whose colours change under the picture every few frames.
    std::vector<int> candidates;
    for (int i = 1; i < 256; ++i)
        if (!IsCycled(i)) candidates.push_back(i);
    std::unordered_map<std::uint32_t, std::uint8_t> nearest;
    const auto find = [&](int r, int g, int b) {
        const std::uint32_t key = static_cast<std::uint32_t>(r << 16 | g << 8 | b);
        const auto known = nearest.find(key);
        if (known != nearest.end()) return known->second;
        int best = candidates.front();
        long bestDistance = -1;
        for (const int i : candidates) {
            const std::uint32_t c = colours[static_cast<std::size_t>(i)];
            // Weighted for the eye: green counts most, blue least.
            const long dr = Red(c) - r, dg = Green(c) - g, db = Blue(c) - b;
            const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return nearest[key] = static_cast<std::uint8_t>(best);
    };
    std::vector<std::uint8_t> table(65536);
    for (int b = 0; b < 256; ++b)
        for (int a = 0; a < 256; ++a) {
            std::uint8_t& entry = table[static_cast<std::size_t>(a + 256 * b)];
            if (a == b) {
                // A colour over itself stays itself, animated or not.
                entry = static_cast<std::uint8_t>(a);
                continue;
            }
            const std::uint32_t ca = colours[static_cast<std::size_t>(a)], cb = colours[static_cast<std::size_t>(b)];
            entry = find((Red(ca) + Red(cb) + 1) / 2, (Green(ca) + Green(cb) + 1) / 2, (Blue(ca) + Blue(cb) + 1) / 2);
        }
    return table;
}

bool WritePaletteFiles() {
    // The key pixel at (0, 0); colour i at (i mod 16, 8 + i / 16), the block
    // from which the game reads its colours as the screen shows them.
    Canvas palette(16, 24);
    for (int i = 0; i < 256; ++i) palette.Set(i % 16, 8 + i / 16, static_cast<std::uint8_t>(i));
    // The top rows show the ramps' middle shades, for a person looking at it.
    for (int x = 1; x < 16; ++x)
        for (int y = 0; y < 8; ++y) palette.Set(x, y, Shade(static_cast<Ramp>(1 + (x - 1) % 12), 2 * y + 1));
    bool ok = WriteBmp("bmp\\plt\\Palette.bmp", palette);
    for (int scheme = 0; scheme < 24; ++scheme) {
        const std::vector<std::uint8_t> table = BlendTable(SchemePalette(scheme));
        ok = WriteGameFile(StrFormatText("bmp\\hbt\\hbt%02d.dat", scheme), table) && ok;
    }
    return ok;
}

}  // namespace sample

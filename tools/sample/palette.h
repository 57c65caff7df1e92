// The game's 256 colours, shared by every bitmap (at 8 bits the pixels are
// used as indices, so all bitmaps carry the same colour table), and the files
// made from them: "bmp\plt\Palette.bmp" and the blend tables of the 24
// colour schemes.
//
// Layout of the table:
//   0        the transparent colour, black; no other entry is black, so the
//            colour key stays unique at 32 bits as well
//   1-15     fixed colours that no colour scheme touches (outlines, white, ...)
//   16-207   twelve ramps of 16 shades, dark to light; the colour schemes
//            move whole ramps, so the art is drawn from them
//   208-239  eight groups of four that the palette animation turns every six
//            frames at 8 bits (water, lava, sparkles, ...)
//   240-255  the interface: frame, text colours, windows and gauges
#pragma once

#include <cstdint>
#include <vector>

namespace sample {

// The ramps, by row of the table.
enum class Ramp : int { Night = 1, Sky, Grass, Earth, Red, Orange, Yellow, Purple, Skin, Teal, Stone, Pink };

// Shade 0 (darkest) to 15 (lightest) of a ramp.
constexpr std::uint8_t Shade(Ramp ramp, int shade) {
    return static_cast<std::uint8_t>(16 * static_cast<int>(ramp) + (shade < 0 ? 0 : shade > 15 ? 15 : shade));
}

// Named entries.
inline constexpr std::uint8_t kClear = 0;
inline constexpr std::uint8_t kInk = 1;       // outline
inline constexpr std::uint8_t kWhite = 2;
inline constexpr std::uint8_t kPaper = 3;
inline constexpr std::uint8_t kShadow = 4;
inline constexpr std::uint8_t kGold = 5;
inline constexpr std::uint8_t kAmber = 6;
inline constexpr std::uint8_t kScarlet = 7;
inline constexpr std::uint8_t kLeaf = 8;
inline constexpr std::uint8_t kAzure = 9;
inline constexpr std::uint8_t kCyan = 10;
inline constexpr std::uint8_t kMagenta = 11;
inline constexpr std::uint8_t kWood = 12;
inline constexpr std::uint8_t kGrey = 13;
inline constexpr std::uint8_t kSilver = 14;
inline constexpr std::uint8_t kSlate = 15;
inline constexpr std::uint8_t kBackFill = 16;  // the clear colour of the screen: shade 0 of the night ramp
inline constexpr std::uint8_t kWaterCycle = 208;
inline constexpr std::uint8_t kDeepWaterCycle = 212;
inline constexpr std::uint8_t kLavaCycle = 216;
inline constexpr std::uint8_t kSparkleCycle = 220;
inline constexpr std::uint8_t kRainbowCycle = 224;
inline constexpr std::uint8_t kAlarmCycle = 228;
inline constexpr std::uint8_t kMagicCycle = 232;
inline constexpr std::uint8_t kGlowCycle = 236;
inline constexpr std::uint8_t kFrame = 240;      // window frames and separators
inline constexpr std::uint8_t kText = 241;       // text of fonts 0, 1 and 3
inline constexpr std::uint8_t kTextAlt = 242;    // text of font 2
inline constexpr std::uint8_t kTextShadow = 243;
inline constexpr std::uint8_t kWindowDark = 244;
inline constexpr std::uint8_t kWindowMid = 245;
inline constexpr std::uint8_t kWindowLight = 246;
inline constexpr std::uint8_t kHpBar = 247;
inline constexpr std::uint8_t kHpDark = 248;
inline constexpr std::uint8_t kSpBar = 249;
inline constexpr std::uint8_t kSpDark = 250;
inline constexpr std::uint8_t kGain = 251;
inline constexpr std::uint8_t kLoss = 252;
inline constexpr std::uint8_t kHighlight = 253;
inline constexpr std::uint8_t kRose = 254;
inline constexpr std::uint8_t kBright = 255;

// The 256 colours as 0xRRGGBB.
const std::vector<std::uint32_t>& GamePalette();
// The table as colour scheme n (0-23) makes it: n below 12 turns entries
// 16-207 by 16 n places toward the lower index; from 12 on, ramp n - 11 is
// copied into all twelve rows.
std::vector<std::uint32_t> SchemePalette(int scheme);
// 65,536 entries: entry a + 256 b is the index nearest to colour a laid half
// over colour b.
std::vector<std::uint8_t> BlendTable(const std::vector<std::uint32_t>& colours);

// "bmp\plt\Palette.bmp" and "bmp\hbt\hbt00.dat" to "hbt23.dat".
bool WritePaletteFiles();

}  // namespace sample

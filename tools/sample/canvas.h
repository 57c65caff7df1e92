// An 8-bit picture of palette indices, the form every bitmap of the game
// takes, with the few drawing tools the pixel art needs. Index 0 is the
// transparent colour; drawing outside the picture is clipped.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sample {

class Canvas {
public:
    Canvas(int width, int height, std::uint8_t fill = 0);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // 0 outside the picture.
    std::uint8_t At(int x, int y) const;
    void Set(int x, int y, std::uint8_t index);
    // Rows top first.
    const std::vector<std::uint8_t>& Pixels() const { return m_Pixels; }

    void Fill(int x, int y, int w, int h, std::uint8_t index);
    void Frame(int x, int y, int w, int h, std::uint8_t index);
    void Line(int x0, int y0, int x1, int y1, std::uint8_t index);
    // A filled ellipse inside the box (x, y, w, h).
    void Ellipse(int x, int y, int w, int h, std::uint8_t index);
    void Disc(int cx, int cy, int r, std::uint8_t index) { Ellipse(cx - r, cy - r, 2 * r + 1, 2 * r + 1, index); }
    // Rows from y to y + h - 1 filled from top to bottom with the indices of
    // a ramp, evenly spread.
    void VerticalRamp(int x, int y, int w, int h, const std::vector<std::uint8_t>& ramp);

    // Copies w x h from (sx, sy) of source to (dx, dy), each source pixel
    // made a scale x scale square; transparent source pixels are skipped when
    // keyed.
    void Draw(const Canvas& source, int sx, int sy, int w, int h, int dx, int dy, int scale = 1, bool keyed = true);
    void Draw(const Canvas& source, int dx, int dy, int scale = 1, bool keyed = true) {
        Draw(source, 0, 0, source.Width(), source.Height(), dx, dy, scale, keyed);
    }
    // The picture mirrored left to right.
    Canvas Mirrored() const;
    // Every non-transparent pixel that touches a transparent one (four
    // neighbours) outside the shape becomes index: an outline around it.
    void Outline(std::uint8_t index);
    // Every pixel of colour from becomes to.
    void Replace(std::uint8_t from, std::uint8_t to);

private:
    int m_nWidth;
    int m_nHeight;
    std::vector<std::uint8_t> m_Pixels;
};

// A deterministic pseudo-random value 0..255 for a position and a seed, for
// textures that must be the same on every build.
std::uint32_t Noise(int x, int y, int seed);

// The BMP file of the picture: 8 bits, the 256 colours of the table (0xRRGGBB
// each), rows bottom-up as the format stores them.
std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, const std::vector<std::uint32_t>& colours);
// Encodes with the game's palette and writes the file.
bool WriteBmp(std::string_view path, const Canvas& canvas);

}  // namespace sample

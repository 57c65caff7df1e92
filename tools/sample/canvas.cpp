/*
 * Paints palette indices into a row-major byte array and turns the result into an 8-bit BMP file.
 * The shapes end in Set, which drops what lies outside, so callers may draw over the sides without
 * checks. Index 0 counts as empty: At returns it outside the canvas, Outline fills it and a keyed
 * Draw skips it. Colours come in only at the end, when WriteBmp hands the canvas and the game's
 * palette to EncodeBmp and passes the bytes on to be written.
 */
#include "sample/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "sample/output.h"
#include "sample/palette.h"

namespace sample {

// Both sides must be zero or more, as a negative one would turn into a huge size in the cast.
Canvas::Canvas(int width, int height, std::uint8_t fill)
    : m_nWidth(width), m_nHeight(height),
      m_Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

std::uint8_t Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
    return m_Pixels[static_cast<std::size_t>(y) * m_nWidth + x];
}

void Canvas::Set(int x, int y, std::uint8_t index) {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
    m_Pixels[static_cast<std::size_t>(y) * m_nWidth + x] = index;
}

void Canvas::Fill(int x, int y, int w, int h, std::uint8_t index) {
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) Set(col, row, index);
}

// The border lies inside the rectangle: a width of 24 at x = 4 covers columns 4 to 27. Width and
// height must be at least 1.
void Canvas::Frame(int x, int y, int w, int h, std::uint8_t index) {
    Fill(x, y, w, 1, index);
    Fill(x, y + h - 1, w, 1, index);
    Fill(x, y, 1, h, index);
    Fill(x + w - 1, y, 1, h, index);
}

void Canvas::Line(int x0, int y0, int x1, int y1, std::uint8_t index) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, index);
        if (x0 == x1 && y0 == y1) return;
        // Taken once, so that both tests see the same error and a step can go diagonally. From (6,
        // 20) to (12, 14) err starts at 0 and every step moves x and y together.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::Ellipse(int x, int y, int w, int h, std::uint8_t index) {
    if (w <= 0 || h <= 0) return;
    // Integer test of (2px - w + 1)^2 / w^2 + (2py - h + 1)^2 / h^2 <= 1,
    // with the pixel centres, so small discs stay round and symmetric.
    const long long ww = static_cast<long long>(w) * w, hh = static_cast<long long>(h) * h;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            // Doubled distances from the centre avoid halves: a width of 4 gives -3, -1, 1, 3. A 4
            // x 4 ellipse loses just its corners, where 9 x 16 + 9 x 16 = 288 exceeds 256.
            const long long ex = 2 * px - w + 1, ey = 2 * py - h + 1;
            if (ex * ex * hh + ey * ey * ww <= ww * hh) Set(x + px, y + py, index);
        }
}

void Canvas::VerticalRamp(int x, int y, int w, int h, const std::vector<std::uint8_t>& ramp) {
    if (ramp.empty() || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        // Stays below ramp.size() because row < h. Six shades over 480 rows change every 80 rows.
        const std::size_t k = static_cast<std::size_t>(row) * ramp.size() / static_cast<std::size_t>(h);
        Fill(x, y + row, w, 1, ramp[k]);
    }
}

void Canvas::Draw(const Canvas& source, int sx, int sy, int w, int h, int dx, int dy, int scale, bool keyed) {
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const std::uint8_t index = source.At(sx + col, sy + row);
            if (keyed && index == 0) continue;
            Fill(dx + col * scale, dy + row * scale, scale, scale, index);
        }
}

Canvas Canvas::Mirrored() const {
    Canvas out(m_nWidth, m_nHeight);
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) out.Set(m_nWidth - 1 - x, y, At(x, y));
    return out;
}

void Canvas::Outline(std::uint8_t index) {
    // Neighbours are read from a copy; otherwise ink just set would count as shape and spread
    // across the canvas.
    const Canvas shape = *this;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            if (shape.At(x, y) != 0) continue;
            if (shape.At(x - 1, y) || shape.At(x + 1, y) || shape.At(x, y - 1) || shape.At(x, y + 1)) Set(x, y, index);
        }
}

void Canvas::Replace(std::uint8_t from, std::uint8_t to) { std::replace(m_Pixels.begin(), m_Pixels.end(), from, to); }

// Unsigned arithmetic wraps, so negative coordinates work too. Equal arguments give equal results
// from 0 to 255, which keeps the pictures the same on every run.
std::uint32_t Noise(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFF;
}

std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, const std::vector<std::uint32_t>& colours) {
    const int w = canvas.Width(), h = canvas.Height();
    // BMP rows are padded to a multiple of four bytes: 130 becomes 132, 128 stays.
    const std::uint32_t stride = (static_cast<std::uint32_t>(w) + 3) & ~3u;
    const std::uint32_t offset = 14 + 40 + 256 * 4;
    const std::uint32_t size = offset + stride * static_cast<std::uint32_t>(h);
    std::vector<std::uint8_t> out;
    out.reserve(size);
    PutText(out, "BM");
    PutLe32(out, size);
    PutLe32(out, 0);
    PutLe32(out, offset);
    // BITMAPINFOHEADER: positive height (bottom-up), 1 plane, 8 bits, no
    // compression, 256 colours used.
    PutLe32(out, 40);
    PutLe32(out, static_cast<std::uint32_t>(w));
    PutLe32(out, static_cast<std::uint32_t>(h));
    PutLe16(out, 1);
    PutLe16(out, 8);
    PutLe32(out, 0);
    PutLe32(out, stride * static_cast<std::uint32_t>(h));
    // Pixels per metre, across and down; 2835 is about 72 dots per inch.
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, 256);
    PutLe32(out, 0);
    for (int i = 0; i < 256; ++i) {
        // Missing colours become black, so the table always has the 256 entries that offset counts
        // on.
        const std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[static_cast<std::size_t>(i)] : 0;
        out.push_back(static_cast<std::uint8_t>(c));        // blue
        out.push_back(static_cast<std::uint8_t>(c >> 8));   // green
        out.push_back(static_cast<std::uint8_t>(c >> 16));  // red
        out.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) out.push_back(canvas.At(x, y));
        for (std::uint32_t pad = static_cast<std::uint32_t>(w); pad < stride; ++pad) out.push_back(0);
    }
    return out;
}

bool WriteBmp(std::string_view path, const Canvas& canvas) {
    return WriteGameFile(path, EncodeBmp(canvas, GamePalette()));
}

}  // namespace sample

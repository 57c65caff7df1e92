// Text windows: framed boxes with the window image behind them, and the
// menus of system texts drawn in them.
#include <algorithm>

#include "platform/base/strings.h"
#include "platform/display/font.h"

// Fonts without a window image share one empty entry, which lets callers use the reference without
// a null check. It must not be written to, since a change would show up in each of those fonts.
SurfaceData& cFont::WindowSurface() const {
    static SurfaceData none;
    return m_pWindowSurface ? *m_pWindowSurface : none;
}

// Centred in the size of the window image, which is the screen's.
void cFont::Centre(std::int32_t& x, std::int32_t& y, std::int32_t width, std::int32_t height) const {
    const SurfaceData& window = WindowSurface();
    // Only the marker kCentred is replaced, and other coordinates pass unchanged. An image 640
    // wide and a box of 200 give x = 320 - 100 = 220.
    if (x == kCentred) x = window.nWidth / 2 - width / 2;
    if (y == kCentred) y = window.nHeight / 2 - height / 2;
}

void cFont::DrawWindow(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    Centre(x, y, width, height);
    FxWindowBox(entry, x, y, width, height, WindowSurface(), m_nFrame, m_nFrameColor);
}

// A width or height of 0 means "fit the text". The margin is added once, on the left: text 80 wide
// with a margin of 8 gives a box of 88, with the text starting 8 pixels in.
void cFont::DrawBox(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::string_view text, std::int32_t margin) {
    if (width == 0 || height == 0) {
        const FontExtent extent = MeasureBox(text);
        if (width == 0) width = margin + extent.nWidth;
        if (height == 0) height = extent.nHeight;
    }
    // The size has to be settled before this, as centring depends on it. Box and text then share
    // the resolved position.
    Centre(x, y, width, height);
    FxWindowBox(entry, x, y, width, height, WindowSurface(), m_nFrame, m_nFrameColor);
    Draw(entry, x + margin, y, text);
}

// Formats first and hands over finished text with a margin of 0, so the text starts right at the
// box's edge.
void cFont::DrawBoxF(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = StrFormatV(format, args);
    va_end(args);
    DrawBox(entry, x, y, width, height, text, 0);
}

// Four bars that lie inside the given rectangle and overlap at the corners. With a height of 100
// and a thickness of 2 the bottom bar starts at y + 98.
void FxFrameRect(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::int32_t thickness, std::int32_t colorIndex) {
    DDFillRect(entry, x, y, width, thickness, colorIndex);
    DDFillRect(entry, x, y + height - thickness, width, thickness, colorIndex);
    DDFillRect(entry, x, y, thickness, height, colorIndex);
    DDFillRect(entry, x + width - thickness, y, thickness, height, colorIndex);
}

// The background is cut from the top left of the window image, wherever the box stands. The frame
// goes around the outside: a box of 100 by 50 with a thickness of 2 gets a frame of 104 by 54
// starting 2 pixels up and left, so its inner edge meets the picture.
void FxWindowBox(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const SurfaceData& window, std::int32_t thickness, std::int32_t colorIndex) {
    DDBlt(entry, x, y, width, height, window, 0, 0, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
    FxFrameRect(entry, x - thickness, y - thickness, width + 2 * thickness, height + 2 * thickness, thickness,
                colorIndex);
}

// Gives the left edge that centres DrawMenu's box on x. That box is 16 pixels per cell, so half of
// it is 8 per cell: a widest text of 5 characters plus the cursor cell gives x - 48 for a box of
// 96. The two functions must count cells alike.
std::int32_t GetMenuX(const cVector<std::string>& texts, std::int32_t x, std::int32_t first, std::int32_t count,
                      std::int32_t cursor) {
    std::int32_t widest = 0;
    for (std::int32_t k = 0; k < count; ++k) widest = std::max(widest, StrCountChars(VecAt(texts, first + k)));
    return x - (widest + (cursor ? 1 : 0)) * 8;
}

// Joins the texts into one string, a line each, and draws them in a single box. The cursor
// argument only says whether a blank cell is kept at the left of each line. It does not pick a
// row.
void DrawMenu(const cVector<std::string>& texts, SurfaceData& entry, std::int32_t x, std::int32_t y,
              std::int32_t first, std::int32_t count, std::int32_t cursor) {
    if (count <= 0) return;
    std::string joined;
    std::int32_t widest = 0;
    for (std::int32_t k = 0; k < count; ++k) {
        const std::string& text = VecAt(texts, first + k);
        widest = std::max(widest, StrCountChars(text));
        if (cursor) joined += ' ';
        joined += text;
        joined += '\n';
    }
    // Drawn as it stands: a per-cent sign in a text is a character like any other.
    const std::int32_t cursorCell = cursor ? 1 : 0;
    // Three texts, the longest of 5 characters, with a cursor cell make a box of 6 * 16 = 96 by 3
    // * 16 = 48.
    g_FontTable[1].DrawTextBox(entry, x, y, (widest + cursorCell) * 16, count * 16, joined, 0);
}

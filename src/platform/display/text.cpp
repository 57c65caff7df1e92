// Drawing and measuring text with a font.
#include <algorithm>

#include "host/cp932.h"
#include "platform/base/strings.h"
#include "platform/display/font.h"

namespace {

// Texts end at their first zero byte, as the game's strings always did.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The cell walk's character at text[i]: a lead byte with a valid trail byte
// after it is one character, any other byte one of its own. A lead byte at
// the very end is never read past.
std::size_t CellCharLength(std::string_view text, std::size_t i) {
    // Pairs must be stepped over whole because a CP932 trail byte can equal an ASCII letter. In
    // 0x83 0x61 the second byte is the code of 'a', and a walk byte by byte would take it for a
    // letter of its own.
    return host::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                   host::IsTrailByte(static_cast<unsigned char>(text[i + 1]))
               ? 2
               : 1;
}

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// Calls fn for each line: up to a line feed or the end. An empty text has no
// line, and a final line feed starts none.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Searching bytes for the line feed is enough, as 0x0A is never a trail byte in CP932. For
        // "ab\ncd\n" the lines are bytes 0-1 and 3-4, then pos is 6, the size, and the loop ends.
        // Without a line feed, min turns npos into the text's size.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        fn(text.substr(pos, end - pos));
        pos = end + 1;
    }
}

}  // namespace

// Tells whether the letters a to z come from the glyph image instead of the font. DrawLines and
// DrawGlyphs must agree on this, or a letter would be drawn twice or not at all. A zero advance
// rules it out because glyphs are placed and cut by that width.
bool cFont::SkipsLetters() const {
    return m_bGlyphs && m_pGlyphSurface && m_pGlyphSurface->lpSurface && m_nAdvance != 0;
}

// Draws in two passes over the same cut text: the font's characters first, then the letters from
// the glyph image. The result comes from the second pass alone.
HRESULT cFont::Draw(SurfaceData& entry, std::int32_t x, std::int32_t y, std::string_view text) {
    text = UpToNul(text);
    DrawLines(entry, x, y, text, SkipsLetters());
    return DrawGlyphs(entry, x, y, text);
}

HRESULT cFont::DrawF(SurfaceData& entry, std::int32_t x, std::int32_t y, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = StrFormatV(format, args);
    va_end(args);
    return Draw(entry, x, y, text);
}

void cFont::DrawLines(SurfaceData& entry, std::int32_t x, std::int32_t y, std::string_view text, bool skipLetters) {
    if (!m_hFont || !entry.lpSurface) return;
    host::Surface& surface = *entry.lpSurface;
    const DWORD pixel = TextPixel();
    // Without a fixed advance each line goes to the font in one piece, with the font's own
    // spacing. No letters are left out here, because SkipsLetters is false when the advance is 0.
    if (m_nAdvance == 0) {
        std::int32_t row = 0;
        std::size_t pos = 0;
        for (;;) {
            const std::size_t end = text.find('\n', pos);
            m_hFont->Draw(surface, x, y + row, text.substr(pos, end == std::string_view::npos ? end : end - pos),
                          pixel);
            if (end == std::string_view::npos) break;
            pos = end + 1;
            row += m_nLineHeight;
        }
        return;
    }
    std::int32_t column = 0, row = 0;
    // From here each character takes one cell of m_nAdvance, whether it is one byte or two.
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CellCharLength(text, i);
        const std::string_view character = text.substr(i, length);
        const char c = text[i];
        i += length;
        // The cell is left blank but still counted, so that DrawGlyphs finds it at the same
        // column.
        if (length == 1 && skipLetters && IsLetter(c)) {
            column += m_nAdvance;
            continue;
        }
        if (length == 1 && c == '\n') {
            row += m_nLineHeight;
            column = 0;
            continue;
        }
        std::int32_t px = x + column, py = y + row;
        if (m_bCentre) {
            // The character is centred in its cell: with an advance of 16 and a width of 10 it
            // moves right by 8 - 5 = 3 pixels.
            const host::TextExtent extent = m_hFont->Measure(character);
            px += m_nAdvance / 2 - extent.width / 2;
            py += m_nLineHeight / 2 - extent.height / 2;
        } else if (length == 1) {
            // Single-byte characters are nudged inside the cell, while two-byte ones start at its
            // corner. An advance of 16 gives 2 pixels to the right, and a line height of 32 gives
            // 1 pixel down.
            px += m_nAdvance / 8;
            py += m_nLineHeight / 16 - 1;
        }
        m_hFont->Draw(surface, px, py, character, pixel);
        column += m_nAdvance;
    }
}

// Repeats the column and row steps of DrawLines exactly. A change to the cell walk in one has to
// be made in the other, or the letters drift away from the rest of the text.
HRESULT cFont::DrawGlyphs(SurfaceData& entry, std::int32_t x, std::int32_t y, std::string_view text) {
    if (!SkipsLetters()) return DD_OK;
    HRESULT result = DD_OK;
    std::int32_t column = 0, row = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CellCharLength(text, i);
        const char c = text[i];
        i += length;
        if (length == 1 && IsLetter(c)) {
            // The glyphs stand side by side from 'a', each one advance wide: with an advance of
            // 16, 'c' is cut from x = 32.
            result = DDBlt(entry, x + column, y + row, m_nAdvance, m_nLineHeight, *m_pGlyphSurface,
                           m_nAdvance * (c - 'a'), 0, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        } else if (length == 1 && c == '\n') {
            row += m_nLineHeight;
            column = 0;
            continue;
        }
        column += m_nAdvance;
    }
    return result;
}

// With a fixed advance the width is the longest line in characters times the advance. "ab\nabc"
// with an advance of 16 and a line height of 20 measures 48 by 40.
FontExtent cFont::MeasureBox(std::string_view text) {
    text = UpToNul(text);
    if (m_nAdvance == 0) return MeasureText(*this, text);
    FontExtent extent;
    ForEachLine(text, [&](std::string_view line) {
        extent.nWidth = std::max(extent.nWidth, StrCountChars(line) * m_nAdvance);
        extent.nHeight += m_nLineHeight;
    });
    return extent;
}

// A line with no width counts 20 pixels high instead of the font's line height. That covers blank
// lines, and every line when there is no font. With a line height of 16, "a\n\nb" comes to 16 + 20
// + 16 = 52.
FontExtent MeasureText(cFont& font, std::string_view text) {
    FontExtent extent;
    ForEachLine(UpToNul(text), [&](std::string_view line) {
        const std::int32_t width = font.m_hFont ? font.m_hFont->Measure(line).width : 0;
        extent.nWidth = std::max(extent.nWidth, width);
        extent.nHeight += width == 0 ? 20 : font.m_nLineHeight;
    });
    return extent;
}

// Counts bytes, not characters, up to the first line feed, or the whole text if there is none.
std::int32_t StrLineLen(std::string_view text) {
    text = UpToNul(text);
    return static_cast<std::int32_t>(std::min(text.find('\n'), text.size()));
}

// A two-byte character counts once and line feeds are left out, so "a\nb" gives 2. The count runs
// over all lines together, and callers who want one line's width pass a single line.
std::int32_t StrCountChars(std::string_view text) {
    text = UpToNul(text);
    std::int32_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CellCharLength(text, i);
        if (!(length == 1 && text[i] == '\n')) ++count;
        i += length;
    }
    return count;
}

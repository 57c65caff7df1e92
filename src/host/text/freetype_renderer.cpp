/*
 * Turns code page 932 text into solid pixels on a surface through FreeType. Open maps the
 * requested name to an IPA face and gives each font an FT_Face of its own; the font then fixes its
 * pixel size and blank widths. Draw and Measure walk the bytes through GlyphOf, which rasterises a
 * character on first use into horizontal runs the font keeps. The fonts share one Library, whose
 * mutex covers the file table and the making and releasing of faces. A font's own cache has no
 * lock, so calls on one font must not overlap.
 */
#include "host/text/freetype_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/cp932.h"
#include "host/log_sink.h"
#include "host/text/face_match.h"

namespace host {

// Held by the renderer and each of its fonts, so FreeType is shut down only after the last of them
// is gone. A null library marks a failed start; Open then makes fonts without a face.
struct FreeTypeRenderer::Library {
    FT_Library library = nullptr;
    std::mutex mutex;  // faces are made and released under it
    // A search that found nothing stays here as an empty optional, so it is not repeated for that
    // face.
    std::map<IpaFace, std::optional<FaceFile>> files;
    // Atomic because fonts count into it without taking the mutex.
    std::atomic<std::size_t> rasterised{0};

    Library() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            LogLine("Text: FreeType cannot be initialised; text is not drawn");
        }
    }
    ~Library() {
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

using Library = FreeTypeRenderer::Library;

// Sizes from data are kept within what a face can be scaled to.
constexpr int kMaxPixels = 2048;

// One horizontal stretch of set pixels, relative to the top-left of the
// character's cell.
struct Run {
    std::int16_t y, left, right;  // right exclusive
};

// A slice of the font's m_runs, held by index because the vector may move its elements as it
// grows. With a runCount of 0 the character only advances the pen.
struct Glyph {
    int advance = 0;
    std::uint32_t firstRun = 0, runCount = 0;
};

// The character at text[i] as a key: a lead byte with its trail byte, or one byte.
std::uint16_t NextChar(std::string_view text, std::size_t& i) {
    const auto c = static_cast<unsigned char>(text[i++]);
    // A lead byte that ends the text becomes a character of its own instead of reading past the
    // end. 0x82 0xA0 gives 0x82A0; Rasterise takes keys above 0xFF for double-byte characters.
    if (IsLeadByte(c) && i < text.size() && IsTrailByte(static_cast<unsigned char>(text[i])))
        return static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(text[i++]));
    return c;
}

// Gives 0 for a code that does not decode to exactly one code point; Rasterise then leaves the
// character blank.
char32_t CodePointOf(std::uint16_t code) {
    // Japanese system faces show the code page's 0x5C as the yen sign, and
    // the texts were written for them.
    if (code == 0x5C) return U'\u00A5';
    if (code < 0x80) return code;
    char bytes[2];
    std::size_t n = 0;
    if (code > 0xFF) bytes[n++] = static_cast<char>(code >> 8);
    bytes[n++] = static_cast<char>(code & 0xFF);
    const std::u32string decoded = Cp932ToUtf32(std::string_view(bytes, n));
    return decoded.size() == 1 ? decoded[0] : 0;
}

// Rounds to the nearest, halves up, for a non-negative a and a positive b: 7 / 2 gives (14 + 2) /
// 4 = 4.
int RoundDiv(std::int64_t a, std::int64_t b) { return b == 0 ? 0 : static_cast<int>((2 * a + b) / (2 * b)); }

class FreeTypeFont final : public TextFont {
public:
    FreeTypeFont(std::shared_ptr<Library> library, FT_Face face, const FontRequest& request)
        : m_library(std::move(library)), m_face(face) {
        // The size comes before the blank widths, since AdvanceOf reads the scaled face and
        // m_cellHeight.
        SetSize(std::clamp(request.height, -kMaxPixels, kMaxPixels), std::clamp(request.width, 0, kMaxPixels));
        m_blankSingle = m_face ? AdvanceOf(U' ') : (m_cellHeight + 1) / 2;
        m_blankDouble = m_face ? AdvanceOf(U'\u3000') : m_cellHeight;
    }
    ~FreeTypeFont() override {
        if (!m_face) return;
        // The m_library member is destroyed after this body, so the FT_Library and the mutex still
        // exist while the face is released.
        const std::lock_guard lock(m_library->mutex);
        FT_Done_Face(m_face);
    }

    void Draw(Surface& surface, int x, int y, std::string_view text, std::uint32_t pixel) override {
        if (text.empty()) return;
        const SurfaceLock lock(&surface);
        if (!lock.IsLocked()) return;
        const int width = surface.Width(), height = surface.Height(), bytes = surface.BytesPerPixel();
        // 64 bits wide, so a large x plus a long text does not overflow before clipping.
        std::int64_t pen = x;
        for (std::size_t i = 0; i < text.size();) {
            const Glyph& glyph = GlyphOf(NextChar(text, i));
            for (std::uint32_t r = 0; r < glyph.runCount; ++r) {
                const Run& run = m_runs[glyph.firstRun + r];
                const std::int64_t row = std::int64_t{y} + run.y;
                if (row < 0 || row >= height) continue;
                // With the pen at -3, a run from 1 to 6 covers columns -2 to 3 and is cut to 0 to
                // 3, three pixels.
                const std::int64_t left = std::max<std::int64_t>(pen + run.left, 0);
                const std::int64_t right = std::min<std::int64_t>(pen + run.right, width);
                if (left >= right) continue;
                std::uint8_t* line = lock.Bits() + row * lock.Pitch();
                const auto count = static_cast<std::size_t>(right - left);
                switch (bytes) {
                    case 1: std::memset(line + left, static_cast<int>(pixel & 0xFF), count); break;
                    case 2:
                        std::fill_n(reinterpret_cast<std::uint16_t*>(line) + left, count,
                                    static_cast<std::uint16_t>(pixel));
                        break;
                    default: std::fill_n(reinterpret_cast<std::uint32_t*>(line) + left, count, pixel); break;
                }
            }
            pen += glyph.advance;
        }
    }

    TextExtent Measure(std::string_view text) override {
        std::int64_t width = 0;
        // Measuring fills the same cache as drawing, so the width is the sum of the very advances
        // Draw steps by.
        for (std::size_t i = 0; i < text.size();) width += GlyphOf(NextChar(text, i)).advance;
        return {static_cast<int>(std::min<std::int64_t>(width, INT32_MAX)), m_cellHeight};
    }

private:
    // Derives the cell height, the baseline and the pixels per em from the face's design units.
    // With em 1000, ascent 900 and descent 300, a height of 24 gives 24 * 1000 / 1200 = 20 pixels
    // per em and a baseline 18 below the cell top; a height of -20 gives the same 20 and a cell of
    // 24.
    void SetSize(int height, int width) {
        const TT_OS2* os2 = m_face ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2)) : nullptr;
        std::int64_t ascent = 0, descent = 0, average = 0, em = 0;
        if (m_face) {
            em = m_face->units_per_EM;
            // FreeType marks a missing OS/2 table with version 0xFFFF. The fallback leaves average
            // at 0, so a requested width is then ignored.
            if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
                ascent = os2->usWinAscent;
                descent = os2->usWinDescent;
                average = os2->xAvgCharWidth;
            } else {
                ascent = m_face->ascender;
                descent = -m_face->descender;
            }
        }
        if (em <= 0 || ascent + descent <= 0) {  // no face, or one without scalable metrics
            em = ascent = 8;
            descent = 2;
        }
        const std::int64_t total = ascent + descent;
        int ppem = 0;
        if (height > 0) {
            m_cellHeight = height;
            ppem = RoundDiv(height * em, total);
        } else if (height < 0) {
            ppem = -height;
            m_cellHeight = RoundDiv(total * ppem, em);
        } else {
            m_cellHeight = 16;
            ppem = RoundDiv(16 * em, total);
        }
        m_ascent = RoundDiv(ascent * m_cellHeight, total);
        ppem = std::clamp(ppem, 1, kMaxPixels);
        int xppem = ppem;
        // Only the horizontal scale changes: with em 1000 and an average of 500, a width of 12
        // gives 24 pixels per em across.
        if (width > 0 && average > 0) xppem = std::clamp(RoundDiv(width * em, average), 1, kMaxPixels);
        if (m_face && FT_Set_Pixel_Sizes(m_face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(ppem)) != 0)
            LogLineF("Text: the face cannot be scaled to %d pixels", ppem);
    }

    // Needs a face. It loads with the same mono hinting target as Rasterise, so blanks are spaced
    // like drawn glyphs.
    int AdvanceOf(char32_t cp) {
        const FT_UInt index = FT_Get_Char_Index(m_face, cp);
        if (index == 0 || FT_Load_Glyph(m_face, index, FT_LOAD_TARGET_MONO) != 0) return (m_cellHeight + 1) / 2;
        // Advances are in 1/64 pixel; adding 32 rounds to the nearest: 544 (8.5 pixels) gives 9.
        return static_cast<int>((m_face->glyph->advance.x + 32) >> 6);
    }

    // The reference stays valid while later characters are added, as an unordered_map does not
    // move its elements. Blank results are cached too.
    const Glyph& GlyphOf(std::uint16_t code) {
        const auto found = m_glyphs.find(code);
        if (found != m_glyphs.end()) return found->second;
        return m_glyphs.emplace(code, Rasterise(code)).first->second;
    }

    Glyph Rasterise(std::uint16_t code) {
        Glyph glyph;
        // Set first, so that each early return below still yields a character with a width.
        glyph.advance = code > 0xFF ? m_blankDouble : m_blankSingle;
        glyph.firstRun = static_cast<std::uint32_t>(m_runs.size());
        const char32_t cp = CodePointOf(code);
        if (!m_face || cp < 0x20 || cp == 0x7F) return glyph;
        const FT_UInt index = FT_Get_Char_Index(m_face, cp);
        if (index == 0) return glyph;
        if (FT_Load_Glyph(m_face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            return glyph;
        ++m_library->rasterised;
        const FT_GlyphSlot slot = m_face->glyph;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        const FT_Bitmap& bitmap = slot->bitmap;
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
        const int pitch = std::abs(bitmap.pitch);
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            // A negative pitch means the rows are stored bottom first: of three rows, r = 0 then
            // reads stored row 2.
            const unsigned char* row =
                bitmap.buffer + static_cast<std::size_t>(bitmap.pitch >= 0 ? r : bitmap.rows - 1 - r) * pitch;
            // Mono rows hold eight pixels a byte, leftmost in the high bit: column 10 is bit 0x20
            // of byte 1. Grey pixels count as set from half coverage, since no grey may reach the
            // surface.
            const auto set = [&](unsigned c) { return mono ? (row[c >> 3] & (0x80 >> (c & 7))) != 0 : row[c] >= 128; };
            // bitmap_top counts upwards from the baseline, runs count downwards from the cell top:
            // with m_ascent 18 and bitmap_top 16 the first row is 2.
            const int y = m_ascent - slot->bitmap_top + static_cast<int>(r);
            for (unsigned c = 0; c < bitmap.width;) {
                if (!set(c)) {
                    ++c;
                    continue;
                }
                const unsigned start = c;
                while (c < bitmap.width && set(c)) ++c;
                // bitmap_left may be negative; the unsigned sum then wraps, and the narrowing to
                // 16 bits brings back the negative column.
                m_runs.push_back({static_cast<std::int16_t>(y), static_cast<std::int16_t>(slot->bitmap_left + start),
                                  static_cast<std::int16_t>(slot->bitmap_left + c)});
            }
        }
        glyph.runCount = static_cast<std::uint32_t>(m_runs.size()) - glyph.firstRun;
        return glyph;
    }

    std::shared_ptr<Library> m_library;
    FT_Face m_face;
    int m_cellHeight = 16, m_ascent = 13;
    int m_blankSingle = 8, m_blankDouble = 16;
    std::unordered_map<std::uint16_t, Glyph> m_glyphs;
    std::vector<Run> m_runs;
};

}  // namespace

FreeTypeRenderer::FreeTypeRenderer() : m_library(std::make_shared<Library>()) {}
FreeTypeRenderer::~FreeTypeRenderer() = default;

std::unique_ptr<TextFont> FreeTypeRenderer::Open(const FontRequest& request) {
    const IpaFace ipa = IpaFaceForName(Cp932ToUtf32(request.face));
    FT_Face face = nullptr;
    {
        const std::lock_guard lock(m_library->mutex);
        // The search runs under the lock, so another thread opening the same face does not meet an
        // entry still waiting for its file.
        auto [file, added] = m_library->files.try_emplace(ipa);
        if (added) file->second = FindFaceFile(ipa);
        if (m_library->library && file->second &&
            FT_New_Face(m_library->library, file->second->path.c_str(), file->second->index, &face) != 0) {
            LogLineF("Text: %s cannot be read", file->second->path.c_str());
            face = nullptr;
        }
        // FT_Get_Char_Index is later given Unicode code points, so the Unicode character map has
        // to be the selected one.
        if (face) FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    }
    return std::make_unique<FreeTypeFont>(m_library, face, request);
}

std::size_t FreeTypeRenderer::RasterisedGlyphs() const { return m_library->rasterised.load(); }

TextRenderer& SystemTextRenderer() {
    // Made on the first call; the language keeps concurrent first calls from making two.
    static FreeTypeRenderer renderer;
    return renderer;
}

}  // namespace host

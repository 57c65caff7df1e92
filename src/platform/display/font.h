// The game's four fonts, the text windows they are shown in, and the digit
// strips and numbers drawn from them.
//
// A font draws either proportionally, line by line, or in fixed cells: one
// cell per character, a double-byte character taking one cell, placed at the
// cell's left with a small offset or centred in it. The letters a to z may
// come from a glyph image instead (image k at x = k x advance, one cell in
// size, drawn with its colour key). A coordinate of 10000 handed to the box
// drawers means "centred in the window image".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/text/text_renderer.h"
#include "platform/base/checked.h"
#include "platform/base/log.h"
#include "platform/display/display.h"

inline constexpr std::int32_t kCentred = 10000;

struct FontDef {
    std::string szFaceName;  // code page 932
    std::int32_t nWidth = 0;  // 0: the face's own
    std::int32_t nHeight = 0;
    std::int32_t nAdvance = 0;  // cell width; 0: proportional text
    std::int32_t nLineHeight = 0;
    std::int32_t nColorIndex = 0;
    std::int32_t nWindowSurface = 0;  // surface-table entries
    std::int32_t nFrame = 0;
    std::int32_t nFrameColor = 0;
    std::int32_t nGlyphSurface = 0;
};

struct FontExtent {
    std::int32_t nWidth = 0, nHeight = 0;
    friend bool operator==(const FontExtent&, const FontExtent&) = default;
};

class cFont {
public:
    bool Create(std::string_view face, std::int32_t width, std::int32_t height, std::int32_t advance,
                std::int32_t lineHeight, std::int32_t colorIndex, SurfaceData* windowSurface, std::int32_t frame,
                std::int32_t frameColor, SurfaceData* glyphSurface);
    // Lets the face go; the font draws nothing until it is made again.
    void Release() { m_hFont.reset(); }

    // Text from (x, y), the top-left of its first cell; "\n" starts a line.
    HRESULT Draw(SurfaceData& entry, std::int32_t x, std::int32_t y, std::string_view text);
    HRESULT DrawF(SurfaceData& entry, std::int32_t x, std::int32_t y, const char* format, ...) QV_PRINTF(5, 6);
    // The text through the face; with skipLetters the letters a to z keep
    // their cells empty for DrawGlyphs.
    void DrawLines(SurfaceData& entry, std::int32_t x, std::int32_t y, std::string_view text, bool skipLetters);
    // The letters a to z from the glyph image (cell mode only).
    HRESULT DrawGlyphs(SurfaceData& entry, std::int32_t x, std::int32_t y, std::string_view text);

    // The window image's top-left part, framed outside.
    void DrawWindow(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // A window holding the text: a width of 0 becomes margin + the widest
    // line, a height of 0 the text's height. The text starts margin in from
    // the left edge, at the top.
    void DrawBox(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::string_view text, std::int32_t margin);
    void DrawTextBox(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     std::string_view text, std::int32_t margin) {
        DrawBox(entry, x, y, width, height, text, margin);
    }
    // DrawBox of a formatted text without margin.
    void DrawBoxF(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  const char* format, ...) QV_PRINTF(7, 8);

    // The widest line and the total height as the boxes measure them.
    FontExtent MeasureBox(std::string_view text);
    // The pixel of the text colour at the screen depth.
    DWORD TextPixel() const;

    std::unique_ptr<host::TextFont> m_hFont;
    std::int32_t m_nWidth = 0, m_nHeight = 0;
    std::int32_t m_nAdvance = 0;
    std::int32_t m_nLineHeight = 0;
    std::int32_t m_nColorIndex = 0;
    DWORD m_crTextColor = 0;  // red | green << 8 | blue << 16
    std::int32_t m_bCentre = 0;
    SurfaceData* m_pWindowSurface = nullptr;
    std::int32_t m_nFrame = 0, m_nFrameColor = 0;
    SurfaceData* m_pGlyphSurface = nullptr;
    std::int32_t m_bGlyphs = 0;

private:
    // Letters come from the glyph image only where there is one to take
    // them from: scenes that do not load it still show their letters.
    bool SkipsLetters() const;
    SurfaceData& WindowSurface() const;
    void Centre(std::int32_t& x, std::int32_t& y, std::int32_t width, std::int32_t height) const;
};

inline constexpr std::int32_t kFontCount = 4;
extern std::array<FontDef, kFontCount> g_FontDefTable;
extern std::array<cFont, kFontCount> g_FontTable;
// One strip of "0123456789" per font, made by CreateDigitSurfaces.
extern std::array<SurfaceData, kFontCount> g_DigitSurfaces;
extern std::array<SurfaceDef, kFontCount> g_DigitSurfaceDefs;

// The renderer fonts are made with: the system's unless one is set (tests
// set a recording one; null goes back to the system's).
host::TextRenderer& FontRenderer();
void SetFontRenderer(host::TextRenderer* renderer);

// The window and glyph images come from g_SurfaceTable by index.
bool CreateFonts(cFont* fonts, const FontDef* defs, std::int32_t count);
bool CreateDigitSurfaces(SurfaceData* entries, const SurfaceDef* digitDefs, std::int32_t count, cFont* fonts,
                         const FontDef* fontDefs);
void DrawDigitStrip(SurfaceData& entry, cFont& font);

// Bytes up to the first line feed.
std::int32_t StrLineLen(std::string_view text);
// Characters, a double-byte character counting once and a line feed not at all.
std::int32_t StrCountChars(std::string_view text);
// The proportional measure: the widest line's extent, and each line's
// height, an empty line counting 20 pixels.
FontExtent MeasureText(cFont& font, std::string_view text);

void FxFrameRect(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 std::int32_t thickness, std::int32_t colorIndex);
void FxWindowBox(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                 const SurfaceData& window, std::int32_t thickness, std::int32_t colorIndex);
// The decimal digits of value (a negative value shows as 0), digit d from
// (stripX + digitWidth x d, stripY); moved right when shorter than the field.
HRESULT DDDrawNumber(SurfaceData& entry, std::int32_t x, std::int32_t y, std::int32_t digitWidth,
                     std::int32_t digitHeight, const SurfaceData& digits, std::int32_t stripX, std::int32_t stripY,
                     DWORD flags, std::int32_t value, std::int32_t fieldDigits, std::int32_t centre);

// The menus of consecutive system texts: the left edge that centres count
// texts from first on x, and the menu drawn in font 1, each line after a
// blank cell for the cursor when cursor is set.
std::int32_t GetMenuX(const cVector<std::string>& texts, std::int32_t x, std::int32_t first, std::int32_t count,
                      std::int32_t cursor);
void DrawMenu(const cVector<std::string>& texts, SurfaceData& entry, std::int32_t x, std::int32_t y,
              std::int32_t first, std::int32_t count, std::int32_t cursor);

// Making the fonts.
#include "platform/display/font.h"

#include <algorithm>

#include "host/video/pixel_format.h"
#include "platform/display/color_table.h"
#include "platform/display/surface_table.h"

namespace {

FontDef DefaultFont(std::int32_t height, std::int32_t advance, std::int32_t colorIndex) {
    FontDef def;
    def.szFaceName = "ＭＳ ゴシック";
    def.nHeight = height;
    def.nAdvance = advance;
    def.nLineHeight = advance;
    def.nColorIndex = colorIndex;
    def.nWindowSurface = 45;
    def.nFrame = 1;
    def.nFrameColor = 240;
    def.nGlyphSurface = 50;
    return def;
}

SurfaceDef DigitDef() {
    SurfaceDef def;
    def.bColorKey = 1;
    def.nMemoryKind = DD_MEMORY_DRIVER;
    return def;
}

host::TextRenderer* g_pFontRenderer = nullptr;

}  // namespace

std::array<FontDef, kFontCount> g_FontDefTable{DefaultFont(9, 10, 241), DefaultFont(15, 16, 241),
                                               DefaultFont(15, 16, 242), DefaultFont(30, 32, 241)};
std::array<cFont, kFontCount> g_FontTable;
std::array<SurfaceData, kFontCount> g_DigitSurfaces;
std::array<SurfaceDef, kFontCount> g_DigitSurfaceDefs{DigitDef(), DigitDef(), DigitDef(), DigitDef()};

host::TextRenderer& FontRenderer() { return g_pFontRenderer ? *g_pFontRenderer : host::SystemTextRenderer(); }
void SetFontRenderer(host::TextRenderer* renderer) { g_pFontRenderer = renderer; }

bool cFont::Create(std::string_view face, std::int32_t width, std::int32_t height, std::int32_t advance,
                   std::int32_t lineHeight, std::int32_t colorIndex, SurfaceData* windowSurface, std::int32_t frame,
                   std::int32_t frameColor, SurfaceData* glyphSurface) {
    m_nWidth = width;
    m_nHeight = height;
    m_nAdvance = advance;
    m_nLineHeight = lineHeight;
    m_nColorIndex = colorIndex;
    m_pWindowSurface = windowSurface;
    m_nFrame = frame;
    m_nFrameColor = frameColor;
    m_pGlyphSurface = glyphSurface;
    if (glyphSurface) m_bGlyphs = 1;

    // The colour as the system's text colour: 8-bit components, red lowest.
    const host::PaletteEntry& e = ColorEntryAt(g_ColorTable, colorIndex);
    std::uint32_t red = e.red, green = e.green, blue = e.blue;
    if (g_nBitCount == 16) {
        const auto widen = [](std::uint32_t c, std::int32_t max) {
            return max > 0 ? std::min<std::uint32_t>(c * 255 / static_cast<std::uint32_t>(max), 255) : 0;
        };
        red = widen(e.red, PixelFormat.nRedMax);
        green = widen(e.green, PixelFormat.nGreenMax);
        blue = widen(e.blue, PixelFormat.nBlueMax);
    } else if (g_nBitCount == 32) {
        // The table holds the pixel's bytes, blue first.
        red = e.blue;
        blue = e.red;
    }
    m_crTextColor = red | green << 8 | blue << 16;

    // Never fails: a face the machine lacks is replaced by one it has.
    m_hFont = FontRenderer().Open({face, height, width});
    return true;
}

DWORD cFont::TextPixel() const {
    // The index itself at 8 bits (the nearest palette colour to the index's
    // own colour is that index, save for duplicated colours); above 8 bits
    // the colour in the screen's format, 16 bits dropping the low bits as a
    // text colour is dropped there.
    if (g_nBitCount == 8) return m_nColorIndex >= 0 && m_nColorIndex < 256 ? static_cast<DWORD>(m_nColorIndex) : 0;
    const std::uint32_t rgb = (m_crTextColor & 0xFF) << 16 | (m_crTextColor & 0xFF00) | (m_crTextColor >> 16 & 0xFF);
    return host::PixelFromRgb(g_nBitCount, rgb);
}

bool CreateFonts(cFont* fonts, const FontDef* defs, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        const FontDef& def = defs[i];
        fonts[i].Create(def.szFaceName, def.nWidth, def.nHeight, def.nAdvance, def.nLineHeight, def.nColorIndex,
                        &VecAt(g_SurfaceTable, def.nWindowSurface), def.nFrame, def.nFrameColor,
                        &VecAt(g_SurfaceTable, def.nGlyphSurface));
    }
    return true;
}

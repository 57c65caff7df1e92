// Text drawing onto software surfaces: the service that stands in for the
// system's fonts.
//
// A font is opened from a face name and a size as the game asks for them and
// never fails: a name the machine lacks is matched to an installed Japanese
// face, and without any face at all the font still measures, drawing nothing.
// Texts are code page 932 bytes. A double-byte character is a lead byte
// followed by a trail byte; any other byte is a character of its own. A
// character the code page does not map, or the face does not hold, draws
// nothing but keeps its width.
//
// Glyphs are drawn as solid pixels of one colour, without grey edges (colour
// keys must see either text or background), clipped to the surface.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "host/video/surface.h"

namespace host {

struct TextExtent {
    int width = 0;   // sum of the characters' advances
    int height = 0;  // the cell height
    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

struct FontRequest {
    std::string_view face;  // code page 932
    // Positive: the full cell height (ascent plus descent) in pixels;
    // negative: the em height; 0: a cell of 16 pixels.
    int height = 0;
    int width = 0;  // average character width; 0 keeps the face's proportions
};

class TextFont {
public:
    virtual ~TextFont() = default;
    // One line from (x, y), the top of its cells; line feeds are characters
    // like any other. pixel is a pixel value of the surface's depth.
    virtual void Draw(Surface& surface, int x, int y, std::string_view text, std::uint32_t pixel) = 0;
    virtual TextExtent Measure(std::string_view text) = 0;
};

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // Never null.
    virtual std::unique_ptr<TextFont> Open(const FontRequest& request) = 0;
};

// The renderer over the machine's fonts, shared by the whole process.
TextRenderer& SystemTextRenderer();

}  // namespace host

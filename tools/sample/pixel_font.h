// The lettering of the pictures (title logo, menu pictures, banners): a
// 5 x 7 pixel font of capitals, digits and a few signs, drawn at any scale
// with an outline and a shaded fill.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sample/canvas.h"

namespace sample {

struct Lettering {
    int scale = 2;                      // each font pixel as scale x scaleY
    int scaleY = 0;                     // 0: the same as scale
    std::vector<std::uint8_t> fill;      // top to bottom, spread over the 7 rows
    std::uint8_t outline = 0;            // 0: none
    std::uint8_t shadow = 0;             // 0: none; one pixel down and right of the outline
    int spacing = 1;                     // font pixels between letters
};

// Width in pixels of the text as Draw draws it (outline included).
int TextWidth(std::string_view text, const Lettering& style);
// Draws the text with its top-left corner at (x, y).
void DrawText(Canvas& canvas, int x, int y, std::string_view text, const Lettering& style);
// Centred on x.
void DrawTextCentred(Canvas& canvas, int cx, int y, std::string_view text, const Lettering& style);

}  // namespace sample

// Text sprites: the small pictures of tools/sample/art/*.txt, one character
// a pixel. A file names its colours first and then its sprites:
//
//   colours
//     .  clear            the transparent colour
//     k  ink              a named colour of the palette
//     b  sky 9            shade 9 of a ramp (0 dark .. 15 light)
//     y  242              an index of the palette
//   sprite hero.stand
//   ....kkkk....
//   ...kbbbbk...
//
// A sprite's rows follow its line up to a blank line or the next keyword;
// all its rows have one width. A later "colours" block replaces the colours
// for the sprites after it. Lines starting with '#' are comments.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "sample/canvas.h"

namespace sample {

class SpriteBook {
public:
    // Adds the sprites of one file; problems are reported with the file's
    // name and line, and the file's good sprites are kept.
    void Load(const std::string& path);
    void Parse(std::string_view text, const std::string& source);

    bool Has(std::string_view name) const;
    // The sprite, or a blank 16 x 16 picture and a reported problem.
    const Canvas& Get(std::string_view name) const;
    std::size_t Count() const { return m_Sprites.size(); }

private:
    std::map<std::string, Canvas, std::less<>> m_Sprites;
};

// The palette index a colour name stands for ("ink", "sky 9", "242"), or -1.
int ColourByName(std::string_view name);

}  // namespace sample

// The text renderer over FreeType and fontconfig.
//
// Sizes follow the rule the game's texts were laid out with: a positive
// height is the whole cell, ascent plus descent as the face's OS/2 table
// gives them for the screen, and the cell's top is where text is placed.
// Each font keeps the glyphs it has rasterised, so a text costs rasterising
// only the first time each of its characters is drawn or measured.
#pragma once

#include <cstddef>
#include <memory>

#include "host/text/text_renderer.h"

namespace host {

class FreeTypeRenderer final : public TextRenderer {
public:
    FreeTypeRenderer();
    ~FreeTypeRenderer() override;
    FreeTypeRenderer(const FreeTypeRenderer&) = delete;
    FreeTypeRenderer& operator=(const FreeTypeRenderer&) = delete;

    std::unique_ptr<TextFont> Open(const FontRequest& request) override;

    // Glyphs rasterised so far by the fonts of this renderer.
    std::size_t RasterisedGlyphs() const;

    struct Library;

private:
    std::shared_ptr<Library> m_library;  // shared with the fonts, which may outlive the renderer
};

}  // namespace host

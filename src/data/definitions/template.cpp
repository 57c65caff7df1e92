#include "data/definitions/template.h"

void ClampPaletteRef(std::uint8_t& source, std::int16_t& index, PaletteList list) {
    PaletteKind palette{};
    if (!PaletteOfSource(source, palette)) return;
    if (StoredIndex(index) < ReadContext().PaletteCount(palette, list)) return;
    source = 0;
    index = 0;
}

// Where each name of the catalogue stands in the common palette: entry 0 of
// every list is none, then the catalogue's names in their order. The stage
// files place copies of these entries, so both sides use these numbers.
#pragma once

#include <string_view>

#include "data/common_palette/palette_lists.h"

namespace sample {

// The entry of a name, 0 when the catalogue has no such name.
int PaletteBlockIndex(std::string_view name);
int PaletteCharaIndex(std::string_view name);
int PaletteItemIndex(std::string_view name);

// The definitions as the common palette holds them (entry 0 included).
cVector<cBlockData> CommonBlocks();
cVector<cCharaData> CommonCharas();
cVector<cItemData> CommonItems();

}  // namespace sample

// The definition lists of a palette, and their counted readers, shared by the
// common palette and the stage's own palette.
//
// A list is read in place: it is emptied, filled with count default
// definitions, and each entry is then read where it stands. Template
// inheritance looks templates up in the palette lists while they are read,
// and a list being filled offers only the entries read before the current
// one (EntriesRead): the default entries waiting to be read never count, so a
// template later in the list, or the entry itself, is out of range.
#pragma once

#include <cstdint>

#include "data/definitions/block_item_data.h"
#include "data/definitions/chara_data.h"
#include "data/read_context.h"
#include "platform/base/record.h"

// The three lists of one palette as the readers see them; a list not given
// is empty. Count and the entries follow EntriesRead below.
struct cPaletteLists {
    const cVector<cBlockData>* m_pBlocks = nullptr;
    const cVector<cCharaData>* m_pCharas = nullptr;
    const cVector<cItemData>* m_pItems = nullptr;

    std::uint32_t Count(PaletteList list) const;
    // Entry index, or null when it is not below Count.
    const cBlockData* Block(std::uint32_t index) const;
    const cCharaData* Chara(std::uint32_t index) const;
    const cItemData* Item(std::uint32_t index) const;
};

// The definitions the list readers fill with, and with which the palettes pad
// their lists: declared at the current version and reset.
cBlockData DefaultBlock();
cCharaData DefaultChara();
cItemData DefaultItem();

void ReadBlockList(cVector<cBlockData>& list, cRecordReader& in);
void ReadCharaList(cVector<cCharaData>& list, cRecordReader& in);
void ReadItemList(cVector<cItemData>& list, cRecordReader& in);

// How many entries of list count as present: its size, or while one of the
// readers above fills it on this thread, the entries read so far.
std::uint32_t EntriesRead(const void* list, std::size_t size);
template <class T>
std::uint32_t EntriesRead(const cVector<T>& list) {
    return EntriesRead(&list, list.size());
}

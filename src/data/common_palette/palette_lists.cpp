/*
 * Fills a palette list from a record file in place and decides which of its entries can be seen
 * meanwhile. ReadDefinitionList sizes the list, then a cFilling guard publishes its address and a
 * rising count in two thread-local variables. EntriesRead consults them, and cPaletteLists goes
 * through it for its counts and lookups, so a question asked from inside an entry's own read gets
 * no answer from that entry or a later one.
 */
#include "data/common_palette/palette_lists.h"

namespace {

// The list being filled on this thread and how many of its entries are read.
// Reads never nest, but the previous state is put back all the same.
thread_local const void* t_pFilling = nullptr;
thread_local std::uint32_t t_nFilled = 0;

class cFilling {
public:
    explicit cFilling(const void* list) : m_pList(t_pFilling), m_nFilled(t_nFilled) {
        t_pFilling = list;
        t_nFilled = 0;
    }
    ~cFilling() {
        t_pFilling = m_pList;
        t_nFilled = m_nFilled;
    }
    cFilling(const cFilling&) = delete;
    cFilling& operator=(const cFilling&) = delete;

    void EntryRead() { ++t_nFilled; }

private:
    const void* m_pList;
    std::uint32_t m_nFilled;
};

template <class T>
void ReadDefinitionList(cVector<T>& list, cRecordReader& in, const T& prototype) {
    const std::uint32_t count = in.ReadCount(kMinRecordBytes);
    list.assign(count, prototype);
    cFilling filling(&list);
    for (T& entry : list) {
        in.ReadRecord(entry);
        // Counted only once the read has returned: while entry 3 of 5 is being read the count is
        // 3, so indexes 0 to 2 are found and 3 and 4 give null.
        filling.EntryRead();
    }
}

template <class T>
std::uint32_t CountOf(const cVector<T>* list) {
    return list != nullptr ? EntriesRead(*list) : 0;
}

template <class T>
const T* EntryOf(const cVector<T>* list, std::uint32_t index) {
    // A null list counts 0, so no index passes the test and the pointer is not dereferenced.
    return index < CountOf(list) ? &(*list)[index] : nullptr;
}

template <class T>
T Declared(T definition) {
    definition.DeclareFields(g_nDataVersion);
    definition.Reset();
    return definition;
}

}  // namespace

cBlockData DefaultBlock() { return Declared(cBlockData()); }
cCharaData DefaultChara() { return Declared(cCharaData()); }
cItemData DefaultItem() { return Declared(cItemData()); }

void ReadBlockList(cVector<cBlockData>& list, cRecordReader& in) { ReadDefinitionList(list, in, DefaultBlock()); }
void ReadCharaList(cVector<cCharaData>& list, cRecordReader& in) { ReadDefinitionList(list, in, DefaultChara()); }
void ReadItemList(cVector<cItemData>& list, cRecordReader& in) { ReadDefinitionList(list, in, DefaultItem()); }

std::uint32_t EntriesRead(const void* list, std::size_t size) {
    // The match is by address, so the caller must pass the list object itself, not its first
    // element.
    if (list == t_pFilling && t_nFilled < size) return t_nFilled;
    return static_cast<std::uint32_t>(size);
}

std::uint32_t cPaletteLists::Count(PaletteList list) const {
    switch (list) {
        case PaletteList::Blocks: return CountOf(m_pBlocks);
        case PaletteList::Charas: return CountOf(m_pCharas);
        case PaletteList::Items: return CountOf(m_pItems);
    }
    return 0;
}

const cBlockData* cPaletteLists::Block(std::uint32_t index) const { return EntryOf(m_pBlocks, index); }
const cCharaData* cPaletteLists::Chara(std::uint32_t index) const { return EntryOf(m_pCharas, index); }
const cItemData* cPaletteLists::Item(std::uint32_t index) const { return EntryOf(m_pItems, index); }

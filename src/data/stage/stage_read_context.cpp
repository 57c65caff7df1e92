/*
 * Answers palette queries for one stage: the stage palette comes from the lists in m_Stage, and
 * other palettes go to the outer context. CountOf and EntryOf do the lookups, and both count
 * through EntriesRead, so a list still being read offers just its finished entries.
 */
#include "data/stage/stage_read_context.h"

namespace {

template <class T>
std::uint32_t CountOf(const cVector<T>* list) {
    return list != nullptr ? EntriesRead(*list) : 0;
}

// A missing list counts as empty, so the one comparison covers both a null list and an index past
// the end; both give null.
template <class T>
const T* EntryOf(const cVector<T>* list, std::uint32_t index) {
    return index < CountOf(list) ? &(*list)[index] : nullptr;
}

}  // namespace

std::uint32_t cStageReadContext::PaletteCount(PaletteKind palette, PaletteList list) const {
    if (palette != PaletteKind::Stage) return m_Outer.PaletteCount(palette, list);
    switch (list) {
        case PaletteList::Blocks: return CountOf(m_Stage.m_pBlocks);
        case PaletteList::Charas: return CountOf(m_Stage.m_pCharas);
        case PaletteList::Items: return CountOf(m_Stage.m_pItems);
    }
    // Reached when the list value is none of the three cases.
    return 0;
}

const cBlockData* cStageReadContext::PaletteBlock(PaletteKind palette, std::uint32_t index) const {
    return palette == PaletteKind::Stage ? EntryOf(m_Stage.m_pBlocks, index) : m_Outer.PaletteBlock(palette, index);
}

const cCharaData* cStageReadContext::PaletteChara(PaletteKind palette, std::uint32_t index) const {
    return palette == PaletteKind::Stage ? EntryOf(m_Stage.m_pCharas, index) : m_Outer.PaletteChara(palette, index);
}

const cItemData* cStageReadContext::PaletteItem(PaletteKind palette, std::uint32_t index) const {
    return palette == PaletteKind::Stage ? EntryOf(m_Stage.m_pItems, index) : m_Outer.PaletteItem(palette, index);
}

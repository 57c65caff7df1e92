/*
 * Answers the questions of record readers from two sources. Database counts and sword frames are
 * passed on to m_pBase, or answered with 0 when it is null. Palette questions go to the lists that
 * Lists picks, where any kind other than Common means the stage palette, and an index out of range
 * gives null.
 */
#include "data/common_palette/palette_read_context.h"

std::uint32_t cPaletteReadContext::DatabaseCount(DbList list) const {
    return m_pBase != nullptr ? m_pBase->DatabaseCount(list) : 0;
}

std::uint32_t cPaletteReadContext::SwordFrameCount(std::uint32_t swordType) const {
    return m_pBase != nullptr ? m_pBase->SwordFrameCount(swordType) : 0;
}

std::int32_t cPaletteReadContext::SwordFrameTime(std::uint32_t swordType, std::uint32_t frame) const {
    return m_pBase != nullptr ? m_pBase->SwordFrameTime(swordType, frame) : 0;
}

std::uint32_t cPaletteReadContext::PaletteCount(PaletteKind palette, PaletteList list) const {
    return Lists(palette).Count(list);
}

const cBlockData* cPaletteReadContext::PaletteBlock(PaletteKind palette, std::uint32_t index) const {
    return Lists(palette).Block(index);
}

const cCharaData* cPaletteReadContext::PaletteChara(PaletteKind palette, std::uint32_t index) const {
    return Lists(palette).Chara(index);
}

const cItemData* cPaletteReadContext::PaletteItem(PaletteKind palette, std::uint32_t index) const {
    return Lists(palette).Item(index);
}

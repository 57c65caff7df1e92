// The palettes as the record readers see them: the counts and definitions of
// the common palette (source 1 of a template or an item reference) and of the
// stage palette (source 2), each list counting only its entries read so far
// while it is being read (palette_lists.h).
//
// The project's reading context answers its palette questions from
// g_PaletteReadContext; the stage data sets m_Stage to the lists of its own
// palette. Databases and test flows are answered by m_pBase, so that a test
// can pair fixed database counts with real palettes.
#pragma once

#include "data/common_palette/palette_lists.h"
#include "data/read_context.h"

class cPaletteReadContext : public cReadContext {
public:
    cPaletteLists m_Common;
    cPaletteLists m_Stage;
    // Databases and test flows; null: no databases, test flows dropped.
    const cReadContext* m_pBase = nullptr;

    cPaletteReadContext() = default;
    cPaletteReadContext(const cPaletteLists& common, const cPaletteLists& stage, const cReadContext* base = nullptr)
        : m_Common(common), m_Stage(stage), m_pBase(base) {}

    std::uint32_t DatabaseCount(DbList list) const override;
    std::uint32_t SwordFrameCount(std::uint32_t swordType) const override;
    std::int32_t SwordFrameTime(std::uint32_t swordType, std::uint32_t frame) const override;
    std::uint32_t PaletteCount(PaletteKind palette, PaletteList list) const override;
    const cBlockData* PaletteBlock(PaletteKind palette, std::uint32_t index) const override;
    const cCharaData* PaletteChara(PaletteKind palette, std::uint32_t index) const override;
    const cItemData* PaletteItem(PaletteKind palette, std::uint32_t index) const override;
    bool EditorLink() const override { return m_pBase != nullptr && m_pBase->EditorLink(); }
    bool SystemKeepsTestFlows() const override { return m_pBase != nullptr && m_pBase->SystemKeepsTestFlows(); }

private:
    const cPaletteLists& Lists(PaletteKind palette) const { return palette == PaletteKind::Common ? m_Common : m_Stage; }
};

// Over g_CommonPalette; its stage lists are those of the stage data.
extern cPaletteReadContext g_PaletteReadContext;

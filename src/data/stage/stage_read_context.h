// The reading context of one stage while it is read or written: the context
// in force, except that the stage palette is the palette of that stage. So a
// stage's templates, item references and palette checks resolve against its
// own palette (the entries read so far while a palette list is read), be it
// g_StageData or the stage of a replay, and a stage with many palette
// entries read after one with few is checked against its own.
#pragma once

#include "data/common_palette/palette_lists.h"
#include "data/read_context.h"

class cStageReadContext : public cReadContext {
public:
    cStageReadContext(const cReadContext& outer, const cPaletteLists& stage) : m_Outer(outer), m_Stage(stage) {}

    std::uint32_t DatabaseCount(DbList list) const override { return m_Outer.DatabaseCount(list); }
    std::uint32_t SwordFrameCount(std::uint32_t swordType) const override {
        return m_Outer.SwordFrameCount(swordType);
    }
    std::int32_t SwordFrameTime(std::uint32_t swordType, std::uint32_t frame) const override {
        return m_Outer.SwordFrameTime(swordType, frame);
    }
    std::uint32_t PaletteCount(PaletteKind palette, PaletteList list) const override;
    const cBlockData* PaletteBlock(PaletteKind palette, std::uint32_t index) const override;
    const cCharaData* PaletteChara(PaletteKind palette, std::uint32_t index) const override;
    const cItemData* PaletteItem(PaletteKind palette, std::uint32_t index) const override;
    bool EditorLink() const override { return m_Outer.EditorLink(); }
    bool SystemKeepsTestFlows() const override { return m_Outer.SystemKeepsTestFlows(); }

private:
    const cReadContext& m_Outer;
    cPaletteLists m_Stage;
};

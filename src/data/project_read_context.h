// The reading context of the loaded project: flows, commands and definitions
// read from now on are checked against the project's own databases, and keep
// or drop their test flows as the system data and the editor link say.
#pragma once

#include "data/read_context.h"

class cProjectReadContext : public cReadContext {
public:
    // The editor started the game (the program entry's show-window value 5).
    bool m_bEditorLink = false;
    // Answers for the palettes until the palettes are read with their own
    // context; null: every palette is empty.
    const cReadContext* m_pPalettes = nullptr;

    // The list sizes of g_Database.
    std::uint32_t DatabaseCount(DbList list) const override;
    std::uint32_t SwordFrameCount(std::uint32_t swordType) const override;
    std::int32_t SwordFrameTime(std::uint32_t swordType, std::uint32_t frame) const override;
    std::uint32_t PaletteCount(PaletteKind palette, PaletteList list) const override;
    const cBlockData* PaletteBlock(PaletteKind palette, std::uint32_t index) const override;
    const cCharaData* PaletteChara(PaletteKind palette, std::uint32_t index) const override;
    const cItemData* PaletteItem(PaletteKind palette, std::uint32_t index) const override;
    bool EditorLink() const override { return m_bEditorLink; }
    // m_bKeepTestFlows of g_SystemData.
    bool SystemKeepsTestFlows() const override;
};

extern cProjectReadContext g_ProjectReadContext;

// Start-up, once the databases and the system data are loaded: the project
// context becomes the one every reader uses, answering for the palettes from
// g_PaletteReadContext when no other palettes are set.
void InstallProjectReadContext(bool editorLink);

// Hand-made blocks, places and sub-steps for the judgement tests, over the
// play fixture.
#pragma once

#include <cstdint>
#include <deque>

#include "play/block_map.h"
#include "play/play_globals.h"
#include "support/play_fixture.h"

namespace judgetest {

// A block definition that lives as long as the test binary: a cell names
// its definition.
inline const cBlockData& BlockDef(std::uint8_t solid, std::uint8_t special = 0, std::int32_t param = 0) {
    static std::deque<cBlockData> defs;
    cBlockData& block = defs.emplace_back();
    block.m_nImage = 1;
    block.m_nSolid = solid;
    block.m_nSpecial = special;
    block.m_nSpecialParam = param;
    return block;
}

// The map cell of a stage cell.
inline cBlockInstance& Cell(std::int32_t column, std::int32_t row) { return g_BlockMap.At(column + 10, row + 10); }
inline void SetCell(std::int32_t column, std::int32_t row, const cBlockData& def) {
    Cell(column, row) = cBlockInstance(def, 0);
}

// The map pixel of a stage cell's left or top edge.
inline double Px(std::int32_t cell) { return (cell + 10) * 32.0; }

// The object's body with its top-left at (x, y), through its own clamp.
inline void Put(cCharaBase& object, double x, double y) {
    object.m_dX = x;
    object.m_dY = y;
    object.UpdateX();
    object.UpdateY();
}
// The same with its bottom edge on row y.
inline void PutOn(cCharaBase& object, double x, double bottom) { Put(object, x, bottom - object.m_nHeight + 1); }

// A character of the given move kind (0 walks, 1-3 fly with block modes
// 0-2), existing and acting, or a block character of the given move kind.
inline cChara& AddChara(testplay::PlayFixture& fixture, std::int32_t moveKind, std::int32_t column = 5,
                        std::int32_t row = 5, bool blockChara = false) {
    cCharaData def = testplay::CharaDef();
    def.m_nMove = static_cast<std::uint8_t>(moveKind);
    def.m_bBlockChara = blockChara ? 1 : 0;
    cChara& chara = fixture.AddChara(def, column, row);
    chara.m_bExists = 1;
    chara.m_bActing = 1;
    return chara;
}

// The start of a sub-step as the frame makes it: edges cleared, positions
// and the last block saved, the player first.
inline void BeginSubStep() {
    for (cPlayer& player : Player) {
        player.ClearEdges();
        player.SavePos();
        player.SavePrevFacing();
        player.SavePrevBlock();
    }
    for (cChara& chara : g_CharaList) {
        chara.ClearEdges();
        chara.SavePos();
    }
}

}  // namespace judgetest

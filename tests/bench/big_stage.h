// The benchmarks' large stage: a 500 by 100 block map, every cell holding a
// block, and 2,000 placed characters with a flow each, the first the hero.
#pragma once

#include <cstdint>

#include "data/stage/stage_data.h"

namespace bench {

// Fills a stage record in one pass: map size and borders, palettes, one block per cell row by row,
// then the characters. Blocks and characters are appended, so the stage must hold none beforehand,
// or its lists outgrow these constants.
inline constexpr std::int16_t kBigStageWidth = 500;
inline constexpr std::int16_t kBigStageHeight = 100;
inline constexpr std::int32_t kBigStageCharas = 2000;

inline void BuildBigStage(cStageData& stage) {
    stage.m_nMapWidth = kBigStageWidth;
    stage.m_nMapHeight = kBigStageHeight;
    stage.m_nBorderX = kBigStageWidth * 32;
    stage.m_nBorderY = kBigStageHeight * 32;
    ResetBlockList(stage.m_PaletteBlocks, 8);
    ResetCharaList(stage.m_PaletteCharas, 8);
    cBlockData block = DefaultBlock();
    block.m_nImage = 3;
    block.m_nSolid = 1;
    stage.m_Blocks.reserve(static_cast<std::size_t>(kBigStageWidth) * kBigStageHeight);
    for (std::int16_t row = 0; row < kBigStageHeight; ++row)
        for (std::int16_t col = 0; col < kBigStageWidth; ++col) {
            block.m_nCol = col;
            block.m_nRow = row;
            // Pictures run from 1 to 7 along the diagonals, so side-by-side cells differ: column
            // 499, row 99 gives 1 + 598 % 7 = 4.
            block.m_nImage = static_cast<std::int16_t>(1 + (col + row) % 7);
            stage.m_Blocks.push_back(block);
        }
    cCharaData chara = DefaultChara();
    chara.m_nImage = 2;
    chara.m_nHeldItem = -1;
    chara.m_FlowList.resize(1);
    chara.m_FlowList[0].m_nTrigger = 3;
    chara.m_FlowList[0].m_CommandList.resize(2);
    for (std::int32_t i = 0; i < kBigStageCharas; ++i) {
        chara.m_nCol = static_cast<std::int16_t>(i % kBigStageWidth);
        // Characters fill the top rows cell by cell: number 1999 lands at column 499, row 3.
        chara.m_nRow = static_cast<std::int16_t>(i / kBigStageWidth);
        chara.m_nKind = i == 0 ? 0 : 1;
        stage.m_Charas.push_back(chara);
    }
}

}  // namespace bench

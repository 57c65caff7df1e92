// The cursor of every menu: a stack of levels, one per open sub-menu, each
// with the cell it stands on and where it is drawn.
#pragma once

#include <cstdint>

#include "platform/base/checked.h"

struct CursorLevel {
    std::int32_t nColumn = 0, nRow = 0;
    std::int32_t nX = 0, nY = 0;  // pixel position
    friend bool operator==(const CursorLevel&, const CursorLevel&) = default;
};

class cMenuCursor {
public:
    cMenuCursor();
    cMenuCursor(const cMenuCursor&) = delete;
    cMenuCursor& operator=(const cMenuCursor&) = delete;

    // Exactly one zeroed level.
    void Reset();
    // A new zeroed level on top, or with copy a copy of the one below it;
    // returns the level below the top (null when there is only one).
    CursorLevel* Push(std::int32_t copy);
    // With two levels or more: the top goes, and the level below it is
    // zeroed (mode 0), kept (1) or takes the removed level's values (2).
    void Pop(std::int32_t mode);
    // Moves on a grid of columns by rows, wrapping round at every edge.
    void MoveGrid(std::uint32_t direction, std::int32_t originX, std::int32_t originY, std::int32_t cellWidth,
                  std::int32_t cellHeight, std::int32_t columns, std::int32_t rows);
    // Moves in a list of count items of which visible show from first on;
    // the index is the column on axis 0 and the row on axis 1. Up and down
    // step, with paging left and right turn a page.
    void MoveList(std::uint32_t direction, std::int32_t axis, std::int32_t& first, std::int32_t start,
                  std::int32_t spacing, std::int32_t fixed, std::int32_t visible, std::int32_t count,
                  std::int32_t paging);
    CursorLevel& LevelAt(std::int32_t index) { return VecAt(m_Levels, index); }

    CursorLevel* m_pCurrent = nullptr;   // the top level
    CursorLevel* m_pPrevious = nullptr;  // the level below it; null with one level
    cVector<CursorLevel> m_Levels;       // the top last

private:
    // The pointers are taken again after every change of the levels.
    void TakePointers();
};

// The one cursor of the menu scenes and the play scene's menus.
extern cMenuCursor g_MenuCursor;

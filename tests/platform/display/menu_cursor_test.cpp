/*
 * Runs cMenuCursor through tables of cases for grid moves, scrolling lists and the stack of
 * levels, then checks how g_MenuCursor starts. A case gets a fresh cursor, writes its starting
 * values through m_pCurrent, makes one call and compares what is left. A CursorLevel holds column,
 * row, x and y in that order, so a move is checked for the cell and for its pixel position.
 */
#include "platform/display/menu_cursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/main_window_probe.h"

namespace {

constexpr std::uint32_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8;

// The current level before and after one move.
struct GridCase {
    const char* name;
    CursorLevel before;
    std::uint32_t direction;
    std::int32_t columns, rows;
    CursorLevel after;
};

// A position is the origin plus the cell size times the index: up from row 0 of 4 gives row 3 and
// y = 50 + 3 * 16 = 98. Row 7 of a 2-row menu goes to row 0, not to the remainder 1. A negative
// count leaves the level untouched.
TEST(MenuCursor, GridMovesWrapAroundEveryEdge) {
    // Origin (100, 50), cells 20 by 16.
    const GridCase cases[] = {
        {"right from the last column", {2, 0}, kRight, 3, 1, {0, 0, 100, 50}},
        {"left from the first column", {0, 0}, kLeft, 3, 1, {2, 0, 140, 50}},
        {"left wins over right", {1, 0}, kLeft | kRight, 3, 1, {0, 0, 100, 50}},
        {"down from the last row", {0, 3}, kDown, 1, 4, {0, 0, 100, 50}},
        {"up from the first row", {0, 0}, kUp, 1, 4, {0, 3, 100, 98}},
        {"up wins over down", {0, 2}, kUp | kDown, 1, 4, {0, 1, 100, 66}},
        {"diagonal", {1, 1}, kRight | kDown, 3, 4, {2, 2, 140, 82}},
        {"no key still places", {1, 2}, 0, 3, 4, {1, 2, 120, 82}},
        {"a row past a shorter menu", {0, 7}, 0, 1, 2, {0, 0, 100, 50}},
        {"no rows stays on row 0", {0, 0}, kUp, 1, 0, {0, 0, 100, 50}},
        {"negative rows: nothing", {1, 1, 5, 5}, kDown, 1, -1, {1, 1, 5, 5}},
        {"negative columns: nothing", {1, 1, 5, 5}, kDown, -1, 3, {1, 1, 5, 5}},
    };
    for (const GridCase& c : cases) {
        cMenuCursor cursor;
        *cursor.m_pCurrent = c.before;
        cursor.MoveGrid(c.direction, 100, 50, 20, 16, c.columns, c.rows);
        EXPECT_EQ(*cursor.m_pCurrent, c.after) << c.name;
    }
}

// index counts from the start of the whole list and first is the item on the top visible line, so
// index - first is the cursor's line.
struct ListCase {
    const char* name;
    std::int32_t index, first;
    std::uint32_t direction;
    std::int32_t visible, count, paging;
    std::int32_t indexAfter, firstAfter;
};

// A page step is visible - 1 items. With 4 lines and 10 items, index 6 and first 5 move by 3 to 9
// and 8; first is then cut back to count - visible = 6, and an index is held at count - 1.
TEST(MenuCursor, ListMovesScrollAndPage) {
    const ListCase cases[] = {
        {"down inside the page", 1, 0, kDown, 4, 10, 0, 2, 0},
        {"down from the page's last line", 3, 0, kDown, 4, 10, 0, 4, 1},
        {"up from the page's first line", 4, 4, kUp, 4, 10, 0, 3, 3},
        {"up from the top", 0, 0, kUp, 4, 10, 0, 0, 0},
        {"down from the bottom", 9, 6, kDown, 4, 10, 0, 9, 6},
        {"page right", 1, 0, kRight, 4, 10, 1, 4, 3},
        {"page right on the last page", 7, 6, kRight, 4, 10, 1, 9, 6},
        {"page right near the end", 6, 5, kRight, 4, 10, 1, 9, 6},
        {"page left", 5, 4, kLeft, 4, 10, 1, 2, 1},
        {"page left on the first page", 2, 0, kLeft, 4, 10, 1, 0, 0},
        {"no paging without the flag", 1, 0, kRight, 4, 10, 0, 1, 0},
        {"fewer items than lines", 2, 0, kDown, 4, 3, 1, 2, 0},
        {"no items", 0, 0, kDown | kRight, 4, 0, 1, 0, 0},
        {"no visible lines", 3, 2, kUp, 0, 5, 1, 2, 2},
    };
    for (const ListCase& c : cases) {
        // Up and down step by one and left and right by a page on both axes; what changes is the
        // field and coordinate used.
        for (std::int32_t axis : {0, 1}) {
            cMenuCursor cursor;
            (axis ? cursor.m_pCurrent->nRow : cursor.m_pCurrent->nColumn) = c.index;
            std::int32_t first = c.first;
            cursor.MoveList(c.direction, axis, first, 160, 16, 152, c.visible, c.count, c.paging);
            const CursorLevel& level = *cursor.m_pCurrent;
            EXPECT_EQ(axis ? level.nRow : level.nColumn, c.indexAfter) << c.name;
            EXPECT_EQ(first, c.firstAfter) << c.name;
            const std::int32_t along = 160 + 16 * (c.indexAfter - c.firstAfter);
            EXPECT_EQ(axis ? level.nY : level.nX, along) << c.name;
            EXPECT_EQ(axis ? level.nX : level.nY, 152) << c.name;
        }
    }
}

// The argument of Pop decides what the uncovered level holds: 0 zeroes it, 1 keeps it, 2 gives it
// the popped values.
TEST(MenuCursor, LevelsPushAndPop) {
    MainWindowProbe window;
    const CursorLevel a{1, 2, 3, 4}, b{5, 6, 7, 8};
    struct Case {
        const char* name;
        std::vector<CursorLevel> levels;  // the top last
        char op;                          // 'u' push, 'o' pop, 'r' reset
        std::int32_t arg;
        std::vector<CursorLevel> after;
    };
    const Case cases[] = {
        {"push zeroed", {a}, 'u', 0, {a, {}}},
        {"push a copy", {a}, 'u', 1, {a, a}},
        {"push a copy of the top", {b, a}, 'u', 1, {b, a, a}},
        {"pop with one level does nothing", {a}, 'o', 2, {a}},
        {"pop and zero", {a, b}, 'o', 0, {{}}},
        {"pop and keep", {a, b}, 'o', 1, {a}},
        {"pop and take the top's values", {a, b}, 'o', 2, {b}},
        {"pop to two levels", {a, a, b}, 'o', 1, {a, a}},
        {"reset", {a, b, b}, 'r', 0, {{}}},
        {"reset an empty stack", {}, 'r', 0, {{}}},
    };
    for (const Case& c : cases) {
        cMenuCursor cursor;
        for (std::size_t k = 0; k < c.levels.size(); ++k) {
            if (k > 0) cursor.Push(0);
            *cursor.m_pCurrent = c.levels[k];
        }
        // Emptied without telling the cursor, so m_pCurrent is stale until Reset makes a level
        // again.
        if (c.levels.empty()) cursor.m_Levels.clear();
        CursorLevel* below = nullptr;
        if (c.op == 'u') below = cursor.Push(c.arg);
        if (c.op == 'o') cursor.Pop(c.arg);
        if (c.op == 'r') cursor.Reset();
        EXPECT_EQ(cursor.m_Levels, c.after) << c.name;
        const std::size_t n = cursor.m_Levels.size();
        // Addresses are compared because growing storage may move the levels, so both pointers
        // must be set again when the depth changes.
        EXPECT_EQ(cursor.m_pCurrent, &cursor.m_Levels[n - 1]) << c.name;
        EXPECT_EQ(cursor.m_pPrevious, n >= 2 ? &cursor.m_Levels[n - 2] : nullptr) << c.name;
        if (c.op == 'u') {
            EXPECT_EQ(below, cursor.m_pPrevious) << c.name;
        }
    }
    EXPECT_EQ(window.Count(WM_CLOSE), 0);
}

// Holds as long as the other tests use cursors of their own, since changes to g_MenuCursor would
// last.
TEST(MenuCursor, TheSharedCursorStartsWithOneZeroedLevel) {
    EXPECT_EQ(g_MenuCursor.m_Levels, std::vector<CursorLevel>{CursorLevel{}});
    EXPECT_EQ(g_MenuCursor.m_pCurrent, &g_MenuCursor.LevelAt(0));
    EXPECT_EQ(g_MenuCursor.m_pPrevious, nullptr);
}

}  // namespace

/*
 * Keeps a stack of cursor levels and moves the top one, either round a grid or through a scrolling
 * list. Push and Pop change the stack and then take m_pCurrent and m_pPrevious again, since both
 * point into m_Levels. The two moves change the top level's cell first and then work out its pixel
 * position from it. In direction, bit 1 is left, 2 right, 4 up and 8 down.
 */
#include "platform/display/menu_cursor.h"

#include <algorithm>

cMenuCursor g_MenuCursor;

namespace {

// Past the last cell comes the first, before the first the last. With no
// cells at all the cursor stays on cell 0 instead of going to -1.
std::int32_t Wrap(std::int32_t cell, std::int32_t cells) {
    if (cell < 0) cell = std::max(cells - 1, 0);
    if (cell >= cells) cell = 0;
    return cell;
}

}  // namespace

cMenuCursor::cMenuCursor() { Reset(); }

void cMenuCursor::TakePointers() {
    // At least one level is kept, so m_pCurrent is never null after this.
    if (m_Levels.empty()) m_Levels.emplace_back();
    const std::int32_t top = static_cast<std::int32_t>(m_Levels.size()) - 1;
    m_pCurrent = &VecAt(m_Levels, top);
    m_pPrevious = top >= 1 ? &VecAt(m_Levels, top - 1) : nullptr;
}

void cMenuCursor::Reset() {
    m_Levels.resize(1);
    VecAt(m_Levels, 0) = CursorLevel{};
    TakePointers();
}

CursorLevel* cMenuCursor::Push(std::int32_t copy) {
    m_Levels.emplace_back();
    const std::int32_t top = static_cast<std::int32_t>(m_Levels.size()) - 1;
    if (copy == 1 && top >= 1) VecAt(m_Levels, top) = VecAt(m_Levels, top - 1);
    TakePointers();
    return m_pPrevious;
}

void cMenuCursor::Pop(std::int32_t mode) {
    if (m_Levels.size() < 2) return;
    // A copy, because pop_back destroys the level that mode 2 still needs.
    const CursorLevel removed = m_Levels.back();
    m_Levels.pop_back();
    CursorLevel& below = m_Levels.back();
    if (mode == 0)
        below = CursorLevel{};
    else if (mode == 2)
        below = removed;
    TakePointers();
}

void cMenuCursor::MoveGrid(std::uint32_t direction, std::int32_t originX, std::int32_t originY,
                           std::int32_t cellWidth, std::int32_t cellHeight, std::int32_t columns,
                           std::int32_t rows) {
    if (columns < 0 || rows < 0) return;
    TakePointers();
    CursorLevel& level = *m_pCurrent;
    if (direction & 1)
        --level.nColumn;
    else if (direction & 2)
        ++level.nColumn;
    if (direction & 4)
        --level.nRow;
    else if (direction & 8)
        ++level.nRow;
    // The position is set even when direction is 0, so such a call just places the cursor. An axis
    // with no cells stays on 0.
    level.nRow = Wrap(level.nRow, rows);
    level.nColumn = Wrap(level.nColumn, columns);
    level.nX = originX + cellWidth * level.nColumn;
    level.nY = originY + cellHeight * level.nRow;
}

void cMenuCursor::MoveList(std::uint32_t direction, std::int32_t axis, std::int32_t& first, std::int32_t start,
                           std::int32_t spacing, std::int32_t fixed, std::int32_t visible, std::int32_t count,
                           std::int32_t paging) {
    TakePointers();
    CursorLevel& level = *m_pCurrent;
    std::int32_t& i = axis == 0 ? level.nColumn : level.nRow;
    std::int32_t& t = first;
    const std::int32_t v = visible, n = count;
    if (direction & 4) {
        // At the edge of the view the view scrolls along. With 5 visible, first 0 and item 4, down
        // gives first 1 and item 5, still drawn in the last place.
        if (i - t < 1) --t;
        --i;
    } else if (direction & 8) {
        if (i - t >= v - 1) ++t;
        ++i;
    }
    if (paging) {
        if (direction & 2) {
            // On the last page there is nothing to turn, so the cursor jumps to the last item;
            // left on the first page likewise goes to item 0.
            if (t == n - v) {
                i = n - 1;
            } else {
                // A page is one less than the visible count, so one item of the old page remains
                // in view.
                t += v - 1;
                i += v - 1;
            }
        } else if (direction & 1) {
            if (t != 0) {
                t -= v - 1;
                i -= v - 1;
            } else {
                i = 0;
            }
        }
    }
    // The upper limit comes first: an empty list gives -1 here, which the next line turns into 0.
    if (i > n - 1) i = n - 1;
    if (i < 0) i = 0;
    const std::int32_t lastFirst = std::max(n - v, 0);
    if (t > lastFirst) t = lastFirst;
    if (t < 0) t = 0;
    const std::int32_t offset = start + spacing * (i - t);
    if (axis == 0) {
        level.nX = offset;
        level.nY = fixed;
    } else {
        level.nY = offset;
        level.nX = fixed;
    }
}

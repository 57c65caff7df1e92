// The file chooser's list: one row per entry, chosen with the keys, a click
// or the wheel; a double click or Enter opens the row (the chooser decides).
#include <algorithm>

#include "host/window/controls.h"
#include "host/window/dialog_paint.h"
#include "host/window/input.h"

namespace host::dialog_detail {
namespace {

// Moves top by the least that shows the selected row: with 5 visible rows, top 0 and row 7
// selected, top becomes 3.
void ScrollIntoView(Record& r) {
    const int rows = VisibleRows(r);
    if (r.list.selected < r.list.top) r.list.top = r.list.selected;
    if (r.list.selected >= r.list.top + rows) r.list.top = r.list.selected - rows + 1;
    // Keeps the last page full, and gives 0 when all items fit.
    const int last = std::max(0, static_cast<int>(r.list.items.size()) - rows);
    r.list.top = std::clamp(r.list.top, 0, last);
}

// Moves the view only; the selected row may leave it.
void Scroll(Record& r, int rows) {
    const int last = std::max(0, static_cast<int>(r.list.items.size()) - VisibleRows(r));
    r.list.top = std::clamp(r.list.top + rows, 0, last);
    Changed();
}

int RowAt(const Record& r, int y) {
    const int row = r.list.top + (y - kEditEdge) / kListRowHeight;
    // A y above the first row needs its own test, since dividing a small negative number gives 0
    // and would pass for the top row.
    return y < kEditEdge || row >= static_cast<int>(r.list.items.size()) ? -1 : row;
}

void Key(HWND hwnd, Record& r, WPARAM key) {
    const int rows = VisibleRows(r);
    const int count = static_cast<int>(r.list.items.size());
    int to = r.list.selected;
    switch (key) {
        case VK_UP: to -= 1; break;
        case VK_DOWN: to += 1; break;
        // A page is one row less than is visible, so one row stays in view across the step.
        case VK_PRIOR: to -= rows - 1; break;
        case VK_NEXT: to += rows - 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = count - 1; break;
        default: return;
    }
    // With no items the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (count > 0) ListSelect(hwnd, std::clamp(to, 0, count - 1));
}

}  // namespace

int VisibleRows(const Record& list) { return std::max(1, (list.rect.Height() - 2 * kEditEdge) / kListRowHeight); }

void ListSetItems(HWND list, std::vector<std::string> items) {
    Record* r = Find(list);
    if (!r) return;
    r->list.items = std::move(items);
    // Row 0 becomes selected without an LBN_SELCHANGE, unlike a change through ListSelect.
    r->list.selected = r->list.items.empty() ? -1 : 0;
    r->list.top = 0;
    Changed();
}

int ListSelected(HWND list) {
    const Record* r = Find(list);
    return r ? r->list.selected : -1;
}

void ListSelect(HWND list, int index) {
    Record* r = Find(list);
    if (!r || r->list.items.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(r->list.items.size()) - 1);
    const bool changed = index != r->list.selected;
    r->list.selected = index;
    ScrollIntoView(*r);
    Changed();
    // Comes last, so r is not used after the receiver has run.
    if (changed) Notify(*r, LBN_SELCHANGE);
}

LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Record* r = Find(hwnd);
    if (!r) return 0;
    switch (message) {
        case WM_KEYDOWN: Key(hwnd, *r, wParam); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(hwnd);
            const int row = RowAt(*r, static_cast<std::int16_t>(lParam >> 16));
            if (row < 0) return 0;
            ListSelect(hwnd, row);
            // The notification sent by ListSelect may have led to the control's removal, so the
            // record is looked up again.
            if (message == WM_LBUTTONDBLCLK)
                if (Record* self = Find(hwnd)) Notify(*self, LBN_DBLCLK);
            return 0;
        }
        // One wheel notch of +120 gives -3, three rows towards the top; a delta of 40 gives one
        // row.
        case WM_MOUSEWHEEL: Scroll(*r, -3 * static_cast<std::int16_t>(HIWORD(wParam)) / 120); return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: Changed(); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::dialog_detail

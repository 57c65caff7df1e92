// The controls of host dialogs: EDIT (one line shown), BUTTON, STATIC and the
// file chooser's LIST. Their procedures answer the messages the game and the
// dialog manager send them; UI thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/win_types.h"
#include "host/window/window_records.h"

namespace host::dialog_detail {

WNDPROC ControlProc(WindowKind kind);
LRESULT ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The line of an edit field's text that holds the caret: what the field shows.
struct TextLine {
    std::size_t begin = 0, end = 0;
};
TextLine CaretLine(const EditState& edit);
// Selection in bytes, start not after end.
std::size_t SelectionStart(const EditState& edit);
std::size_t SelectionEnd(const EditState& edit);
// The pixel width inside an edit field's or list's edges.
int InnerWidth(const Record& control);

// The list's rows shown at once.
int VisibleRows(const Record& list);
void ListSetItems(HWND list, std::vector<std::string> items);
int ListSelected(HWND list);
// Selects row index (clamped), scrolls it into view and tells the dialog.
void ListSelect(HWND list, int index);

}  // namespace host::dialog_detail

// The host's records of dialog windows and controls, shared by the dialog
// manager, the controls and the painter. UI thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/win_types.h"
#include "host/window/dialog_windows.h"

namespace host::dialog_detail {

struct EditState {
    std::string text;  // CP932, kept verbatim: line breaks too
    std::size_t anchor = 0, caret = 0;  // the selection, in bytes on character boundaries
    int scroll = 0;                     // pixels of text scrolled out on the left
};

struct ListState {
    std::vector<std::string> items;  // CP932
    int selected = -1;
    int top = 0;  // first row shown
};

struct Record {
    HWND hwnd = nullptr;
    WindowKind kind = WindowKind::Static;
    HWND parent = nullptr;  // a control's dialog
    int id = 0;
    DWORD style = 0;
    std::string text;
    Rect rect;  // outer edges, image coordinates
    std::map<std::string, void*, std::less<>> props;
    bool enabled = true;
    std::vector<HWND> children;
    EditState edit;
    ListState list;
    bool pressed = false;  // a button held down by the pointer
    WNDPROC dialogProc = nullptr;
};

Record* Find(HWND window);
// Made with its own message target; a control is appended to its dialog.
Record& Create(WindowKind kind, HWND parent, WNDPROC proc);
// Children first, each told WM_DESTROY; the focus is taken away first.
void Destroy(HWND window);

// The client area in image coordinates.
Rect ClientRect(const Record& record);
FrameMetrics MetricsOf(const Record& record);

// Sends WM_COMMAND (id, code) from a control to its dialog.
void Notify(const Record& control, WORD code);

// Copies at most maxCount - 1 bytes of whole characters and a zero byte;
// returns the bytes copied.
int CopyText(std::string_view text, char* buffer, int maxCount);

// The state of the controls changed: the picture is composed again.
void Changed();

}  // namespace host::dialog_detail

// Modal message boxes. Shown on the UI thread; asked for by another thread they
// become a synchronous request to it. Headless, the box is written to standard
// error and the host log and answered at once with its default button.
#pragma once

#include <string_view>

#include "host/win_types.h"
#include "host/messages.h"

namespace host {

// The thread that owns SDL and shows the boxes; set once by the program entry.
void SetUiThread(ThreadId thread);
ThreadId UiThread();

// text and caption in CP932; type an MB_ value; returns an ID value.
int ShowMessageBox(std::string_view text, std::string_view caption, UINT type);

// Shows or hides the mouse cursor over the game window (full-screen boxes).
void ShowCursor(bool show);

}  // namespace host

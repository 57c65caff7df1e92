// The game side's one way to ask the main window for a dialog: the user
// messages 0x401 (name entry), 0x402 (stage file), 0x403 (replay file) and
// 0x404 (saving a replay). Every asker, on the game thread or the play
// scene's own threads, goes through it.
#pragma once

#include "host/win_types.h"

// Clears the request's done flag (g_bNameEntryDone for 0x401, g_bDialogDone
// for the others), sends the request to g_hWnd and waits for the flag in
// 1 ms sleeps. True when the dialog ran and, for 0x402 to 0x404, something
// was chosen (g_bDialogChosen); false when it was cancelled. A send that the
// main window did not serve (it is closing or gone) and a quit asked of the
// waiting thread end the request as cancelled, with a log line, instead of
// waiting for a flag that nobody will set.
bool SendDialogRequest(UINT message, WPARAM wParam = 0);

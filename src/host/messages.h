// Per-thread message queues, windows as message targets, posting and sending.
//
// Every thread that takes part has one queue, made before the thread runs
// (host::Thread) or on its first use of this API. Posting never blocks and is
// first in, first out. A send from another thread blocks until the owner's
// handler has run; the owner serves sends ahead of posts whenever it looks at
// its queue, also inside nested loops. A send on the owner's own thread calls
// the handler directly.
//
// Two rules keep the close path free of deadlocks:
//  - while a thread is serving a send, a WM_CLOSE posted to it stays queued
//    until that send is answered, so the close path never joins a thread that
//    waits for the thread serving it;
//  - once a thread has begun shutting down (BeginShutdown), sends to it, queued
//    or new, are answered "not served" at once; and a sender whose own quit flag
//    is set gives up on a send that has not started.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "host/win_types.h"

namespace host {

using ThreadId = DWORD;

// The calling thread's id; makes its queue when it has none yet.
ThreadId CurrentThreadId();

// Windows: message targets bound to a procedure and owned by the thread that
// made them. The procedure runs on that thread only.
HWND CreateWindowHandle(WNDPROC proc, void* userData = nullptr);
void DestroyWindowHandle(HWND hwnd);
bool IsWindow(HWND hwnd);
void* GetWindowUserData(HWND hwnd);
// The procedure messages to the window go to; a window can be subclassed by
// putting another in its place. Null for an unknown window.
WNDPROC GetWindowProc(HWND hwnd);
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
ThreadId GetWindowThreadId(HWND hwnd);

// False when the window or thread is unknown (a null window included).
bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool PostThreadMessage(ThreadId thread, UINT message, WPARAM wParam, LPARAM lParam);
// Posts WM_QUIT with the exit code to the calling thread.
void PostQuitMessage(int exitCode);

// Sends to the window's owner and returns the procedure's result. When the
// send could not be served (unknown window, owner shutting down or gone, or
// the caller was asked to quit before the owner took it), returns 0 and sets
// *served to false.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* served = nullptr);

// Runs fn on the given thread as a send is run there (served ahead of posts);
// on the calling thread's own id, calls it directly. Empty when not served.
std::optional<std::intptr_t> CallOnThread(ThreadId thread, std::function<std::intptr_t()> fn);

inline constexpr UINT PM_NOREMOVE = 0;
inline constexpr UINT PM_REMOVE = 1;

// Serves every waiting send, then looks for a posted message whose number is
// in [min, max] (0, 0: any) and whose window is filter (null: any).
bool PeekMessage(MSG* msg, HWND filter, UINT min, UINT max, UINT remove);
// Waits until a post or a send arrives, the thread's quit flag is set, or the
// time-out ends; serves sends that arrive meanwhile. True when a post waits.
bool WaitMessage(std::uint32_t timeoutMs);
// Calls the procedure of msg.hwnd (on the calling thread); 0 for thread messages.
LRESULT DispatchMessage(const MSG& msg);

// The calling thread has been asked to quit: WM_QUIT was posted to it.
bool QuitRequested();
// Sleeps ms milliseconds; returns false at once when the calling thread's quit
// flag is or becomes set. Serves sends meanwhile.
bool Sleep(std::uint32_t ms);

// The thread's close path has begun: sends to it are "not served" from now on.
void BeginShutdown(ThreadId thread);
bool IsShuttingDown(ThreadId thread);

// A cooperative stand-in for suspending a thread: a suspended thread stops at
// its next wait point (Sleep, WaitMessage, the clock's waits) until resumed.
// Returns false for an unknown thread.
bool SuspendThread(ThreadId thread);
bool ResumeThread(ThreadId thread);
// Blocks while the calling thread is suspended; false when asked to quit.
bool PassSuspendGate();

}  // namespace host

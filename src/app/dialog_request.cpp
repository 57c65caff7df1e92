/*
 * Turns a dialog request to the main window into a blocking call with a yes or no answer. The
 * answer travels back through the shared atomic flags, not through the return value of the
 * message.
 */
#include "app/dialog_request.h"

#include <atomic>
#include <cstdint>

#include "app/app_globals.h"
#include "app/main_window.h"
#include "host/messages.h"
#include "platform/base/log.h"

bool SendDialogRequest(UINT message, WPARAM wParam) {
    const bool nameEntry = message == WM_NAME_ENTRY;
    std::atomic<std::int32_t>& done = nameEntry ? g_bNameEntryDone : g_bDialogDone;
    // Cleared before the send, because the answer may already be set while SendMessage runs;
    // clearing later would lose it.
    done = 0;
    if (!nameEntry) g_bDialogChosen = 0;
    bool served = true;
    host::SendMessage(g_hWnd.load(), message, wParam, 0, &served);
    if (!served) {
        Log("Dialog request 0x%x was not served; it counts as cancelled", static_cast<unsigned>(message));
        return false;
    }
    while (done.load() == 0) {
        if (!host::Sleep(1)) {
            Log("Dialog request 0x%x: the wait ended on a quit; it counts as cancelled",
                static_cast<unsigned>(message));
            return false;
        }
    }
    // Name entry has no chosen flag, so its being done is the whole answer.
    return nameEntry || g_bDialogChosen.load() != 0;
}

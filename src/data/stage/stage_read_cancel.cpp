#include "data/stage/stage_read_cancel.h"

#include <atomic>
#include <cstdint>

#include "host/messages.h"

namespace {

std::atomic<bool> g_bCancel{false};
std::atomic<StageReadHook> g_pHook{nullptr};
thread_local bool t_bLoaderThread = false;
thread_local std::uint32_t t_nLooks = 0;

// The quit flag sits behind the message queues' lock; a look at every 64th
// element keeps a large stage's read quick and still stops it at once.
constexpr std::uint32_t kQuitLookEvery = 64;

}  // namespace

void RequestStageReadCancel() { g_bCancel.store(true); }
void ClearStageReadCancel() { g_bCancel.store(false); }
bool StageReadCancelRequested() { return g_bCancel.load(); }

void MarkStageLoaderThread() { t_bLoaderThread = true; }

void SetStageReadHook(StageReadHook hook) { g_pHook.store(hook); }

bool StageReadGoesOn() {
    const StageReadHook hook = g_pHook.load(std::memory_order_relaxed);
    if (hook != nullptr) hook();
    if (!t_bLoaderThread) return true;
    if (g_bCancel.load(std::memory_order_relaxed)) return false;
    // A hook may have waited for the quit: then it is looked at at once.
    if ((hook != nullptr || t_nLooks++ % kQuitLookEvery == 0) && host::QuitRequested()) {
        g_bCancel.store(true);
        return false;
    }
    return true;
}

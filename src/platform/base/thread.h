// The thread object of the game: start on a routine and an argument, join by
// polling, suspend, resume, and a stop that asks the thread to quit.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "host/thread.h"

class cThread {
public:
    using Routine = unsigned (*)(void*);

    cThread() = default;
    ~cThread();
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    bool Start(Routine routine, void* argument);
    void Wait();
    bool Suspend();
    bool Resume();
    void Exit();

    std::atomic<std::uint32_t> m_dwThreadId{0};
    // The running thread, null when none runs.
    std::shared_ptr<host::Thread> Handle() const;
    bool IsRunning() const { return Handle() != nullptr; }

private:
    // Closes the handle once the thread has ended, whichever of Wait and Exit
    // gets there first.
    void Close(const std::shared_ptr<host::Thread>& thread);

    mutable std::mutex m_Lock;
    std::shared_ptr<host::Thread> m_hThread;
};

// How long Exit keeps asking a thread to quit before it ends the process.
inline constexpr std::uint32_t kThreadExitLimitMs = 2000;

// The start-up convention: posts thread message 0x8000 to the started thread
// until the post succeeds; stops (with a log line and WM_CLOSE to the main
// window) when the thread did not start. yieldBetween sleeps 0 between tries.
bool PostStartMessage(cThread& thread, bool yieldBetween);

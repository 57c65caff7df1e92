// A joinable thread whose message queue exists before its body runs, so that a
// post to its id made right after the start is never lost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/messages.h"

namespace host {

class Thread {
public:
    // Starts body on a new thread; null when no thread could be started.
    static std::shared_ptr<Thread> Start(std::function<unsigned()> body);
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    ThreadId Id() const { return m_id; }
    bool Finished() const;
    unsigned ExitCode() const;
    // Sets the thread's quit flag and posts WM_QUIT to it.
    void RequestQuit();
    // Joins once the body has ended; safe to call from several threads and
    // more than once. False when the time-out ran out first.
    bool Join(std::uint32_t timeoutMs = UINT32_MAX);

private:
    struct State;
    explicit Thread(std::shared_ptr<State> state, ThreadId id);
    std::shared_ptr<State> m_state;
    ThreadId m_id;
};

}  // namespace host

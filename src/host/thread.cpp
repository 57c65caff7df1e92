/*
 * Runs a body on a std::thread and tracks its end in a State shared by the handle and the running
 * thread. Start registers the message queue, then the thread adopts it, runs the body, marks the
 * queue ended and publishes the exit code. Join or the destructor unregisters the queue exactly
 * once, guarded by joined. Where both locks are held, the state's lock is taken before g_lock.
 */
#include "host/thread.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "host/message_queue.h"

namespace host {

struct Thread::State {
    std::thread thread;
    std::shared_ptr<detail::Queue> queue;
    std::mutex lock;  // guards finished, exitCode and joined
    std::condition_variable ended;
    bool finished = false;
    // Also set after a detach: the std::thread must not be touched again.
    bool joined = false;
    unsigned exitCode = 0;
};

Thread::Thread(std::shared_ptr<State> state, ThreadId id) : m_state(std::move(state)), m_id(id) {}

std::shared_ptr<Thread> Thread::Start(std::function<unsigned()> body) {
    auto state = std::make_shared<State>();
    {
        std::lock_guard lock(detail::g_lock);
        state->queue = detail::NewQueueLocked();
    }
    const ThreadId id = state->queue->id;
    try {
        state->thread = std::thread([state, body = std::move(body)] {
            detail::AdoptQueue(state->queue);
            const unsigned code = body();
            {
                // Released before the state's lock is taken; holding both here would reverse the
                // order Join uses and could deadlock.
                std::lock_guard lock(detail::g_lock);
                detail::MarkEndedLocked(*state->queue);
            }
            std::lock_guard lock(state->lock);
            state->exitCode = code;
            state->finished = true;
            state->ended.notify_all();
        });
    } catch (const std::system_error&) {
        std::lock_guard lock(detail::g_lock);
        detail::UnregisterLocked(id);
        return nullptr;
    }
    return std::shared_ptr<Thread>(new Thread(std::move(state), id));
}

Thread::~Thread() {
    std::lock_guard lock(m_state->lock);
    if (m_state->joined) return;
    // Only a thread that would not end is left behind; the process is about
    // to end then.
    if (m_state->finished)
        m_state->thread.join();
    else
        m_state->thread.detach();
    m_state->joined = true;
    std::lock_guard queues(detail::g_lock);
    detail::UnregisterLocked(m_id);
}

bool Thread::Finished() const {
    std::lock_guard lock(m_state->lock);
    return m_state->finished;
}

// Reads 0 until the body has ended, so check Finished or Join first.
unsigned Thread::ExitCode() const {
    std::lock_guard lock(m_state->lock);
    return m_state->exitCode;
}

void Thread::RequestQuit() { PostThreadMessage(m_id, WM_QUIT, 0, 0); }

bool Thread::Join(std::uint32_t timeoutMs) {
    std::unique_lock lock(m_state->lock);
    const auto done = [&] { return m_state->finished; };
    if (timeoutMs == UINT32_MAX)
        m_state->ended.wait(lock, done);
    else if (!m_state->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), done))
        return false;
    if (!m_state->joined) {
        // Joining under the lock cannot deadlock: the thread sets finished in its last locked
        // section and needs the lock no more.
        m_state->thread.join();
        m_state->joined = true;
        std::lock_guard queues(detail::g_lock);
        detail::UnregisterLocked(m_id);
    }
    return true;
}

}  // namespace host

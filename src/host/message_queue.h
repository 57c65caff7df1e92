// The inside of the per-thread queues, shared by messages.cpp and thread.cpp.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "host/messages.h"

namespace host::detail {

struct Queue;

struct SentCall {
    enum class State { Waiting, Running, Done, NotServed, Abandoned };
    std::function<std::intptr_t()> fn;
    std::shared_ptr<Queue> sender;
    State state = State::Waiting;
    std::intptr_t result = 0;
};

struct Queue {
    ThreadId id = 0;
    std::deque<MSG> posts;
    std::deque<std::shared_ptr<SentCall>> sends;
    std::condition_variable cv;
    std::atomic<bool> quit{false};
    bool alive = true;          // the thread has not ended
    bool shuttingDown = false;  // sends are not served any more
    int servingDepth = 0;       // sends being served, nested
    int suspendCount = 0;
};

// Guards every field of every queue but quit.
extern std::mutex g_lock;

std::shared_ptr<Queue> NewQueueLocked();
void UnregisterLocked(ThreadId id);
// Makes queue the calling thread's own (a new host::Thread's first step).
void AdoptQueue(std::shared_ptr<Queue> queue);
Queue& SelfLocked();
// The thread has ended: sends waiting for it are answered "not served".
void MarkEndedLocked(Queue& q);
void ServeSendsLocked(Queue& q, std::unique_lock<std::mutex>& lock);
bool PostLocked(Queue& q, const MSG& m);

}  // namespace host::detail

/*
 * Carries posted messages and synchronous calls between threads, with one queue a thread and a
 * single lock over them. A post stays in its owner's queue until PeekMessage removes it.
 * SendMessage goes through CallOnThread, which queues a call and blocks; the owner runs it the
 * next time it peeks, waits for messages, sleeps for more than 0 ms or itself waits on a call,
 * then wakes the sender. Window procedures and sent calls run with the lock released, since they
 * may come back into these functions. WM_QUIT also sets a flag that ends sleeps and the wait at
 * the suspend gate.
 */
#include "host/messages.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "host/message_queue.h"

namespace host {

namespace detail {

// One lock for every queue: the hand-over between a sender and an owner
// touches both queues, and the few threads of the game never contend for long.
std::mutex g_lock;

namespace {

// The owner is the thread that created the handle; it gets the window's posts and runs its sends.
struct WindowRecord {
    WNDPROC proc = nullptr;
    void* userData = nullptr;
    ThreadId owner = 0;
};

std::unordered_map<ThreadId, std::shared_ptr<Queue>> g_queues;
std::unordered_map<HWND, WindowRecord> g_windows;
// Starts above 0, which stands for "no thread" in the owner lookups.
ThreadId g_nextThreadId = 0x1000;
// Handles run 0x10000, 0x10010 and so on. The counter only grows, so an old handle does not come
// to name a newer window.
std::uintptr_t g_nextWindow = 0x10000;

// A thread that made its queue on first use drops it when it ends.
struct LazyQueueOwner {
    std::shared_ptr<Queue> queue;
    ~LazyQueueOwner() {
        if (!queue) return;
        std::lock_guard lock(g_lock);
        MarkEndedLocked(*queue);
        g_queues.erase(queue->id);
    }
};

thread_local std::shared_ptr<Queue> t_queue;
thread_local LazyQueueOwner t_lazyOwner;

std::shared_ptr<Queue> FindLocked(ThreadId id) {
    const auto it = g_queues.find(id);
    return it == g_queues.end() ? nullptr : it->second;
}

// A null filter takes every window and a range of 0 to 0 every message. WM_QUIT is posted with a
// null hwnd, so a window filter passes over it, as does a range that leaves it out.
bool IsEligible(const Queue& q, const MSG& m, HWND filter, UINT min, UINT max) {
    if (filter != nullptr && m.hwnd != filter) return false;
    if ((min != 0 || max != 0) && (m.message < min || m.message > max)) return false;
    // A close waits until the send being served is answered.
    if (m.message == WM_CLOSE && q.servingDepth > 0) return false;
    return true;
}

bool HasEligiblePostLocked(const Queue& q) {
    for (const MSG& m : q.posts)
        if (IsEligible(q, m, nullptr, 0, 0)) return true;
    return false;
}

}  // namespace

std::shared_ptr<Queue> NewQueueLocked() {
    auto q = std::make_shared<Queue>();
    q->id = g_nextThreadId++;
    g_queues.emplace(q->id, q);
    return q;
}

void UnregisterLocked(ThreadId id) { g_queues.erase(id); }

// Must come before the thread's first SelfLocked, or the thread would change its id. t_lazyOwner
// stays empty, so an adopted queue is not marked ended or unregistered by the thread-local
// destructor.
void AdoptQueue(std::shared_ptr<Queue> queue) { t_queue = std::move(queue); }

// Makes the queue on first use, so any thread can call in without setting up. The caller must hold
// g_lock.
Queue& SelfLocked() {
    if (!t_queue) {
        t_queue = NewQueueLocked();
        t_lazyOwner.queue = t_queue;
    }
    return *t_queue;
}

// Only waiting calls are answered here; a running one has already left the queue, and an abandoned
// one has no sender waiting.
void MarkEndedLocked(Queue& q) {
    q.alive = false;
    for (auto& call : q.sends) {
        if (call->state != SentCall::State::Waiting) continue;
        call->state = SentCall::State::NotServed;
        if (call->sender) call->sender->cv.notify_all();
    }
    q.sends.clear();
}

// Runs the queued calls in order of arrival until none is left. The lock is dropped around each
// one, so the caller must not rely on queue contents it read before.
void ServeSendsLocked(Queue& q, std::unique_lock<std::mutex>& lock) {
    while (!q.sends.empty()) {
        std::shared_ptr<SentCall> call = q.sends.front();
        q.sends.pop_front();
        // The sender may have given up while the call was queued; what it lent the call may be
        // gone by now.
        if (call->state != SentCall::State::Waiting) continue;
        call->state = SentCall::State::Running;
        // Holds back WM_CLOSE for message loops run inside the call. It is a count because a call
        // may serve further sends.
        ++q.servingDepth;
        lock.unlock();
        const std::intptr_t result = call->fn();
        lock.lock();
        --q.servingDepth;
        call->result = result;
        call->state = SentCall::State::Done;
        if (call->sender) call->sender->cv.notify_all();
        // A close held back during the send may now be taken.
        q.cv.notify_all();
    }
}

bool PostLocked(Queue& q, const MSG& m) {
    q.posts.push_back(m);
    // The flag is set besides the post, and taking the WM_QUIT with PeekMessage does not clear it.
    if (m.message == WM_QUIT) q.quit.store(true);
    q.cv.notify_all();
    return true;
}

}  // namespace detail

using namespace detail;

ThreadId CurrentThreadId() {
    std::lock_guard lock(g_lock);
    return SelfLocked().id;
}

HWND CreateWindowHandle(WNDPROC proc, void* userData) {
    std::lock_guard lock(g_lock);
    const ThreadId owner = SelfLocked().id;
    HWND hwnd = reinterpret_cast<HWND>(g_nextWindow);
    g_nextWindow += 0x10;
    g_windows.emplace(hwnd, WindowRecord{proc, userData, owner});
    return hwnd;
}

void DestroyWindowHandle(HWND hwnd) {
    std::lock_guard lock(g_lock);
    g_windows.erase(hwnd);
}

bool IsWindow(HWND hwnd) {
    std::lock_guard lock(g_lock);
    return g_windows.count(hwnd) != 0;
}

void* GetWindowUserData(HWND hwnd) {
    std::lock_guard lock(g_lock);
    const auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second.userData;
}

WNDPROC GetWindowProc(HWND hwnd) {
    std::lock_guard lock(g_lock);
    const auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? nullptr : it->second.proc;
}

// Returns the procedure replaced, or null for an unknown handle.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    std::lock_guard lock(g_lock);
    const auto it = g_windows.find(hwnd);
    if (it == g_windows.end()) return nullptr;
    const WNDPROC old = it->second.proc;
    it->second.proc = proc;
    return old;
}

ThreadId GetWindowThreadId(HWND hwnd) {
    std::lock_guard lock(g_lock);
    const auto it = g_windows.find(hwnd);
    return it == g_windows.end() ? 0 : it->second.owner;
}

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(g_lock);
    const auto it = g_windows.find(hwnd);
    if (it == g_windows.end()) return false;
    const auto q = FindLocked(it->second.owner);
    return q && PostLocked(*q, MSG{hwnd, message, wParam, lParam});
}

bool PostThreadMessage(ThreadId thread, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(g_lock);
    const auto q = FindLocked(thread);
    return q && PostLocked(*q, MSG{nullptr, message, wParam, lParam});
}

void PostQuitMessage(int exitCode) {
    std::lock_guard lock(g_lock);
    PostLocked(SelfLocked(), MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0});
}

// Runs fn on the given thread and waits for its result. Empty means that fn was not run: the
// thread is unknown, ended or closing, or the caller was asked to quit first. On the caller's own
// thread fn runs at once, without the queue.
std::optional<std::intptr_t> CallOnThread(ThreadId thread, std::function<std::intptr_t()> fn) {
    std::unique_lock lock(g_lock);
    Queue& self = SelfLocked();
    if (thread == self.id) {
        lock.unlock();
        return fn();
    }
    const auto target = FindLocked(thread);
    if (!target || !target->alive || target->shuttingDown) return std::nullopt;

    auto call = std::make_shared<SentCall>();
    call->fn = std::move(fn);
    // Shared ownership keeps the sender's condition variable alive for the owner's notify.
    call->sender = t_queue;
    target->sends.push_back(call);
    target->cv.notify_all();

    for (;;) {
        switch (call->state) {
            case SentCall::State::Done: return call->result;
            case SentCall::State::NotServed: return std::nullopt;
            case SentCall::State::Waiting:
                // Asked to quit before the owner took it: give up. Once the
                // handler runs it may use what the sender lent it, so that
                // wait is kept to the end.
                if (self.quit.load()) {
                    call->state = SentCall::State::Abandoned;
                    return std::nullopt;
                }
                break;
            default: break;
        }
        // Serving the calls sent here while waiting lets two threads send to each other without
        // both blocking for good.
        if (!self.sends.empty()) {
            ServeSendsLocked(self, lock);
            continue;
        }
        // Posts wake this wait too, so the loop looks at the call's state again each time.
        self.cv.wait(lock);
    }
}

// Returns 0 both for an unserved send and for a procedure that answers 0; served tells them apart.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* served) {
    ThreadId owner = 0;
    {
        std::lock_guard lock(g_lock);
        const auto it = g_windows.find(hwnd);
        if (it != g_windows.end()) owner = it->second.owner;
    }
    std::optional<std::intptr_t> result;
    if (owner != 0) {
        result = CallOnThread(owner, [=]() -> std::intptr_t {
            // Looked up only when the owner takes the call, so a procedure changed in the meantime
            // is the one that runs. If the window is gone by then, the result is 0 and still
            // counts as served.
            WNDPROC proc = nullptr;
            {
                std::lock_guard lock(g_lock);
                const auto it = g_windows.find(hwnd);
                if (it != g_windows.end()) proc = it->second.proc;
            }
            return proc ? proc(hwnd, message, wParam, lParam) : 0;
        });
    }
    if (served) *served = result.has_value();
    return result.value_or(0);
}

bool PeekMessage(MSG* msg, HWND filter, UINT min, UINT max, UINT remove) {
    std::unique_lock lock(g_lock);
    Queue& q = SelfLocked();
    // Done before the search, because it drops the lock and the posts may change; from here on the
    // lock is held and the iterators stay valid.
    ServeSendsLocked(q, lock);
    for (auto it = q.posts.begin(); it != q.posts.end(); ++it) {
        if (!IsEligible(q, *it, filter, min, max)) continue;
        if (msg) *msg = *it;
        if (remove & PM_REMOVE) q.posts.erase(it);
        return true;
    }
    return false;
}

// True when a post can be taken, false at the timeout. Sends are served along the way but do not
// end the wait; a timeout of 0 only serves and looks.
bool WaitMessage(std::uint32_t timeoutMs) {
    std::unique_lock lock(g_lock);
    Queue& q = SelfLocked();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        ServeSendsLocked(q, lock);
        if (HasEligiblePostLocked(q)) return true;
        if (q.cv.wait_until(lock, deadline) == std::cv_status::timeout) {
            // A send may have arrived just as the time ran out.
            ServeSendsLocked(q, lock);
            return HasEligiblePostLocked(q);
        }
    }
}

// Calls the procedure on the calling thread, whoever owns the window. Messages for a destroyed
// handle, or with none, give 0.
LRESULT DispatchMessage(const MSG& msg) {
    WNDPROC proc = nullptr;
    {
        std::lock_guard lock(g_lock);
        const auto it = g_windows.find(msg.hwnd);
        if (it != g_windows.end()) proc = it->second.proc;
    }
    return proc ? proc(msg.hwnd, msg.message, msg.wParam, msg.lParam) : 0;
}

bool QuitRequested() {
    std::lock_guard lock(g_lock);
    return SelfLocked().quit.load();
}

namespace {
bool PassGateLocked(Queue& q, std::unique_lock<std::mutex>& lock) {
    // Quit opens the gate as well, so a suspended thread can still end. No sends are served while
    // it is held here.
    q.cv.wait(lock, [&] { return q.suspendCount == 0 || q.quit.load(); });
    return !q.quit.load();
}
}  // namespace

// False means that the thread was asked to quit, which also cuts the sleep short. Sleep(0) serves
// no sends and only passes the suspend gate.
bool Sleep(std::uint32_t ms) {
    std::unique_lock lock(g_lock);
    Queue& q = SelfLocked();
    if (ms > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // A thread that sleeps while another waits for it (a join polled in
        // 1 ms steps) still answers that one's sends.
        for (;;) {
            ServeSendsLocked(q, lock);
            // Tested again after serving, since a call just run may have posted the quit.
            if (q.quit.load()) break;
            if (!q.cv.wait_until(lock, deadline, [&] { return q.quit.load() || !q.sends.empty(); })) break;
        }
    }
    return PassGateLocked(q, lock);
}

bool PassSuspendGate() {
    std::unique_lock lock(g_lock);
    return PassGateLocked(SelfLocked(), lock);
}

// From here on the thread refuses sends, and those still waiting return empty to their senders. A
// call already running goes on to its end, and posts are still accepted.
void BeginShutdown(ThreadId thread) {
    std::lock_guard lock(g_lock);
    const auto q = FindLocked(thread);
    if (!q) return;
    q->shuttingDown = true;
    for (auto& call : q->sends) {
        if (call->state != SentCall::State::Waiting) continue;
        call->state = SentCall::State::NotServed;
        if (call->sender) call->sender->cv.notify_all();
    }
    q->sends.clear();
}

bool IsShuttingDown(ThreadId thread) {
    std::lock_guard lock(g_lock);
    const auto q = FindLocked(thread);
    return q && q->shuttingDown;
}

// Only raises a count: the thread runs on until it next reaches Sleep or PassSuspendGate. Two
// suspends need two resumes.
bool SuspendThread(ThreadId thread) {
    std::lock_guard lock(g_lock);
    const auto q = FindLocked(thread);
    if (!q) return false;
    ++q->suspendCount;
    return true;
}

bool ResumeThread(ThreadId thread) {
    std::lock_guard lock(g_lock);
    const auto q = FindLocked(thread);
    if (!q) return false;
    // A resume without a suspend leaves the count at 0, so it does not cancel a later suspend.
    if (q->suspendCount > 0) --q->suspendCount;
    q->cv.notify_all();
    return true;
}

}  // namespace host

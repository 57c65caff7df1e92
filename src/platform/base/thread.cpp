#include "platform/base/thread.h"

#include <cstdlib>
#include <thread>

#include "host/messages.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"

cThread::~cThread() { Exit(); }

std::shared_ptr<host::Thread> cThread::Handle() const {
    std::lock_guard lock(m_Lock);
    return m_hThread;
}

bool cThread::Start(Routine routine, void* argument) {
    std::lock_guard lock(m_Lock);
    // The close path joins every thread it knows of; one started behind it
    // would outlive the window and the objects its body uses.
    if (g_bClosing.load()) {
        Log("cThread::Start refused: the program is closing");
        return false;
    }
    if (m_hThread) {
        if (!m_hThread->Finished()) {
            Log("cThread::Start refused: thread %u is still running", m_dwThreadId.load());
            return false;
        }
        // Ended but never joined: close it before starting anew.
        m_hThread->Join();
        m_hThread.reset();
    }
    m_hThread = host::Thread::Start([routine, argument] { return routine(argument); });
    if (!m_hThread) return false;
    m_dwThreadId.store(m_hThread->Id());
    return true;
}

void cThread::Close(const std::shared_ptr<host::Thread>& thread) {
    {
        std::lock_guard lock(m_Lock);
        if (m_hThread == thread) m_hThread.reset();
    }
    thread->Join();
}

void cThread::Wait() {
    const auto thread = Handle();
    if (!thread) return;
    // A waiter that is itself asked to quit stops waiting; whoever stops this
    // thread closes it then.
    while (!thread->Finished())
        if (!host::Sleep(1)) return;
    Close(thread);
}

bool cThread::Suspend() {
    const auto thread = Handle();
    return !thread || host::SuspendThread(thread->Id());
}

bool cThread::Resume() {
    const auto thread = Handle();
    return !thread || host::ResumeThread(thread->Id());
}

void cThread::Exit() {
    const auto thread = Handle();
    if (!thread) return;
    Resume();
    ErrLogF("Exit A");
    thread->RequestQuit();
    ErrLogF("Exit B");
    ErrLogF("Exit C");
    // No thread is ever killed: it is asked again every millisecond, and one
    // that has not ended after the limit ends the process. User data is whole
    // on disk at every moment, so nothing is lost.
    const auto start = std::chrono::steady_clock::now();
    while (!thread->Join(1)) {
        thread->RequestQuit();
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(kThreadExitLimitMs)) {
            Log("Thread %u did not end when asked to; the program ends now", thread->Id());
            std::_Exit(0);
        }
    }
    ErrLogF("Exit D");
    Close(thread);
    ErrLogF("Exit E");
}

bool PostStartMessage(cThread& thread, bool yieldBetween) {
    if (!thread.IsRunning()) {
        Log("A thread could not be started; the program closes");
        PostCloseToMainWindow();
        return false;
    }
    while (!host::PostThreadMessage(thread.m_dwThreadId.load(), WM_APP, 0, 0))
        if (yieldBetween) std::this_thread::yield();
    return true;
}

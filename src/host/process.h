// Process services: the single-instance lock and the editor link, both kept
// in the per-user runtime folder ($XDG_RUNTIME_DIR, else a private folder
// made with mode 0700), so another user can neither block nor spoof them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace host {

std::string RuntimeFolder();

// A named lock held while the object lives. TryAcquire gives null when
// another process holds it (alreadyHeld true) or it cannot be made.
class InstanceLock {
public:
    static std::unique_ptr<InstanceLock> TryAcquire(std::string_view cp932Name, bool* alreadyHeld);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    explicit InstanceLock(int fd) : m_fd(fd) {}
    int m_fd;
};

// The socket the editor listens on, in the runtime folder.
std::string EditorSocketPath();

// One notice to the editor: the game's window id and the copied data
// {dwData, cbData 4, the 32-bit value}, as 16 little-endian bytes. Never
// blocks; with no editor listening it goes nowhere.
void SendEditorNotice(std::uint32_t windowId, std::uint32_t dwData, std::uint32_t value);

}  // namespace host

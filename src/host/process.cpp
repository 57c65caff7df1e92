/*
 * Picks a per-user runtime folder and builds two things on it: a lock file, held through flock for
 * the life of an InstanceLock, and the path of a Unix datagram socket for short notices.
 * RuntimeFolder works the folder out anew on each call and gives an empty string when the fallback
 * name belongs to someone else; TryAcquire then makes no lock.
 */
#include "host/process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "host/cp932.h"
#include "host/log_sink.h"

namespace host {

std::string RuntimeFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
    const std::string folder = "/tmp/quorvel-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder;
    // A folder of that name made by someone else is not ours to trust.
    struct stat info {};
    // lstat does not follow a symbolic link, so a link under this name fails the S_ISDIR test.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        LogLineF("The runtime folder %s is not this user's own", folder.c_str());
        return {};
    }
    chmod(folder.c_str(), 0700);
    return folder;
}

std::unique_ptr<InstanceLock> InstanceLock::TryAcquire(std::string_view cp932Name, bool* alreadyHeld) {
    *alreadyHeld = false;
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return nullptr;
    const std::string path = folder + "/" + Cp932ToUtf8Lossy(cp932Name) + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        LogLineF("The instance lock %s cannot be opened: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    // LOCK_NB returns at once instead of waiting. Only EWOULDBLOCK means another holder; other
    // errors leave alreadyHeld false. errno is read before close can change it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        *alreadyHeld = errno == EWOULDBLOCK;
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

// Closing the descriptor releases the flock; the file stays on disk and is opened again next time.
InstanceLock::~InstanceLock() { close(m_fd); }

std::string EditorSocketPath() { return RuntimeFolder() + "/Quorvel-editor.sock"; }

void SendEditorNotice(std::uint32_t windowId, std::uint32_t dwData, std::uint32_t value) {
    const std::string path = EditorSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    unsigned char message[16];
    const std::uint32_t words[4] = {windowId, dwData, 4, value};
    // Low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02 01.
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b) message[w * 4 + b] = static_cast<unsigned char>(words[w] >> (8 * b));
    sendto(fd, message, sizeof message, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(fd);
}

}  // namespace host

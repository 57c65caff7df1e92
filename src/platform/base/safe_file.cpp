/*
 * Saves a file by writing its bytes under a numbered temporary name and letting the rename run
 * only once WriteAndClose has reported success. Each failure after the open removes the temporary
 * file and logs both names, so a caller needs only the bool.
 */
#include "platform/base/safe_file.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "host/paths.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"

namespace {

// Two saves of one file at the same moment must not share a temporary file.
std::atomic<std::uint32_t> g_nTempSerial{0};

// The steps do not short-circuit: the file is closed even when the write or flush failed. An empty
// span skips fwrite and still leaves a zero-length file.
bool WriteAndClose(std::FILE* file, std::span<const std::uint8_t> bytes) {
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return written && flushed && closed;
}

}  // namespace

bool WriteFileAtomic(std::string_view path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) return false;
    const std::string target(path);
    std::string temp;
    // fetch_add hands back the old value, so the first save of "a.dat" goes through "a.dat.tmp0".
    StrFormat(temp, "%s.tmp%u", target.c_str(), g_nTempSerial.fetch_add(1));

    std::FILE* file = host::OpenFile(temp, "wb");
    if (file == nullptr) {
        Log("Cannot create \"%s\": \"%s\" is not saved", temp.c_str(), target.c_str());
        return false;
    }
    if (!WriteAndClose(file, bytes)) {
        host::RemoveFile(temp);
        Log("Cannot write \"%s\": \"%s\" is not saved", temp.c_str(), target.c_str());
        return false;
    }
    if (!host::RenameFile(temp, target)) {
        host::RemoveFile(temp);
        Log("Cannot rename \"%s\" to \"%s\": it is not saved", temp.c_str(), target.c_str());
        return false;
    }
    return true;
}

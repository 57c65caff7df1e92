// Writing user data so that a failed write loses nothing: the bytes go to a
// temporary file in the target's folder, which is flushed and closed and then
// renamed over the target in one step. Every writer of user data (options,
// save slots, rankings, replays, any record file) goes through this.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// path is a Windows-form path. False when the temporary file cannot be made,
// written, flushed or closed, or the rename fails; the temporary file is then
// removed and the old target is left as it was.
bool WriteFileAtomic(std::string_view path, std::span<const std::uint8_t> bytes);

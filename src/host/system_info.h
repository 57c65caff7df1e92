// What the machine tells about itself, for the system report.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct SystemInfo {
    std::string osName;       // "Linux"
    std::string osRelease;    // "6.1.0-28-amd64 (Debian GNU/Linux 12 (bookworm))"
    std::string cpuVendor;    // up to 12 characters, empty when unknown
    std::string cpuBrand;     // up to 48 characters, empty when unknown
    double cpuClockHz = 0;
    std::uint64_t memTotal = 0, memFree = 0;
    std::uint64_t virtualTotal = 0, virtualFree = 0;
    std::uint64_t diskFree = 0;  // of the current folder's file system
};

SystemInfo QuerySystemInfo();

// The refresh rate of the display the game window is on; 0 when unknown
// (no video set up, or a driver that does not tell).
int DisplayRefreshRate();

}  // namespace host

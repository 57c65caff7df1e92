/*
 * Gathers a report on the machine from /etc/os-release, /proc/cpuinfo, the CPUID instruction and
 * system calls. QuerySystemInfo copies the fixed facts, which MachineFacts collects on the first
 * call, and then reads memory and disk figures afresh. A source that cannot be read leaves its
 * fields empty or zero, so the caller gets a partial report rather than an error.
 */
#include "host/system_info.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <SDL.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace host {
namespace {

std::string DistributionName() {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        std::string value = line.substr(12);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

void ReadCpuId(SystemInfo& info) {
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(0, &a, &b, &c, &d) && a != 0) {
        char vendor[13]{};
        // CPUID leaf 0 spreads the vendor text over EBX, EDX, ECX in that order, hence b, d, c.
        // The 13th byte stays zero and ends the string.
        std::memcpy(vendor + 0, &b, 4);
        std::memcpy(vendor + 4, &d, 4);
        std::memcpy(vendor + 8, &c, 4);
        info.cpuVendor = vendor;
    }
    // Leaf 0x80000000 reports the highest extended leaf. The brand text needs 0x80000002 to
    // 0x80000004, 16 bytes from each, 48 in all.
    if (__get_cpuid(0x80000000, &a, &b, &c, &d) && a >= 0x80000004) {
        char brand[49]{};
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            __get_cpuid(0x80000002 + leaf, &a, &b, &c, &d);
            std::memcpy(brand + leaf * 16 + 0, &a, 4);
            std::memcpy(brand + leaf * 16 + 4, &b, 4);
            std::memcpy(brand + leaf * 16 + 8, &c, 4);
            std::memcpy(brand + leaf * 16 + 12, &d, 4);
        }
        info.cpuBrand = brand;
    }
#else
    (void)info;
#endif
}

double CpuClockHz() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The first processor listed decides: "cpu MHz : 2400.000" gives 2.4e9.
        return std::strtod(line.c_str() + colon + 1, nullptr) * 1e6;
    }
    return 0;
}

// What never changes while the program runs is read from the system once.
SystemInfo MachineFacts() {
    SystemInfo info;
    utsname names{};
    if (uname(&names) == 0) {
        info.osName = names.sysname;
        info.osRelease = names.release;
    }
    if (const std::string distribution = DistributionName(); !distribution.empty())
        info.osRelease += " (" + distribution + ")";
    ReadCpuId(info);
    info.cpuClockHz = CpuClockHz();
    return info;
}

}  // namespace

SystemInfo QuerySystemInfo() {
    static const SystemInfo facts = MachineFacts();
    SystemInfo info = facts;
    struct sysinfo memory {};
    if (sysinfo(&memory) == 0) {
        // The memory counts are in units of mem_unit bytes; a 64-bit unit makes the products below
        // 64 bits wide too.
        const std::uint64_t unit = memory.mem_unit;
        info.memTotal = memory.totalram * unit;
        info.memFree = (memory.freeram + memory.bufferram) * unit;
        info.virtualTotal = (memory.totalram + memory.totalswap) * unit;
        info.virtualFree = (memory.freeram + memory.bufferram + memory.freeswap) * unit;
    }
    struct statvfs disk {};
    if (statvfs(".", &disk) == 0) info.diskFree = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    return info;
}

int DisplayRefreshRate() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace host

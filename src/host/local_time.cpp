/*
 * Reads the system's real-time clock and breaks it down into local calendar fields, unless a fixed
 * time has been set. The fixed time is shared by all threads and is read and written only under
 * its mutex.
 */
#include "host/local_time.h"

#include <ctime>
#include <mutex>

#include <time.h>

namespace host {
namespace {

std::mutex g_FixedMutex;
std::optional<SYSTEMTIME> g_Fixed;

}  // namespace

SYSTEMTIME GetLocalTime() {
    {
        const std::lock_guard<std::mutex> lock(g_FixedMutex);
        if (g_Fixed) return *g_Fixed;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::time_t seconds = now.tv_sec;
    std::tm local{};
    SYSTEMTIME time;
    // On failure the fields keep their zeros, so the month 0 marks a time that could not be worked
    // out.
    if (localtime_r(&seconds, &local) == nullptr) return time;
    // tm counts years from 1900 and months from 0: 125 and 0 become 2025 and 1.
    time.wYear = static_cast<WORD>(local.tm_year + 1900);
    time.wMonth = static_cast<WORD>(local.tm_mon + 1);
    time.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    time.wDay = static_cast<WORD>(local.tm_mday);
    time.wHour = static_cast<WORD>(local.tm_hour);
    time.wMinute = static_cast<WORD>(local.tm_min);
    // A leap second shows as the last second of its minute.
    time.wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
    time.wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
    return time;
}

void SetFixedLocalTime(std::optional<SYSTEMTIME> time) {
    const std::lock_guard<std::mutex> lock(g_FixedMutex);
    g_Fixed = time;
}

}  // namespace host

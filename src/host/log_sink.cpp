/*
 * Passes each line to the installed sink unchanged, in CP932, or without a sink writes it to
 * standard error as UTF-8. LogLineF formats first and then takes the same path.
 */
#include "host/log_sink.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "host/cp932.h"
#include "host/format.h"

namespace host {
namespace {
std::atomic<LogSink> g_sink{nullptr};
}

void SetLogSink(LogSink sink) { g_sink.store(sink); }

void LogLine(std::string_view cp932Line) {
    // Loaded once, so that the pointer tested is the one called even if another thread changes the
    // sink in between.
    if (LogSink sink = g_sink.load()) {
        sink(cp932Line);
        return;
    }
    const std::string utf8 = Cp932ToUtf8Lossy(cp932Line);
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

void LogLineF(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    LogLine(text);
}

}  // namespace host

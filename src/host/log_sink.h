// Where the host layer writes its own log lines (refused input, missing
// devices). The platform layer points it at the report log; until then lines
// go to standard error.
#pragma once

#include <string_view>

namespace host {

using LogSink = void (*)(std::string_view cp932Line);

void SetLogSink(LogSink sink);
// One line, CP932 text, no line end.
void LogLine(std::string_view cp932Line);
// printf-style; formatted without any fixed-size limit.
void LogLineF(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace host

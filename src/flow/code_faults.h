// The faults of an author's code text that the evaluator refuses without a
// message box (a write through no storage, a text too long or too deep): one
// report-log line with the text's head, and the error flag.
#pragma once

#include <cstddef>
#include <string_view>

// How much of the text the log line shows, cut on a character boundary.
inline constexpr std::size_t kCodeLogLength = 200;

void CodeStop(std::string_view code, const char* what);

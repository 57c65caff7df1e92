/*
 * Formats in two passes, one to measure and one to write; the first walks a copy because a va_list
 * can be used only once.
 */
#include "host/format.h"

#include <cstdio>

namespace host {

std::string FormatV(const char* format, std::va_list args) {
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A formatting error gives a negative length and so an empty string.
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

}  // namespace host

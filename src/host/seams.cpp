/*
 * Reads environment variables, treating an empty one as unset, and keeps the headless answer from
 * the first call for the whole run.
 */
#include "host/seams.h"

#include <cstdlib>
#include <cstring>

namespace host {

std::optional<std::string> SeamValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

bool Headless() {
    static const bool headless = [] {
        const auto value = SeamValue("QUORVEL_HEADLESS");
        return value && *value == "1";
    }();
    return headless;
}

}  // namespace host

// The environment variables that drive whole-program test runs. They are read
// once and stay stable, because every end-to-end test relies on them.
#pragma once

#include <optional>
#include <string>

namespace host {

// QUORVEL_HEADLESS=1: dummy video and audio, active at once, message boxes
// logged and answered with their default button.
bool Headless();

// The value of an environment variable, empty when unset.
std::optional<std::string> SeamValue(const char* name);

}  // namespace host

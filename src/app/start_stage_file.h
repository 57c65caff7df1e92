// Starting a stage file on its own: a free play, or the test play of the
// start file (kind 1).
#pragma once

#include <cstdint>
#include <string_view>

bool StartStageFile(std::string_view path, std::int32_t kind);

// The blend tables of "bmp\hbt\": read for a colour scheme.
#include "fuzz_target.h"
#include "platform/display/effects.h"

namespace {

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput("bmp\\hbt\\hbt00.dat", input);
    LoadBlendTable(0);
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"blend_table", {"bmp/hbt/hbt0[0-2].dat"}, nullptr, nullptr, &Run})

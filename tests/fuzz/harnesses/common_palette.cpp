// "data\CommonPalette.ghue7", read in place as start-up reads it: its
// templates are looked up in the list being read.
#include "data/common_palette/common_palette.h"
#include "fuzz_target.h"

namespace {

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput("data\\CommonPalette.ghue7", input);
    g_CommonPalette = cCommonPalette();
    g_CommonPalette.Load("data\\CommonPalette.ghue7");
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"common_palette", {"default/CommonPalette.ghue7"}, nullptr, &fuzzing::LoadSampleProject, &Run})

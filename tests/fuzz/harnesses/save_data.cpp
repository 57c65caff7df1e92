// Save slots and the challenge file: one reader serves the slots, the slot
// list and the challenge records, so a slot read whole stands for them all.
#include "app/save_data.h"
#include "fuzz_target.h"

namespace {

void WriteSeeds(const std::string& folder) {
    cSaveData data;
    data.Clear();
    data.SetStageFile("data\\lvl7\\Stage02-1.lvl7_000");
    data.SetStageResult("Stage01-1.", 1234);
    data.Save(folder + "Story01.dat");
    cSaveData empty;
    empty.Save(folder + "Challenge.dat");
}

void Run(std::span<const std::uint8_t> input) {
    std::string slot;
    MakeSaveFileName(slot, 0);
    fuzzing::WriteInput(slot, input);
    cSaveData data;
    data.LoadSlot(0);
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"save_data", {}, &WriteSeeds, &fuzzing::LoadSampleProject, &Run})

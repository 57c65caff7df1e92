// Stage files: the marker test, then the stage loader thread's body (here on
// the fuzzer's own thread), reading into g_StageData in place against the
// sample project, with every conversion and normalisation.
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "data/stage/stage_read_cancel.h"
#include "fuzz_target.h"

namespace {

constexpr const char* kPath = "data\\lvl7\\Fuzz.lvl7_000";

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput(kPath, input);
    g_StageData = cStageData();
    if (!CheckStageFile(kPath)) return;
    g_strStageFileName = kPath;
    ClearStageReadCancel();
    if (StageLoadThread() != 0) g_StageData.HasHero();
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"stage", {"default/lvl7/*.lvl7_*"}, nullptr, &fuzzing::LoadSampleProject, &Run})

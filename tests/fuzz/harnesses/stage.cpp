// Stage files: the marker test, then the stage loader thread's body (here on
// the fuzzer's own thread), reading into g_StageData in place against the
// sample project, with every conversion and normalisation.
#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "data/stage/stage_read_cancel.h"
#include "fuzz_target.h"

namespace {

constexpr const char* kPath = "data\\lvl7\\Fuzz.lvl7_000";

// A stage of a few placements beside the sample's whole ones: small inputs
// are read many times faster.
void WriteSeeds(const std::string& folder) {
    cStageData stage;
    cCharaData hero;
    hero.m_nKind = 0;
    hero.m_nImage = 1;
    stage.m_Charas.push_back(hero);
    cBlockData block;
    block.m_nImage = 1;
    stage.m_Blocks.push_back(block);
    stage.Save(folder + "Small.lvl7_000");
}

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput(kPath, input);
    g_StageData = cStageData();
    if (!CheckStageFile(kPath)) return;
    g_strStageFileName = kPath;
    ClearStageReadCancel();
    if (StageLoadThread() != 0) g_StageData.HasHero();
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"stage", {"default/lvl7/*.lvl7_*"}, &WriteSeeds, &fuzzing::LoadSampleProject, &Run})

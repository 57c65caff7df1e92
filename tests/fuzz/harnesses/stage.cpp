// Stage files: the marker test, then the stage loader thread's body (here on
// the fuzzer's own thread), reading into g_StageData in place against the
// sample project, with every conversion and normalisation.
#include <filesystem>

#include "data/stage/stage_data.h"
#include "data/stage/stage_file.h"
#include "data/stage/stage_read_cancel.h"
#include "fuzz_target.h"

namespace {

constexpr const char* kPath = "data\\lvl7\\Fuzz.lvl7_000";

// The sample's stages, their palettes whole but their placements cut to a
// few of each kind: a stage is read at the pace of its records, and these
// seeds keep the variety of the sample's at a fraction of its bytes.
constexpr std::size_t kPlacedKept = 16;

void WriteSeeds(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(fuzzing::SampleGame() / "default" / "lvl7")) {
        const std::string name = entry.path().filename().string();
        cStageData stage;
        if (!stage.Load("data\\lvl7\\" + name)) continue;
        if (stage.m_Blocks.size() > kPlacedKept) stage.m_Blocks.resize(kPlacedKept);
        if (stage.m_Items.size() > kPlacedKept) stage.m_Items.resize(kPlacedKept);
        stage.Save(folder + "Cut-" + name);
    }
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

QUORVEL_FUZZ_HARNESS({"stage", {}, &WriteSeeds, &fuzzing::LoadSampleProject, &Run})

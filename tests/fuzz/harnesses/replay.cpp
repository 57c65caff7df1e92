// Replay files: a stage, its key log and the play data at its start, read
// into copies and taken only when whole, against the sample project; a log
// taken is then played to its end.
#include <filesystem>

#include "app/replay.h"
#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "fuzz_target.h"

namespace {

constexpr const char* kPath = "user_data\\kyl7\\Fuzz_00.kyl7_217";

// The sample's test yard with a short log of every kind of run: a small
// stage keeps the inputs small.
void WriteSeeds(const std::string& folder) {
    cStageData stage;
    if (!stage.Load("data\\lvl7\\Yard-1.lvl7_000")) return;
    cReplayData log;
    log.m_nSeed = 12345;
    for (std::uint16_t frame = 0; frame < 200; ++frame)
        log.AddFrame(static_cast<std::uint16_t>(frame / 30 % 4), static_cast<std::uint16_t>(frame % 7 == 0));
    cSaveData play;
    play.SetStageFile("data\\lvl7\\Yard-1.lvl7_000");
    SaveReplayFile(log, folder + "Yard_00.kyl7_217", stage, play);
}

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput(kPath, input);
    cReplayData log;
    cStageData stage;
    cSaveData play;
    if (!LoadReplayFile(log, kPath, stage, play)) return;
    std::uint16_t direction = 0, buttons = 0;
    // Every run is at least a frame, so the log ends within its total.
    for (std::int64_t frames = 0; frames < (std::int64_t{1} << 20) && !log.GetFrame(direction, buttons); ++frames) {
    }
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"replay", {}, &WriteSeeds, &fuzzing::LoadSampleProject, &Run})

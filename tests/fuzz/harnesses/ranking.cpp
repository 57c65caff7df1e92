// Ranking files: the reader that brings any file to five tables of 20
// entries, then the ranking window's texts of what it read.
#include "app/ranking.h"
#include "fuzz_target.h"

namespace {

constexpr const char* kStage = "data\\lvl7\\Fuzz.";

void WriteSeeds(const std::string& folder) {
    cRanking empty;
    empty.Save(folder + "Empty.rkg");
    cRanking filled;
    const std::int32_t values[] = {0, 1, -1, 2147483647, -2147483647 - 1, 12345};
    for (std::int32_t t = 0; t < kRankTableCount; ++t)
        for (const std::int32_t value : values) filled.m_Tables[static_cast<std::size_t>(t)].AddEntry("abc", value);
    filled.Save(folder + "Filled.rkg");
}

void Run(std::span<const std::uint8_t> input) {
    std::string path;
    if (!GetRankingPath(path, 2, kStage)) return;
    fuzzing::WriteInput(path, input);
    cRanking rankings;
    LoadRanking(rankings, 2, kStage);
    // What drawing reads: every place's value as its column shows it.
    std::string text;
    for (const cRankTable& table : rankings.m_Tables)
        for (const cRankEntry& entry : table.m_Entries) NumToStr(text, entry.m_nValue, 8, false, false);
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"ranking", {}, &WriteSeeds, nullptr, &Run})

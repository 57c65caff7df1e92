// The ten databases of "data\database\": the input stands for each of them,
// read in start-up's order, then the runtime tables are built from them.
#include "data/data_path.h"
#include "data/database/database.h"
#include "data/database/runtime_tables.h"
#include "fuzz_target.h"
#include "platform/base/record.h"

namespace {

// "data\database\AnimeSet.dat" and every second entry after it.
constexpr std::int32_t kFirstPath = 15, kLists = 10;

void SetUp() {
    g_nDataVersion = 217;
    g_bStripCR = 1;
}

void Run(std::span<const std::uint8_t> input) {
    for (std::int32_t i = 0; i < kLists; ++i) fuzzing::WriteInput(VecAt(g_DataPath, kFirstPath + 2 * i), input);
    g_Database = cDatabase();
    if (g_Database.Load()) BuildRuntimeTables();
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"database", {"default/database/*.dat"}, nullptr, &SetUp, &Run})

// "data\WorldMap.dat": the world map's reader, its sizes and upgrades.
#include "data/world_map/world_map_data.h"
#include "fuzz_target.h"

namespace {

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput("data\\WorldMap.dat", input);
    cWorldMapData map;
    map.Load("data\\WorldMap.dat");
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"world_map", {"default/WorldMap.dat"}, nullptr, &fuzzing::LoadSampleProject, &Run})

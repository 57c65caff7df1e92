// "data\System.dat": the system data's reader with its upgrades and checks,
// then the System.ini keys start-up takes from it.
#include "app/system_ini.h"
#include "data/system/system_data.h"
#include "fuzz_target.h"

namespace {

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput("data\\System.dat", input);
    cSystemData data;
    if (!data.Load("data\\System.dat")) return;
    cSystemIni ini;
    SetSystemIniDefault(&ini, data.m_IniKeys);
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"system_data", {"default/System.dat"}, nullptr, &fuzzing::LoadSampleProject, &Run})

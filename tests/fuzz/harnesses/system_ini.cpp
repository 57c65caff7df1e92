// "System.ini": its byte rules with the sample project's keys, then the
// screen-mode decision start-up makes from it.
#include "app/screen_mode.h"
#include "app/system_ini.h"
#include "data/system/system_data.h"
#include "fuzz_target.h"
#include "platform/base/log.h"

namespace {

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput("System.ini", input);
    cSystemIni ini;
    SetSystemIniDefault(&ini, g_SystemData.m_IniKeys);
    if (!LoadSystemIni("System.ini", &ini, g_SystemData.m_IniKeys)) SetSystemIniDefault(&ini, g_SystemData.m_IniKeys);
    DecideScreenMode(ini, g_SystemData.m_nColorMode != 0, 32, GetOSName(nullptr));
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"system_ini", {"System.ini"}, nullptr, &fuzzing::LoadSampleProject, &Run})

// "user_data\KeyConfig.dat": read over the defaults, then brought into range.
#include <cstdio>

#include "app/input.h"
#include "fuzz_target.h"
#include "host/paths.h"

namespace {

void WriteSeeds(const std::string& folder) {
    cKeyConfig config;
    SetDefaultKeyConfig(&config);
    if (std::FILE* file = host::OpenFile(folder + "KeyConfig.dat", "wb")) {
        // The file is the struct's raw bytes, so this seed is exactly sizeof config long.
        std::fwrite(&config, sizeof config, 1, file);
        std::fclose(file);
    }
}

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput("user_data\\KeyConfig.dat", input);
    cKeyConfig config;
    // A refused file falls back to the defaults, and the range check below then runs on either
    // outcome.
    if (!LoadKeyConfig("user_data\\KeyConfig.dat", &config)) SetDefaultKeyConfig(&config);
    ValidateKeyConfig(&config);
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"key_config", {}, &WriteSeeds, nullptr, &Run})

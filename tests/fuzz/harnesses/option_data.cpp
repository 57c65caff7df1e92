// "user_data\Option.dat": the options' reader, then brought into range.
#include "app/option_data.h"
#include "fuzz_target.h"

namespace {

void WriteSeeds(const std::string& folder) {
    cOptionData options;
    options.m_nVolume = 7;
    options.Save(folder + "Option.dat");
}

void Run(std::span<const std::uint8_t> input) {
    fuzzing::WriteInput("user_data\\Option.dat", input);
    cOptionData options;
    // A failed load may have filled some fields, so the object is replaced whole before Validate
    // sees it.
    if (!options.Load("user_data\\Option.dat")) options = cOptionData{};
    options.Validate();
}

}  // namespace

QUORVEL_FUZZ_HARNESS({"option_data", {}, &WriteSeeds, nullptr, &Run})

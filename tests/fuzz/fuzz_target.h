// One harness per reader of outside files: the reader's name, the sample
// game's files that seed it, and what it does with one input. A harness is one
// small file in tests/fuzz/harnesses/ ending in
//
//   QUORVEL_FUZZ_HARNESS({"stage", {"default/lvl7/*.lvl7_000"}, nullptr, &fuzzing::LoadSampleProject, &Run});
//
// The fuzz build (./build.sh fuzz, clang with libFuzzer) makes it a fuzzer of
// its own, fuzz_NAME; the test builds link every harness into one program,
// fuzz_regressions, that runs tests/fuzz/regressions/NAME/ through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace fuzzing {

struct Target {
    const char* name;
    // Files of the sample game that seed the corpus, relative to its folder;
    // the last component may hold '*' and '?'.
    std::vector<std::string> seeds;
    // Writes seeds the sample game has no file for (user data) with the
    // program's own writers, into folder (a Windows-form path ending in a
    // backslash, relative to the current folder); null when there are none.
    void (*writeSeeds)(const std::string& folder);
    // Once a process, before the first input; null when nothing is needed.
    void (*setUp)();
    // One input. A refusal is no failure: only a crash, a hang, a sanitizer
    // report or a runaway allocation is.
    void (*run)(std::span<const std::uint8_t> input);
};

// The process's set-up: a scratch folder as the current folder, host log lines
// dropped, the target's own set-up, then the seeds copied and written into
// QUORVEL_FUZZ_CORPUS when it is set. The sample game is the folder
// QUORVEL_FUZZ_PROJECT.
void Initialize(const Target& target);

// The sample project as the game has it after its start-up's reads: its
// databases with their runtime tables, the system data, the project's reading
// context and the common palette, read from a copy of its "default\" in the
// scratch folder's "data\".
void LoadSampleProject();

// Writes the input to a file: a Windows-form path relative to the scratch
// folder, as the game names its files.
void WriteInput(const std::string& path, std::span<const std::uint8_t> input);

// The sample game's folder (QUORVEL_FUZZ_PROJECT).
const std::filesystem::path& SampleGame();

// The test builds' table of harnesses.
bool Register(const Target& target);
const std::vector<Target>& Targets();

}  // namespace fuzzing

#ifdef QUORVEL_LIBFUZZER
#define QUORVEL_FUZZ_HARNESS(...)                                                          \
    static const fuzzing::Target kFuzzTarget = __VA_ARGS__;                                \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                   \
        fuzzing::Initialize(kFuzzTarget);                                                  \
        return 0;                                                                          \
    }                                                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {    \
        kFuzzTarget.run(std::span<const std::uint8_t>(data, size));                        \
        return 0;                                                                          \
    }
#else
#define QUORVEL_FUZZ_HARNESS(...) \
    namespace {                   \
    const bool kFuzzRegistered = fuzzing::Register(__VA_ARGS__); \
    }
#endif

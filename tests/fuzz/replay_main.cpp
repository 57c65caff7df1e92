// Runs inputs through one harness, as its fuzzer would, in the test builds:
//   fuzz_regressions NAME [FILE or FOLDER]...
// Every regression input of the harness runs in every test run, under the
// sanitizer build too; a crash or a sanitizer report fails the test.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_target.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s NAME [FILE or FOLDER]...\n", argv[0]);
        return 2;
    }
    const auto& targets = fuzzing::Targets();
    const auto target = std::find_if(targets.begin(), targets.end(),
                                      [&](const fuzzing::Target& t) { return std::strcmp(t.name, argv[1]) == 0; });
    if (target == targets.end()) {
        std::fprintf(stderr, "no harness named %s\n", argv[1]);
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path path = fs::absolute(argv[i]);
        if (fs::is_directory(path)) {
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else if (fs::exists(path)) {
            inputs.push_back(path);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    fuzzing::Initialize(*target);
    target->run({});  // the empty input, which every reader meets first
    for (const fs::path& input : inputs) {
        std::printf("%s: %s\n", target->name, input.filename().c_str());
        std::fflush(stdout);
        const auto bytes = Read(input);
        target->run(bytes);
    }
    std::printf("%s: %zu inputs\n", target->name, inputs.size());
    return 0;
}

// The bitmaps written by the independent writer tests/reference/bmp.py, with
// the pixel arrays it wrote them from.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace refbmp {

// Runs the writer once per process into "refbmp/" of the first test's
// scratch folder; the path is absolute, as every test has a folder of its own.
inline const std::string& Folder() {
    static const std::string folder = [] {
        const char* dir = std::getenv("QUORVEL_REFERENCE_DIR");
        const std::string script = std::string(dir ? dir : "tests/reference") + "/bmp.py";
        const std::string out = (std::filesystem::current_path() / "refbmp").string();
        const std::string command = "python3 '" + script + "' '" + out + "'";
        return std::system(command.c_str()) == 0 ? out : std::string();
    }();
    return folder;
}

inline std::string Path(const std::string& name) { return Folder() + "/" + name + ".bmp"; }

struct Expectation {
    int width = 0, height = 0;
    bool indexed = false;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    std::vector<std::uint32_t> pixels;   // rows top first: indices or 0x00RRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// name plus an optional suffix such as ".mirror32".
inline std::optional<Expectation> Expect(const std::string& name) {
    std::ifstream in(Folder() + "/" + name + ".expect");
    if (!in) return std::nullopt;
    Expectation e;
    std::string kind, line;
    in >> e.width >> e.height >> kind;
    e.indexed = kind == "index";
    std::getline(in, line);
    if (e.indexed) {
        std::getline(in, line);
        std::istringstream p(line.substr(2));
        std::string hex;
        while (p >> hex) e.palette.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
    }
    std::string hex;
    while (in >> hex) e.pixels.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
    if (e.pixels.size() != static_cast<std::size_t>(e.width) * e.height) return std::nullopt;
    return e;
}

// The damaged files, each of which a loader must refuse.
inline std::vector<std::string> Damaged() {
    std::ifstream in(Folder() + "/damaged.txt");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) names.push_back(line.substr(0, line.find(' ')));
    return names;
}

}  // namespace refbmp

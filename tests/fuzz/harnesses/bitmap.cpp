// BMP files: the header check and the one decoder of every bitmap.
#include <vector>

#include "fuzz_target.h"
#include "host/video/bitmap.h"
#include "host/window/frame_seams.h"

namespace {

// A 24-bit picture, as the screenshots are written: the sample's are all 8-bit.
void WriteSeeds(const std::string& folder) {
    std::vector<std::uint32_t> pixels(7 * 5);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 0x050A0F);
    host::WriteBmp24((folder.substr(0, folder.size() - 1) + "/picture24.bmp").c_str(), pixels.data(), 7, 5, 7);
}

void Run(std::span<const std::uint8_t> input) { host::DecodeBitmap(input, "fuzz.bmp"); }

}  // namespace

QUORVEL_FUZZ_HARNESS({"bitmap",
                      {"bmp/*.bmp", "bmp/back/*.bmp", "bmp/effect/*.bmp", "bmp/picture/*.bmp", "bmp/plt/*.bmp"},
                      &WriteSeeds, nullptr, &Run})

// The WAVE reader: the RIFF chunk walk of the multimedia file functions
// (descend into "WAVE", into "fmt ", ascend, descend into "data"), over the
// file's bytes with every size bounded by what the file holds.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "host/paths.h"
#include "platform/base/log.h"
#include "platform/sound/sound.h"

namespace {

// The largest static buffer a sound may have.
constexpr long kMaxWaveFileBytes = 0x0FFFFFFF;

struct Chunk {
    std::size_t data = 0;  // offset of the chunk's data
    std::uint32_t size = 0;  // its size as stored
    std::size_t end = 0;  // the offset after it, with its pad byte, bounded by the parent
};

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Finds the chunk id among the chunks that start at from and end by limit,
// as a descent looks forward from where it stands.
std::optional<Chunk> Descend(const std::vector<std::uint8_t>& file, std::size_t from, std::size_t limit,
                             const char* id) {
    std::size_t at = from;
    while (at <= limit && limit - at >= 8) {
        Chunk chunk;
        chunk.data = at + 8;
        chunk.size = Le32(&file[at + 4]);
        const std::size_t padded = std::size_t{chunk.size} + (chunk.size & 1);
        chunk.end = limit - chunk.data < padded ? limit : chunk.data + padded;
        if (std::memcmp(&file[at], id, 4) == 0) return chunk;
        at = chunk.end;
    }
    return std::nullopt;
}

bool ReadWholeFile(std::string_view fileName, std::vector<std::uint8_t>& bytes) {
    std::FILE* file = host::OpenFile(fileName, "rb");
    if (file == nullptr) {
        Log("Wave %s: the file cannot be opened", std::string(fileName).c_str());
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kMaxWaveFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) Log("Wave %s: the file cannot be read whole", std::string(fileName).c_str());
    return ok;
}

bool Refuse(std::string_view fileName, const char* reason) {
    Log("Wave %s: %s", std::string(fileName).c_str(), reason);
    return false;
}

}  // namespace

bool LoadWaveFile(std::string_view fileName, WaveData& out) {
    std::vector<std::uint8_t> file;
    if (!ReadWholeFile(fileName, file)) return false;

    // The RIFF chunk of form "WAVE" opens the file.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(&file[8], "WAVE", 4) != 0)
        return Refuse(fileName, "no RIFF chunk of form WAVE");
    const std::uint32_t riffSize = Le32(&file[4]);
    const std::size_t riffEnd = file.size() - 8 < riffSize ? file.size() : 8 + std::size_t{riffSize};

    const auto fmt = Descend(file, 12, riffEnd, "fmt ");
    if (!fmt) return Refuse(fileName, "no \"fmt \" chunk");
    // A shorter block would leave the format's fields unset.
    if (fmt->size < 16 || fmt->end - fmt->data < 16) return Refuse(fileName, "a \"fmt \" chunk shorter than 16 bytes");
    const std::uint8_t* f = &file[fmt->data];
    WaveData wave;
    wave.wfx.formatTag = Le16(f);
    wave.wfx.channels = Le16(f + 2);
    wave.wfx.samplesPerSec = Le32(f + 4);
    wave.wfx.avgBytesPerSec = Le32(f + 8);
    wave.wfx.blockAlign = Le16(f + 12);
    wave.wfx.bitsPerSample = Le16(f + 14);
    if (fmt->size >= 18 && fmt->end - fmt->data >= 18) wave.wfx.cbSize = Le16(f + 16);
    if (wave.wfx.formatTag != host::audio::kWaveFormatPcm) return Refuse(fileName, "not PCM");

    // Ascend out of "fmt ", descend into "data".
    const auto data = Descend(file, fmt->end, riffEnd, "data");
    if (!data) return Refuse(fileName, "no \"data\" chunk");
    // A size beyond the file is read as far as the file goes.
    std::size_t size = data->size;
    if (riffEnd - data->data < size) {
        size = riffEnd - data->data;
        Log("Wave %s: the \"data\" chunk is cut short, %u of %u bytes", std::string(fileName).c_str(),
            static_cast<unsigned>(size), static_cast<unsigned>(data->size));
    }
    wave.pData.assign(file.begin() + static_cast<std::ptrdiff_t>(data->data),
                      file.begin() + static_cast<std::ptrdiff_t>(data->data + size));
    wave.dwSize = static_cast<std::uint32_t>(size);
    out = std::move(wave);
    return true;
}

/*
 * Turns a format 0 or 1 MIDI file into the one-track image kept in m_Image. Create reads the whole
 * file and passes its bytes to Init, which checks the header and sets m_nDivision before the
 * conversion needs it. ReadTracks then lists each track's events, MergeTracks orders them by time
 * and sums the play time, and BuildImage writes the result. The events hold offsets into the
 * file's bytes, not copies, so those bytes must stay alive until the image is built. A failed
 * conversion gives an empty image.
 */
#include "platform/sound/midi_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/paths.h"
#include "platform/base/log.h"

namespace {

// Larger files are no music a game carries; refusing them bounds the memory.
constexpr long kMaxMidiFileBytes = 64L << 20;
// Times beyond this cannot be written back as one delta.
constexpr std::int64_t kMaxTicks = 0x0FFFFFFF;

// The bytes are widened before the shift, because a first byte of 0x80 or more would otherwise
// land in the sign bit of an int. Nothing is checked here: callers make sure that four bytes
// exist.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
std::uint16_t Be16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

}  // namespace

// Each byte shifts the value up by 7 bits and adds its own low 7: 81 48 gives 1 * 128 + 72 = 200
// and returns 2. After a result of 0 the value holds only a partial number.
std::int32_t ReadVarLen(std::span<const std::uint8_t> bytes, std::uint32_t& value) {
    value = 0;
    for (std::int32_t i = 0; i < 4; ++i) {
        if (static_cast<std::size_t>(i) >= bytes.size()) return 0;
        value = (value << 7) | (bytes[static_cast<std::size_t>(i)] & 0x7F);
        if ((bytes[static_cast<std::size_t>(i)] & 0x80) == 0) return i + 1;
    }
    return 0;
}

std::int32_t cMidiFile::PutVarLen(std::uint8_t* out, std::uint32_t value) {
    // 0x0FFFFFFF fills 28 bits, four groups of 7, so the array below cannot overflow.
    if (value > 0x0FFFFFFF) return 0;
    std::uint8_t groups[4];
    std::int32_t count = 0;
    // The groups come out lowest first and are written back reversed, with the top bit on all but
    // the last: 200 splits into 0x48 and 0x01 and is written as 81 48. Testing after the first
    // pass gives the value 0 its one byte.
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    for (std::int32_t i = 0; i < count; ++i)
        out[i] = static_cast<std::uint8_t>(groups[count - 1 - i] | (i + 1 < count ? 0x80 : 0));
    return count;
}

// The name is stored before Create runs, because Init reads it for its log lines. The result of
// Create is dropped here; HasImage tells whether the file was usable.
cMidiFile::cMidiFile(std::string_view fileName) : m_strFileName(fileName) { Create(fileName); }

bool cMidiFile::Create(std::string_view fileName) {
    const std::string name(fileName);
    std::FILE* file = host::OpenFile(fileName, "rb");
    if (file == nullptr) {
        LogBoth("Midi %s Create ファイルが開けません", name.c_str());
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    // A failed ftell gives -1 and is refused by the range test before the size is used for the
    // allocation.
    ok = ok && size >= 0 && size <= kMaxMidiFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        // An empty file passes this test with 0 == 0 and is refused by Init as shorter than 8
        // bytes.
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) {
        LogBoth("Midi %s Create ファイルが読めません", name.c_str());
        return false;
    }
    std::vector<std::uint8_t> image = Init(bytes);
    // m_Image is replaced only by a finished image, so a failed call keeps the earlier one.
    if (image.empty()) return false;
    m_Image = std::move(image);
    return true;
}

std::vector<std::uint8_t> cMidiFile::Init(std::span<const std::uint8_t> file) {
    const char* name = m_strFileName.c_str();
    if (file.size() < 8 || std::memcmp(file.data(), "MThd", 4) != 0) {
        LogBoth("Midi %s Init 標準MIDIでない(4)", name);
        return {};
    }
    // The header's fields take 6 bytes after the 8 of tag and length, so the reads up to byte 13
    // need 14 bytes.
    if (Be32(&file[4]) != 6 || file.size() < 14) {
        LogBoth("Midi %s Init 標準MIDIでない(6)", name);
        return {};
    }
    const std::uint16_t format = Be16(&file[8]);
    if (format == 2) {
        LogBoth("Midi %s Init 対応フォーマットが2でない", name);
        return {};
    }
    if (format > 2) {
        LogBoth("Midi %s Init 対応フォーマットが0または1でない", name);
        return {};
    }
    // 22 is the header's 14 bytes plus one chunk head of 8. The first chunk must be a track, while
    // ReadTracks skips other kinds later on.
    if (file.size() < 22 || std::memcmp(&file[14], "MTrk", 4) != 0) {
        LogBoth("Midi %s Init 標準MIDIでない(4)", name);
        return {};
    }
    // With the top bit set the low byte holds the ticks per frame: 0xE728 passes with 40, 0xE700
    // is refused. CalcLength later divides by this value.
    m_nDivision = Be16(&file[12]);
    // No tick has a length then: nothing could be timed.
    if ((m_nDivision & 0x7FFF) == 0 || ((m_nDivision & 0x8000) && (m_nDivision & 0xFF) == 0)) {
        LogBoth("Midi %s Init 分解能が0", name);
        return {};
    }
    return Convert(file);
}

std::vector<std::uint8_t> cMidiFile::Convert(std::span<const std::uint8_t> file) {
    std::vector<Track> tracks;
    if (!ReadTracks(file, tracks)) return {};
    const Track merged = MergeTracks(tracks, file);
    return BuildImage(merged, file);
}

bool cMidiFile::ReadTracks(std::span<const std::uint8_t> file, std::vector<Track>& tracks) {
    const std::int32_t count = Be16(&file[10]);
    if (count == 0) {
        LogBoth("Midi %s Init トラックがない", m_strFileName.c_str());
        return false;
    }
    std::int32_t latest = 0;
    std::size_t pos = 14;
    for (std::int32_t number = 0; number < count; ++number) {
        // Chunks of other kinds are skipped, as the file format allows.
        std::span<const std::uint8_t> chunk;
        std::size_t chunkStart = 0;
        for (;;) {
            // pos never passes the file's end, because each size is cut to the bytes left, so this
            // subtraction cannot wrap.
            if (file.size() - pos < 8) {
                LogBoth("Midi %s Init トラック%dがない", m_strFileName.c_str(), number + 1);
                return false;
            }
            const std::uint32_t length = Be32(&file[pos + 4]);
            chunkStart = pos + 8;
            // A length that runs past the file is cut to what is there, so a truncated last track
            // is still read.
            const std::size_t size = std::min<std::size_t>(length, file.size() - chunkStart);
            pos = chunkStart + size;
            if (std::memcmp(&file[chunkStart - 8], "MTrk", 4) == 0) {
                chunk = file.subspan(chunkStart, size);
                break;
            }
        }
        Track& track = tracks.emplace_back();
        if (!ReadTrack(chunk, static_cast<std::uint32_t>(chunkStart), number, track, latest)) return false;
    }
    // The one end of the music, at the latest time of any track.
    MergedEvent end;
    end.time = latest;
    end.status = 0xFF;
    end.end = true;
    // Placed last in the last track, the end stays behind all events of the same time after the
    // stable sort.
    tracks.back().push_back(end);
    return true;
}

bool cMidiFile::ReadTrack(std::span<const std::uint8_t> chunk, std::uint32_t chunkOffset, std::int32_t number,
                          Track& track, std::int32_t& latest) {
    const auto damaged = [&](const char* what) {
        LogBoth("Midi %s Init トラック%dが壊れている(%s)", m_strFileName.c_str(), number + 1, what);
        return false;
    };
    std::int64_t time = 0;
    std::uint8_t running = 0;
    std::size_t p = 0;
    // A track that lacks its end event ends with its chunk.
    while (p < chunk.size()) {
        std::uint32_t delta = 0;
        const std::int32_t used = ReadVarLen(chunk.subspan(p), delta);
        if (used == 0) return damaged("delta");
        p += static_cast<std::size_t>(used);
        time += delta;
        // Checked after each addition, so that the time fits the 32-bit field of the event and the
        // gap between two events fits four delta bytes.
        if (time > kMaxTicks) return damaged("time");
        if (p >= chunk.size()) return damaged("event");
        std::uint8_t status = chunk[p];
        // A byte below 0x80 here is already data: the last status applies again and p stays on
        // that byte.
        if (status & 0x80) {
            running = status;
            ++p;
        } else if (running == 0) {
            return damaged("status");
        } else {
            status = running;
        }
        const std::size_t dataStart = p;
        std::size_t need = 0;
        bool isEnd = false;
        if (status == 0xFF || status == 0xF0 || status == 0xF7) {
            std::size_t at = p;
            if (status == 0xFF) {
                if (at >= chunk.size()) return damaged("meta");
                isEnd = chunk[at] == 0x2F;
                ++at;
            }
            std::uint32_t length = 0;
            const std::int32_t lengthBytes = ReadVarLen(chunk.subspan(std::min(at, chunk.size())), length);
            if (lengthBytes == 0) return damaged("length");
            at += static_cast<std::size_t>(lengthBytes);
            if (chunk.size() - at < length) return damaged("length");
            // The count covers the type, the length bytes and the payload: for FF 51 03 07 A1 20,
            // p stands on 51 and need is 5.
            need = at + length - p;
            isEnd = isEnd && length == 0;
        } else {
            // Program change (Cx) and channel pressure (Dx) carry one data byte.
            need = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
            if (chunk.size() - p < need) return damaged("data");
        }
        p += need;
        // Updated before the end event returns, so silence between a track's last note and its end
        // still counts.
        latest = std::max(latest, static_cast<std::int32_t>(time));
        // A track's own end stays out of the merged list: one end closes
        // the music, at the latest time of all tracks.
        if (isEnd) return true;
        MergedEvent event;
        event.time = static_cast<std::int32_t>(time);
        event.status = status;
        // The offset counts from the start of the file, not of the chunk, since the merged list
        // mixes events of many tracks. The status is kept apart because running status may have
        // left it out of the bytes.
        event.data = chunkOffset + static_cast<std::uint32_t>(dataStart);
        event.size = static_cast<std::uint32_t>(need);
        track.push_back(event);
    }
    return true;
}

cMidiFile::Track cMidiFile::MergeTracks(std::vector<Track>& tracks, std::span<const std::uint8_t> file) {
    Track merged;
    std::size_t total = 0;
    for (const Track& t : tracks) total += t.size();
    merged.reserve(total);
    // Repeatedly the earliest head of all tracks, the lower track first on
    // equal times: a stable sort of the tracks laid end to end.
    for (const Track& t : tracks) merged.insert(merged.end(), t.begin(), t.end());
    std::stable_sort(merged.begin(), merged.end(),
                     [](const MergedEvent& a, const MergedEvent& b) { return a.time < b.time; });
    tracks.clear();
    CalcLength(merged, file);
    return merged;
}

// Adds up the stretches between tempo changes: 960 ticks at division 480 and tempo 500000 give
// 500000 * 1e-6 * 960 / 480 = 1 second.
void cMidiFile::CalcLength(const Track& merged, std::span<const std::uint8_t> file) {
    // An SMPTE division is summed as if it counted ticks per quarter note.
    const double division = m_nDivision;
    // Microseconds per quarter note, the MIDI default of 120 beats per minute until a tempo event
    // comes.
    double tempo = 500000;
    double seconds = 0;
    std::int32_t from = 0;
    for (const MergedEvent& e : merged) {
        // Five bytes are type 51, length 3 and the three tempo bytes; testing the size first keeps
        // the reads inside the event.
        const bool tempoEvent = !e.end && e.status == 0xFF && e.size >= 5 && file[e.data] == 0x51 &&
                                file[e.data + 1] == 3;
        if (!tempoEvent && !e.end) continue;
        // The stretch up to this event is counted at the old tempo, so this must come before the
        // new one is read.
        seconds += tempo * 1e-6 * (e.time - from) / division;
        from = e.time;
        if (e.end) break;
        const std::uint8_t* t = &file[e.data + 2];
        tempo = (t[0] << 16) | (t[1] << 8) | t[2];
    }
    m_dPlayTime = seconds;
}

std::vector<std::uint8_t> cMidiFile::BuildImage(const Track& merged, std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> image = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1,
                                       static_cast<std::uint8_t>(m_nDivision >> 8),
                                       static_cast<std::uint8_t>(m_nDivision), 'M', 'T', 'r', 'k', 0, 0, 0, 0};
    std::int32_t previous = 0;
    for (const MergedEvent& e : merged) {
        std::uint8_t delta[4];
        // The list is sorted and its times are limited by kMaxTicks, so the difference is never
        // negative and PutVarLen always writes at least one byte.
        const std::int32_t n = PutVarLen(delta, static_cast<std::uint32_t>(e.time - previous));
        image.insert(image.end(), delta, delta + n);
        previous = e.time;
        // Written for every event, even where the source used running status, so a reader can
        // start at any event.
        image.push_back(e.status);
        if (e.end) {
            image.push_back(0x2F);
            image.push_back(0x00);
        } else {
            image.insert(image.end(), file.begin() + e.data, file.begin() + e.data + e.size);
        }
    }
    // Known only now, the track length replaces the four zero bytes at 18 to 21. A lone end at
    // time 0 is 00 FF 2F 00, length 4.
    const auto length = static_cast<std::uint32_t>(image.size() - kMidiImageHeader);
    image[18] = static_cast<std::uint8_t>(length >> 24);
    image[19] = static_cast<std::uint8_t>(length >> 16);
    image[20] = static_cast<std::uint8_t>(length >> 8);
    image[21] = static_cast<std::uint8_t>(length);
    return image;
}

// Taken from the image and not from m_nDivision, which a later failed Init may already have
// overwritten.
std::uint16_t cMidiFile::Division() const { return m_Image.size() >= 14 ? Be16(&m_Image[12]) : 0; }

std::size_t cMidiFile::ImageEnd() const {
    return m_Image.size() >= kMidiImageHeader ? kMidiImageHeader + Be32(&m_Image[18]) : 0;
}

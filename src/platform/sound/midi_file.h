// A standard MIDI file of format 0 or 1 read whole, its tracks merged into one
// time-ordered list and rewritten as a format-0 file image in memory:
//
//   "MThd" 00000006 0000 0001 <division> "MTrk" <length, big-endian>
//   then from byte 22 the merged events, each a delta time and the whole
//   event with its status byte (no running status), ending with one FF 2F 00
//   at the latest time of any track.
//
// Files come from project authors: every read is bounded by the file and by
// its chunk, and a damaged file gives no image (with one log line).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kMidiImageHeader = 22;

// A variable-length number of at most 4 bytes of 7 bits: the bytes used, 0
// when all four carry the continuation bit or the bytes run out first.
std::int32_t ReadVarLen(std::span<const std::uint8_t> bytes, std::uint32_t& value);

class cMidiFile {
public:
    explicit cMidiFile(std::string_view fileName);
    virtual ~cMidiFile() = default;

    bool Create(std::string_view fileName);
    // The image, or empty when the bytes are no supported standard MIDI file.
    std::vector<std::uint8_t> Init(std::span<const std::uint8_t> file);
    // Bytes written (1-4); 0 for values above 0xFFFFFFF.
    static std::int32_t PutVarLen(std::uint8_t* out, std::uint32_t value);

    bool HasImage() const { return !m_Image.empty(); }
    std::uint16_t Division() const;
    // The offset after the image's last event.
    std::size_t ImageEnd() const;

    std::vector<std::uint8_t> m_Image;  // empty: none
    std::string m_strFileName;
    double m_dPlayTime = 0;  // seconds

protected:
    struct MergedEvent {
        std::int32_t time = 0;
        std::uint8_t status = 0;
        std::uint32_t data = 0;  // offset of the data bytes in the file
        std::uint32_t size = 0;  // their count
        bool end = false;  // the one end of track (FF 2F 00), no file bytes
    };
    using Track = std::vector<MergedEvent>;

    std::vector<std::uint8_t> Convert(std::span<const std::uint8_t> file);
    bool ReadTracks(std::span<const std::uint8_t> file, std::vector<Track>& tracks);
    Track MergeTracks(std::vector<Track>& tracks, std::span<const std::uint8_t> file);
    void CalcLength(const Track& merged, std::span<const std::uint8_t> file);
    std::vector<std::uint8_t> BuildImage(const Track& merged, std::span<const std::uint8_t> file);

private:
    bool ReadTrack(std::span<const std::uint8_t> chunk, std::uint32_t chunkOffset, std::int32_t number, Track& track,
                   std::int32_t& latest);
    std::uint16_t m_nDivision = 0;
};

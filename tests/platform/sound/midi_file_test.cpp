/*
 * Checks cMidiFile, which reads a standard MIDI file and builds from it a merged image: a format 0
 * file with one track. Each test builds its input as bytes, writes it to disk and constructs a
 * cMidiFile on it, then compares the image, the play time or the log lines with expected values.
 * One test takes those values from an outside reader, the others spell them out by hand. The last
 * test covers the variable-length number routines on their own, without a file.
 */
#include "platform/sound/midi_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/cp932.h"
#include "platform/base/log.h"
#include "platform/sound/midi_tunes.h"
#include "support/files.h"
#include "support/midi_reference.h"

namespace {

using namespace audiofix;

std::string ImageText(const cMidiFile& midi) { return std::string(midi.m_Image.begin(), midi.m_Image.end()); }

// The reference's lines without the closing "length" line, and that line.
std::pair<std::string, std::string> SplitReference(const std::string& text) {
    // Without a "length" line rfind gives npos, so the first part is the whole text and the second
    // is empty.
    const std::size_t last = text.rfind("length ");
    return {text.substr(0, last), last == std::string::npos ? "" : text.substr(last)};
}

TEST(MidiFile, MergedImageAgreesWithTheIndependentReader) {
    // The tunes are written with a forward slash and opened with a backslash, so this also relies
    // on the path being translated.
    for (const auto& [name, tune] : {std::pair{"f0.mid", tunes::Format0()}, std::pair{"f1.mid", tunes::Format1()}}) {
        testfiles::Write(std::string("bgm/") + name, tune);
        cMidiFile midi(std::string("bgm\\") + name);
        ASSERT_TRUE(midi.HasImage()) << name;
        testfiles::Write(std::string("image-") + name, ImageText(midi));

        const auto source = midiref::Read(std::string("bgm/") + name);
        // The skip returns from the whole test, not just this pass: without the reference, only
        // the first tune gets as far as the HasImage check.
        if (!source) GTEST_SKIP() << "python3-mido is not installed";
        const auto image = midiref::Read(std::string("image-") + name);
        ASSERT_TRUE(image);
        // With start position 0, rfind can match only at the beginning, so this asks whether the
        // reader's answer starts with "failed".
        ASSERT_EQ(source->rfind("failed", 0), std::string::npos) << *source;
        // Same events, same order, same ticks and seconds: the image is the
        // source's tracks merged as the reference merges them.
        const auto [sourceEvents, sourceLength] = SplitReference(*source);
        const auto [imageEvents, imageLength] = SplitReference(*image);
        EXPECT_EQ(imageEvents, sourceEvents) << name;
        EXPECT_EQ(imageLength, sourceLength) << name;
        double length = 0;
        // The 7 skips the word "length" and its space, leaving the seconds to be parsed.
        std::istringstream(sourceLength.substr(7)) >> length;
        EXPECT_NEAR(midi.m_dPlayTime, length, 1e-9) << name;
    }
}

TEST(MidiFile, ImageLayoutIsExact) {
    // The second track uses running status: its second event, 129 ticks later (0x81 0x01), has
    // only the data bytes 3C 00. Its end follows 10 ticks after that, at tick 139, while the first
    // track ends at tick 0.
    const std::string file = Smf(1, 2, 0x01E0,
                                 Track(Tempo(0, 500000) + EndOfTrack(0)) +
                                     Track(VarLen(0) + Bytes({0x90, 0x3C, 0x40}) + VarLen(0x81) + Bytes({0x3C, 0x00}) +
                                           EndOfTrack(10)));
    testfiles::Write("two.mid", file);
    cMidiFile midi("two.mid");
    // The image is format 0 with one track. Running status is written out, so 0x90 appears again
    // before 3C 00, and the two track ends become a single one at the later time, with delta 0x0A.
    // The chunk length is 7 + 4 + 5 + 4 = 20.
    const std::string expected = "MThd" + Be32(6) + Be16(0) + Be16(1) + Be16(0x01E0) + "MTrk" + Be32(20) +
                                 Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) + Bytes({0x00, 0x90, 0x3C, 0x40}) +
                                 Bytes({0x81, 0x01, 0x90, 0x3C, 0x00}) + Bytes({0x0A, 0xFF, 0x2F, 0x00});
    EXPECT_EQ(ImageText(midi), expected);
    EXPECT_EQ(midi.ImageEnd(), expected.size());
    EXPECT_EQ(midi.Division(), 0x01E0);
    // 139 ticks at 500000 us per 480 ticks.
    EXPECT_NEAR(midi.m_dPlayTime, 139 * 0.5 / 480, 1e-12);
}

TEST(MidiFile, HeadersItCannotPlayAreRejectedWithTheirLines) {
    // The log has to be open before the first file is tried, because the refusals are read back
    // from it at the end.
    InitLog("Report_Game.txt");
    const std::string track = Track(EndOfTrack(0));
    struct Case {
        const char* name;
        std::string file;
        const char* line;
    };
    // Each file has one thing wrong. The header of len7.mid really has the 7 bytes it declares, so
    // only the length itself can be the reason. Formats 2 and 3 get different lines, while a wrong
    // or missing chunk name, in the header or the track, gives the same one.
    const Case cases[] = {
        {"len7.mid", "MThd" + Be32(7) + Be16(0) + Be16(1) + Be16(96) + std::string(1, '\0') + track, "Midi len7.mid Init 標準MIDIでない(6)"},
        {"fmt2.mid", Smf(2, 1, 96, track), "Midi fmt2.mid Init 対応フォーマットが2でない"},
        {"fmt3.mid", Smf(3, 1, 96, track), "Midi fmt3.mid Init 対応フォーマットが0または1でない"},
        {"nomtrk.mid", Smf(0, 1, 96, "XTrk" + Be32(4) + EndOfTrack(0)), "Midi nomtrk.mid Init 標準MIDIでない(4)"},
        {"riff.mid", "RIFF" + Be32(4) + "RMID", "Midi riff.mid Init 標準MIDIでない(4)"},
        {"tiny.mid", "MThd", "Midi tiny.mid Init 標準MIDIでない(4)"},
        {"div0.mid", Smf(0, 1, 0, track), "Midi div0.mid Init 分解能が0"},
        {"notracks.mid", Smf(0, 0, 96, track), "Midi notracks.mid Init トラックがない"},
    };
    for (const Case& c : cases) {
        testfiles::Write(c.name, c.file);
        EXPECT_FALSE(cMidiFile(c.name).HasImage()) << c.name;
    }
    EXPECT_FALSE(cMidiFile("absent.mid").HasImage());
    const std::string log = testfiles::Read("Report_Game.txt");
    // The expected text goes through the same conversion as the logged text, and the newline makes
    // sure that nothing follows the message.
    for (const Case& c : cases) EXPECT_NE(log.find(host::Cp932ToUtf8Lossy(c.line) + "\n"), std::string::npos) << c.line;
    // A file that can't be opened is reported under Create, before any header is looked at, and
    // not under Init.
    EXPECT_NE(log.find(host::Cp932ToUtf8Lossy("Midi absent.mid Create ファイルが開けません")), std::string::npos);
}

// Files from authors may be damaged anywhere: each is refused with a line,
// and nothing is read past its chunk (the sanitizer build checks that).
TEST(MidiFile, DamagedTracksAreRejectedCleanly) {
    InitLog("Report_Game.txt");
    // Wraps events in a sound header and a track chunk, so that the damage lies in the events
    // alone.
    const auto one = [](const std::string& events) { return Smf(0, 1, 96, Track(events)); };
    const std::string note = VarLen(0) + Bytes({0x90, 0x3C, 0x40});
    struct Case {
        const char* name;
        std::string file;
    };
    // Many cases have no end event, but that alone is accepted (see noend.mid below), so the
    // refusal must come from the damage. Lengths overrun the chunk in sysexlong.mid (127 bytes
    // claimed, 2 there) and metalong.mid (64 claimed, 3 there). In time.mid each delta is valid,
    // but the sum 0x0FFFFFFF + 2 no longer fits in the 28 bits of a four-byte number.
    // missingtrack.mid promises three tracks and has two.
    const Case cases[] = {
        {"delta5.mid", one(Bytes({0x81, 0x82, 0x83, 0x84, 0x05, 0x90, 0x3C, 0x40}))},  // five-byte delta
        {"cutdelta.mid", one(note + Bytes({0x81}))},
        {"cutdata.mid", one(note + VarLen(0) + Bytes({0x90, 0x3C}))},
        {"nostatus.mid", one(VarLen(0) + Bytes({0x3C, 0x40}) + EndOfTrack())},
        {"sysexlong.mid", one(note + VarLen(0) + Bytes({0xF0, 0x7F, 0x01, 0xF7}))},
        {"metalong.mid", one(note + VarLen(0) + Bytes({0xFF, 0x01, 0x40}) + "abc")},
        {"metacut.mid", one(note + VarLen(0) + Bytes({0xFF}))},
        {"badlength.mid", one(note + VarLen(0) + Bytes({0xF0, 0xFF, 0xFF, 0xFF, 0xFF}))},
        {"time.mid", one(VarLen(0x0FFFFFFF) + Bytes({0x90, 0x3C, 0x40}) + VarLen(2) + Bytes({0x80, 0x3C, 0x40}))},
        {"missingtrack.mid", Smf(1, 3, 96, Track(note + EndOfTrack()) + Track(EndOfTrack()))},
        // The chunk says more than the file holds: the track is cut mid-event.
        {"cutfile.mid", Smf(0, 1, 96, "MTrk" + Be32(400) + note + VarLen(0) + Bytes({0x80}))},
    };
    for (const Case& c : cases) {
        testfiles::Write(c.name, c.file);
        EXPECT_FALSE(cMidiFile(c.name).HasImage()) << c.name;
    }
    const std::string log = testfiles::Read("Report_Game.txt");
    // Only the start of the line is compared, so the reason may be worded freely.
    for (const Case& c : cases) EXPECT_NE(log.find(std::string("Midi ") + c.name + " Init"), std::string::npos) << c.name;

    // Lenient where the music is whole: a track without its end event ends
    // with its chunk, and chunks of other kinds are skipped.
    testfiles::Write("noend.mid", Smf(1, 2, 96, Track(note + VarLen(5) + Bytes({0x80, 0x3C, 0x00})) + "XFIH" +
                                                    Be32(3) + "abc" + Track(note + EndOfTrack(20))));
    cMidiFile midi("noend.mid");
    ASSERT_TRUE(midi.HasImage());
    // The first track ends with its last event at tick 5 and the second at tick 20, so the merged
    // end has the delta 20 - 5 = 15, or 0x0F.
    EXPECT_EQ(ImageText(midi).substr(midi.m_Image.size() - 4), Bytes({0x0F, 0xFF, 0x2F, 0x00}));
}

TEST(MidiFile, VariableLengthNumbers) {
    struct Case {
        std::uint32_t value;
        std::string bytes;
    };
    // The values sit on both sides of the points where another byte is needed, as each byte
    // carries 7 bits. 0x80 splits into 1 and 0, and the first byte gets the top bit to say that
    // more follow: 0x81 0x00.
    const Case cases[] = {{0, Bytes({0x00})},
                          {0x7F, Bytes({0x7F})},
                          {0x80, Bytes({0x81, 0x00})},
                          {0x3FFF, Bytes({0xFF, 0x7F})},
                          {0x4000, Bytes({0x81, 0x80, 0x00})},
                          {0x0FFFFFFF, Bytes({0xFF, 0xFF, 0xFF, 0x7F})}};
    for (const Case& c : cases) {
        std::uint8_t out[4];
        const std::int32_t n = cMidiFile::PutVarLen(out, c.value);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(n)), c.bytes) << c.value;
        // No case has the value 1, so a reader that leaves the output untouched is noticed, even
        // for 0.
        std::uint32_t value = 1;
        EXPECT_EQ(ReadVarLen(std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), value),
                  n);
        EXPECT_EQ(value, c.value);
    }
    std::uint8_t out[4];
    // Four bytes hold 28 bits, so 0x10000000 is the first value that doesn't fit; a count of 0
    // reports that.
    EXPECT_EQ(cMidiFile::PutVarLen(out, 0x10000000), 0);
    // The fourth byte still says that more follow. The fifth would end the number, but four bytes
    // are the limit.
    const std::uint8_t endless[] = {0x80, 0x80, 0x80, 0x80, 0x00};
    std::uint32_t value;
    EXPECT_EQ(ReadVarLen(endless, value), 0);
    EXPECT_EQ(ReadVarLen(std::span(endless, 2), value), 0);  // runs out first
}

}  // namespace

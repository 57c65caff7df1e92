/*
 * Checks LoadWaveFile, which finds the format and data chunks of a RIFF wave file and fills a
 * WaveData with them. One test loads valid files of different shapes and compares format and size.
 * The other feeds it damaged files, and expects false and a logged reason for each, except for a
 * data chunk cut short, which still loads.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/sound/sound.h"
#include "support/audio_fixtures.h"
#include "support/files.h"

namespace {

using namespace audiofix;

std::string Bytes8(int n, int value) { return std::string(static_cast<std::size_t>(n), static_cast<char>(value)); }

TEST(LoadWaveFile, ReadsEachSupportedFormat) {
    struct Case {
        const char* name;
        std::string file;
        std::uint16_t channels, bits;
        std::uint32_t rate, size;
    };
    // Sizes are in bytes: four 8-bit samples make 4, four 16-bit samples over two channels make 8,
    // and the two 16-bit samples of list.wav make 4.
    const Case cases[] = {
        {"mono8.wav", Wave(1, 22050, 8, {128, 255, 0, 128}), 1, 8, 22050, 4},
        {"stereo16.wav", Wave(2, 44100, 16, {1000, -1000, 32767, -32768}), 2, 16, 44100, 8},
        // A LIST chunk of odd size (with its pad byte) before "fmt ", and an
        // 18-byte format block.
        {"list.wav",
         Riff(Chunk("LIST", "INFOabc") + Chunk("fmt ", FmtData(1, 1, 11025, 16) + Le16(0)) + Chunk("fact", Le32(2)) +
              Chunk("data", SampleBytes(16, {5, -5}))),
         1, 16, 11025, 4},
        // An odd-sized data chunk keeps its size; what follows is skipped.
        {"odd.wav", Riff(Chunk("fmt ", FmtData(1, 1, 8000, 8)) + Chunk("data", "\x01\x02\x03") + Chunk("junk", "zz")),
         1, 8, 8000, 3},
    };
    for (const Case& c : cases) {
        // Written with a forward slash and loaded with a backslash, as both have to name the same
        // file.
        testfiles::Write(std::string("se/") + c.name, c.file);
        WaveData wave;
        ASSERT_TRUE(LoadWaveFile(std::string("se\\") + c.name, wave)) << c.name;
        // Tag 1 is plain PCM, the one format that the loader accepts; the other test has tag 0x11
        // refused.
        EXPECT_EQ(wave.wfx.formatTag, 1) << c.name;
        EXPECT_EQ(wave.wfx.channels, c.channels) << c.name;
        EXPECT_EQ(wave.wfx.bitsPerSample, c.bits) << c.name;
        EXPECT_EQ(wave.wfx.samplesPerSec, c.rate) << c.name;
        EXPECT_EQ(wave.dwSize, c.size) << c.name;
        EXPECT_EQ(wave.pData.size(), c.size) << c.name;
        FreeWaveData(wave);
        EXPECT_TRUE(wave.pData.empty());
    }
    WaveData wave;
    // Loads the file that the loop left on disk again, to look at the bytes. The third sample,
    // 32767 or 0x7FFF, starts at byte 2 * 2 = 4.
    ASSERT_TRUE(LoadWaveFile("se\\stereo16.wav", wave));
    EXPECT_EQ(wave.pData[4], 0xFF);  // 32767, little-endian
    EXPECT_EQ(wave.pData[5], 0x7F);
}

TEST(LoadWaveFile, RefusesDamagedFilesAndClampsACutDataChunk) {
    InitLog("Report_Game.txt");
    // A valid format block, so that the cases using it can fail only over their data chunk.
    const std::string fmt = Chunk("fmt ", FmtData(1, 1, 22050, 8));
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    };
    // The format block must have at least 16 bytes, both by its stated size (shortfmt.wav has 14)
    // and in what the file really holds (cutfmt.wav has 6). In giant.wav the data header claims
    // 0xFFFFFFF0 bytes, is added after the RIFF form has been built, and has nothing behind it; it
    // counts as no data chunk.
    const Case cases[] = {
        {"empty.wav", "", "no RIFF chunk of form WAVE"},
        {"avi.wav", "RIFF" + Le32(4) + "AVI ", "no RIFF chunk of form WAVE"},
        {"nofmt.wav", Riff(Chunk("data", Bytes8(8, 128))), "no \"fmt \" chunk"},
        {"shortfmt.wav", Riff(Chunk("fmt ", FmtData(1, 1, 22050, 8).substr(0, 14)) + Chunk("data", Bytes8(8, 128))),
         "shorter than 16"},
        // The stored size says 16, the file ends inside the block.
        {"cutfmt.wav", "RIFF" + Le32(40) + "WAVE" + "fmt " + Le32(16) + FmtData(1, 1, 22050, 8).substr(0, 6),
         "shorter than 16"},
        {"adpcm.wav", Riff(Chunk("fmt ", FmtData(0x11, 1, 22050, 4)) + Chunk("data", Bytes8(8, 0))), "not PCM"},
        {"nodata.wav", Riff(fmt + Chunk("junk", "abcd")), "no \"data\" chunk"},
        // "data" before "fmt " is not found looking forward from "fmt ".
        {"databefore.wav", Riff(Chunk("data", Bytes8(8, 128)) + fmt), "no \"data\" chunk"},
        {"giant.wav", Riff(fmt) + "data" + Le32(0xFFFFFFF0), "no \"data\" chunk"},
    };
    for (const Case& c : cases) {
        testfiles::Write(c.name, c.file);
        WaveData wave;
        EXPECT_FALSE(LoadWaveFile(c.name, wave)) << c.name;
    }
    const std::string log = testfiles::Read("Report_Game.txt");
    // The name with its colon and the reason are looked up separately, so the wording around them
    // is free.
    for (const Case& c : cases) EXPECT_NE(log.find(std::string(c.name) + ": " ), std::string::npos) << c.name;
    for (const Case& c : cases) EXPECT_NE(log.find(c.reason), std::string::npos) << c.reason;

    // A data size beyond the file is read as far as the file goes.
    testfiles::Write("cut.wav", "RIFF" + Le32(1000) + "WAVE" + fmt + "data" + Le32(1000) + Bytes8(10, 200));
    WaveData wave;
    // Both stored sizes say 1000 but only 10 sample bytes follow. Unlike a cut format block this
    // is accepted, with the size reduced to what is there and a line in the log.
    ASSERT_TRUE(LoadWaveFile("cut.wav", wave));
    EXPECT_EQ(wave.dwSize, 10u);
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("cut short, 10 of 1000 bytes"), std::string::npos);
    EXPECT_FALSE(LoadWaveFile("missing.wav", wave));
}

}  // namespace

#include "platform/sound/midi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <thread>

#include "host/audio/mixer.h"
#include "host/cp932.h"
#include "platform/base/log.h"
#include "platform/sound/midi_tunes.h"
#include "support/audio_test_util.h"
#include "support/files.h"
#include "support/midi_reference.h"

namespace {

using namespace host::audio;

std::vector<std::uint32_t> Words(const cMidi& midi, int buffer) {
    const MIDIHDR& h = midi.m_Headers[static_cast<std::size_t>(buffer)];
    std::vector<std::uint32_t> words(h.dwBytesRecorded / 4);
    std::memcpy(words.data(), h.lpData, words.size() * 4);
    return words;
}

template <class F>
bool WaitFor(F&& done) {
    for (int i = 0; i < 5000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

class MidiPlayer : public audiotest::ManualMixerTest {
protected:
    void SetUp() override {
        ManualMixerTest::SetUp();
        mixer = Mixer::Acquire();
        testfiles::Write("bgm/f0.mid", tunes::Format0());
        testfiles::Write("bgm/f1.mid", tunes::Format1());
    }

    // Pulls the mix 64 frames at a time, and lets the player's thread do
    // what the stream asked of it before going on, as real time would.
    void Run(cMidi& midi, std::size_t frames) {
        for (std::size_t done = 0; done < frames; done += 64) {
            Pull(*mixer, 64);
            ASSERT_TRUE(WaitFor([&] { return Settled(midi); }));
        }
    }
    static bool Settled(const cMidi& midi) {
        if (midi.GetState() != cMidi::kPlaying) return true;
        const std::uint32_t position = midi.GetPosition();
        bool queued = false;
        for (const MIDIHDR& h : midi.m_Headers) {
            if (h.dwFlags.load() & MHDR_INQUEUE)
                queued = true;
            else if (position < midi.ImageEnd())
                return false;  // a refill is due
        }
        return queued;  // none queued: the end is reached, the thread acts
    }

    audiotest::RecordingSynth synth;
    std::shared_ptr<Mixer> mixer;
};

TEST_F(MidiPlayer, TheFirstBufferHoldsTheStreamRecords) {
    cMidi midi("bgm\\f0.mid");
    ASSERT_TRUE(midi.HasImage());
    EXPECT_EQ(midi.GetState(), cMidi::kStopped);
    EXPECT_NE(midi.m_Headers[0].dwFlags.load() & MHDR_INQUEUE, 0u);
    EXPECT_EQ(midi.m_nNextBuffer, 1);
    // {delta, stream 0, event word}: metas other than tempo are left out
    // and their deltas go to the next event; the sysex of 5 data bytes takes
    // 12 + 8 bytes with the long-message type in the top byte.
    const std::vector<std::uint32_t> expected = {
        0, 0, 0x0107A120,                                   // tempo 500000
        0, 0, 0x05C0,   0, 0, 0x643C90,  48, 0, 0x643E90,  48, 0, 0x003C90,
        48, 0, 0x003E90,                                    // 10 (marker) + 38
        0, 0, 0x010493E0,                                   // tempo 300000
        0, 0, 0x80000006, 0x097F7EF0, 0x0000F701,           // F0 7E 7F 09 01 F7, padded
        0, 0, 0x6407B0,  24, 0, 0x40D0,  0, 0, 0x4000E0,  0, 0, 0x504090,  96, 0, 0x004080,
        96, 0, 0x40002FFF,                                  // FF 2F 00 with the callback flag
    };
    EXPECT_EQ(Words(midi, 0), expected);
    EXPECT_EQ(midi.GetPosition(), midi.ImageEnd());
}

TEST_F(MidiPlayer, EventsArriveWhenTheReferenceSaysTheyAreDue) {
    const auto reference = midiref::Read("bgm/f1.mid");
    if (!reference) GTEST_SKIP() << "python3-mido is not installed";
    struct Due {
        double frame;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Due> due;
    std::istringstream lines(*reference);
    std::string tick, seconds, hex;
    while (lines >> tick >> seconds >> hex) {
        if (tick == "length") break;
        if (hex[0] == 'f') continue;  // meta events do not reach the synthesizer
        Due d{std::stod(seconds) * kRate, {}};
        for (std::size_t i = 0; i < hex.size(); i += 2)
            d.bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        if (d.bytes.size() == 2) d.bytes.push_back(0);
        due.push_back(d);
    }
    ASSERT_EQ(due.size(), 7u);

    cMidi midi("bgm\\f1.mid");
    midi.Restart(false);
    Run(midi, kRate * 5 / 2);
    const auto records = synth.log->Snapshot();
    ASSERT_EQ(records.size(), due.size());
    for (std::size_t i = 0; i < due.size(); ++i) {
        EXPECT_EQ(records[i].bytes, due[i].bytes) << i;
        EXPECT_GE(records[i].frame + 0.0, due[i].frame - 1e-6) << i;
        EXPECT_LT(records[i].frame + 0.0, due[i].frame + 64) << i;
    }
    EXPECT_EQ(midi.GetState(), cMidi::kStopped);  // the end stops and rewinds
    EXPECT_EQ(midi.GetPosition(), midi.ImageEnd());  // the first buffer is queued again
}

TEST_F(MidiPlayer, ALoopingTuneStartsAgainFromItsFirstEvent) {
    cMidi midi("bgm\\f0.mid");
    midi.Restart(true);
    Run(midi, static_cast<std::size_t>(midi.m_dPlayTime * kRate) + kRate / 2);
    const auto records = synth.log->Snapshot();
    std::vector<std::size_t> programChanges;
    for (const auto& r : records)
        if (r.bytes[0] == 0xC0) programChanges.push_back(r.frame);
    ASSERT_EQ(programChanges.size(), 2u);
    EXPECT_GE(programChanges[1] + 0.0, midi.m_dPlayTime * kRate);
    // Eleven messages a pass; the second pass begins with the first event.
    ASSERT_GT(records.size(), 11u);
    EXPECT_EQ(records[11].bytes, records[0].bytes);
    EXPECT_EQ(midi.GetState(), cMidi::kPlaying);
}

TEST_F(MidiPlayer, ATuneLargerThanABufferPlaysThroughTheRefills) {
    testfiles::Write("bgm/long.mid", tunes::Long(1500));  // 3000 events, 36000 bytes of records
    cMidi midi("bgm\\long.mid");
    ASSERT_TRUE(midi.HasImage());
    midi.Restart(false);
    Run(midi, static_cast<std::size_t>(midi.m_dPlayTime * kRate) + 256);
    const auto records = synth.log->Snapshot();
    ASSERT_EQ(records.size(), 3000u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].bytes[0], i % 2 == 0 ? 0x90 : 0x80) << i;
        EXPECT_EQ(records[i].bytes[1], 0x30 + (i / 2) % 24) << i;
    }
    EXPECT_EQ(midi.GetState(), cMidi::kStopped);
}

TEST_F(MidiPlayer, AnEventLargerThanABufferIsSkippedAndTheMusicGoesOn) {
    InitLog("Report_Game.txt");
    const std::string sysex = audiofix::Bytes({0xF0}) + audiofix::VarLen(30000) + std::string(29999, '\x01') + "\xF7";
    testfiles::Write("bgm/big.mid",
                     audiofix::Smf(0, 1, 96,
                                   audiofix::Track(audiofix::VarLen(0) + audiofix::Bytes({0x90, 0x3C, 0x40}) +
                                                   audiofix::VarLen(10) + sysex + audiofix::VarLen(10) +
                                                   audiofix::Bytes({0x80, 0x3C, 0x00}) + audiofix::EndOfTrack())));
    cMidi midi("bgm\\big.mid");
    midi.Restart(false);
    Run(midi, kRate);
    const auto records = synth.log->Snapshot();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].bytes[0], 0x80);
    EXPECT_NEAR(records[1].frame, 20 * 0.5 / 96 * kRate, 64.0);  // the skipped event keeps its time
    EXPECT_NE(testfiles::Read("Report_Game.txt").find("Midi bgm\\big.mid Out"), std::string::npos);
}

TEST_F(MidiPlayer, StopAndPause) {
    cMidi midi("bgm\\f0.mid");
    midi.Restart(false);
    Run(midi, kRate / 2);
    midi.Stop(1);
    EXPECT_EQ(midi.GetState(), cMidi::kPaused);
    const std::size_t heard = synth.log->Snapshot().size();
    Run(midi, kRate);
    EXPECT_EQ(synth.log->Snapshot().size(), heard);
    midi.Restart(false);  // from where it paused
    Run(midi, kRate * 2);
    EXPECT_EQ(synth.log->Snapshot().size(), 11u);
    midi.Stop(1);  // pausing a stopped player does nothing
    EXPECT_EQ(midi.GetState(), cMidi::kStopped);
}

// The end of a stopped tune, heard late, must not start it again.
TEST_F(MidiPlayer, ALateEndOfTrackDoesNotRestartStoppedMusic) {
    cMidi midi("bgm\\f0.mid");
    midi.Restart(true);
    Run(midi, kRate / 2);
    midi.Stop(0);
    // Buffer 0 still holds the whole tune with its end as the last record.
    MIDIHDR& old = midi.m_Headers[0];
    ASSERT_EQ(old.dwFlags.load() & MHDR_INQUEUE, 0u);
    old.dwOffset.store(old.dwBytesRecorded - kMidiEventBytes);
    host::PostThreadMessage(midi.m_hThread->Id(), MM_MOM_POSITIONCB, midi.m_hStream, reinterpret_cast<LPARAM>(&old));
    // Its queue is first in, first out: once it has quit, it has read the
    // late message.
    midi.m_hThread->RequestQuit();
    ASSERT_TRUE(midi.m_hThread->Join(5000));
    EXPECT_EQ(midi.GetState(), cMidi::kStopped);
    const std::size_t heard = synth.log->Snapshot().size();
    for (int i = 0; i < 100; ++i) Pull(*mixer, 64);
    EXPECT_EQ(synth.log->Snapshot().size(), heard);
}

TEST_F(MidiPlayer, TheCallbackThreadEndsWithItsPlayer) {
    std::shared_ptr<host::Thread> thread;
    {
        cMidi midi("bgm\\f0.mid");
        midi.Restart(true);
        Run(midi, kRate / 4);
        thread = midi.m_hThread;
        ASSERT_TRUE(thread);
        // Messages may still be on their way when the player goes.
        for (int i = 0; i < 50; ++i) Pull(*mixer, 1024);
    }
    EXPECT_TRUE(thread->Finished());
    // The stream was closed: a new player can open one.
    cMidi next("bgm\\f1.mid");
    EXPECT_NE(next.m_hStream, 0u);
}

TEST_F(MidiPlayer, TheListKeepsOnePlayerAndWantsTheExtensionMid) {
    testfiles::Write("bgm/upper.MID", tunes::Format0());
    cMidiList list;
    list.SetCount(1);
    EXPECT_EQ(list.Play(0, "bgm\\f0.mid", false), 1);
    cMidi* first = list.At(0).get();
    EXPECT_EQ(first->GetState(), cMidi::kPlaying);
    EXPECT_EQ(list.Play(0, "bgm\\upper.MID", false), 0);  // exactly "mid"
    EXPECT_EQ(list.At(0), nullptr);
    EXPECT_EQ(list.Play(0, "bgm\\f0", false), 0);
    EXPECT_EQ(list.Play(0, "bgm\\missing.mid", false), 0);
    ASSERT_NE(list.At(0), nullptr);
    EXPECT_FALSE(list.At(0)->HasImage());
    list.Stop(0);  // a player without an image does nothing
    EXPECT_EQ(list.Play(0, "bgm\\f1.mid", true), 1);
    list.Stop(1);
    EXPECT_EQ(list.Get(0)->GetState(), cMidi::kPaused);
    EXPECT_THROW(list.Get(3), std::out_of_range);
    list.Clear();
    EXPECT_TRUE(list.m_Players.empty());
}

}  // namespace

/*
 * Tests the MIDI stream calls by pulling the mixer by hand and checking what reaches a recording
 * synth, and at which frame. A test builds bytes with Record, wraps them in a Header, queues that
 * on the fixture's stream, restarts the stream and pulls frames. The outcome shows in three
 * places: the synth's log, the header's flags and offset, and the messages posted to the test's
 * thread. The last test leaves the stream out and plays a note through the shared synth itself.
 */
#include "host/audio/midi_stream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/audio/midi_synth.h"
#include "host/audio/mixer.h"
#include "support/audio_test_util.h"

namespace {

using namespace host::audio;

// One stream record: delta, stream id 0, event word, parameters padded to 4.
void Record(std::vector<std::uint8_t>& buffer, std::uint32_t delta, std::uint32_t event,
            std::vector<std::uint8_t> parameters = {}) {
    // A short event word has the status in its low byte and the data bytes above it: 0x7F3C90 is
    // status 0x90, note 0x3C, velocity 0x7F.
    const std::uint32_t words[3] = {delta, 0, event};
    const auto* p = reinterpret_cast<const std::uint8_t*>(words);
    buffer.insert(buffer.end(), p, p + sizeof words);
    // Six parameter bytes become (6 + 3) & ~3 = 8, the last two zero; the event word still says 6.
    parameters.resize((parameters.size() + 3) & ~std::size_t{3}, 0);
    buffer.insert(buffer.end(), parameters.begin(), parameters.end());
}

// Owns the bytes that hdr points into, so it must outlive its time in the stream's queue.
struct Header {
    std::vector<std::uint8_t> bytes;
    MIDIHDR hdr;
    explicit Header(std::vector<std::uint8_t> b) : bytes(std::move(b)) {
        // Reserving may move the bytes, so it comes before data() is taken. The spare room makes
        // the buffer's length larger than the bytes recorded.
        bytes.reserve(bytes.size() + 4);
        hdr.lpData = bytes.data();
        hdr.dwBufferLength = static_cast<std::uint32_t>(bytes.capacity());
        hdr.dwBytesRecorded = static_cast<std::uint32_t>(bytes.size());
    }
};

class MidiStreamTest : public audiotest::ManualMixerTest {
protected:
    void SetUp() override {
        ManualMixerTest::SetUp();
        mixer = Mixer::Acquire();
        // The stream posts its messages to this thread, where Messages picks them up.
        thread = host::CurrentThreadId();
        ASSERT_EQ(midiStreamOpen(&stream, thread), MMSYSERR_NOERROR);
        ASSERT_EQ(midiStreamSetTimeDivision(stream, 96), MMSYSERR_NOERROR);
    }
    void TearDown() override {
        // Closing is refused while a buffer is queued, so the reset comes first. Results go
        // unchecked because a test may already have closed the stream.
        midiOutReset(stream);
        midiStreamClose(stream);
        ManualMixerTest::TearDown();
    }
    void Queue(Header& h) {
        ASSERT_EQ(midiOutPrepareHeader(stream, &h.hdr), MMSYSERR_NOERROR);
        ASSERT_EQ(midiStreamOut(stream, &h.hdr), MMSYSERR_NOERROR);
    }
    void Run(std::size_t frames) {
        // Rounds up to whole blocks of 64: Run(22050) pulls 345 blocks, 22080 frames.
        for (std::size_t done = 0; done < frames; done += 64) Pull(*mixer, 64);
    }
    // Empties the queue, so a later call returns just what was posted in between.
    std::vector<MSG> Messages() {
        std::vector<MSG> out;
        MSG msg;
        while (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) out.push_back(msg);
        return out;
    }

    audiotest::RecordingSynth synth;  // before the stream opens
    std::shared_ptr<Mixer> mixer;
    host::ThreadId thread = 0;
    HMIDISTRM stream = 0;
};

// 96 ticks per quarter at 500000 us: a tick is 114.84375 frames at 22050 Hz.
TEST_F(MidiStreamTest, EventsFallDueByTicksAndTempoAndTheEndMarkerStaysOut) {
    std::vector<std::uint8_t> b;
    Record(b, 0, 0x7F3C90);                          // note on
    Record(b, 96, 0x003C80);                         // note off after a quarter
    // The low 24 bits are the new microseconds per quarter; half the old value halves a tick to
    // 57.421875 frames.
    Record(b, 0, (std::uint32_t{MEVT_TEMPO} << 24) | 250000);
    Record(b, 96, 0x7F3E90);                         // a quarter at twice the speed
    // With a delta of 0 this falls due together with the note before it.
    Record(b, 0, MEVT_F_LONG | 6, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    const std::uint32_t endOffset = static_cast<std::uint32_t>(b.size());
    // Due 48 short ticks after the last note, at frame 19293.75, which the run below reaches.
    Record(b, 48, MEVT_F_CALLBACK | 0x2FFF);         // FF 2F 00, the player's end
    Header h(b);
    Queue(h);
    EXPECT_EQ(Messages().size(), 1u);  // MM_MOM_OPEN
    ASSERT_EQ(midiStreamRestart(stream), MMSYSERR_NOERROR);
    Run(22050);

    const auto records = synth.log->Snapshot();
    // Two note-ons, a note-off and the long message; the tempo change and the end marker are not
    // sent to the synth.
    ASSERT_EQ(records.size(), 4u);
    // 96 * 114.84375 = 11025, then 96 * 57.421875 = 5512.5 more.
    const double due[] = {0, 11025, 16537.5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(records[i].frame + 0.0, due[i]) << i;
        // An event may land up to one 64-frame block after its due time.
        EXPECT_LT(records[i].frame + 0.0, due[i] + 64) << i;
    }
    EXPECT_EQ(records[3].frame, records[2].frame);
    EXPECT_EQ(records[0].bytes, (std::vector<std::uint8_t>{0x90, 0x3C, 0x7F}));
    EXPECT_EQ(records[3].bytes, (std::vector<std::uint8_t>{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));

    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, MM_MOM_POSITIONCB);
    EXPECT_EQ(messages[0].wParam, stream);
    EXPECT_EQ(messages[0].lParam, reinterpret_cast<LPARAM>(&h.hdr));
    // The offset tells the player which record called back: the marker's start within the buffer.
    EXPECT_EQ(h.hdr.dwOffset.load(), endOffset);
    EXPECT_EQ(messages[1].message, MM_MOM_DONE);
    EXPECT_EQ(h.hdr.dwFlags.load() & (MHDR_DONE | MHDR_INQUEUE), MHDR_DONE);
}

TEST_F(MidiStreamTest, ABufferIsDoneBeforeTheCallbackOfItsLastEventIsPosted) {
    std::vector<std::uint8_t> b;
    Record(b, 0, 0x7F3C90);
    // Due at 10 * 114.84375 = 1148.4375 frames, within the 1280 pulled. The second buffer's own
    // last event, ten ticks later at 2296.875, is not.
    Record(b, 10, MEVT_F_CALLBACK | 0x003C80);  // a full buffer's last event
    Header first(b), second(b);
    Queue(first);
    Queue(second);
    ASSERT_EQ(midiStreamRestart(stream), MMSYSERR_NOERROR);
    // The callback is posted from inside the mix; the header must already
    // be free when the player reads its message.
    Run(64 * 20);
    MSG msg;
    // The message range passes over the open and done messages also in the queue.
    ASSERT_TRUE(host::PeekMessage(&msg, nullptr, MM_MOM_POSITIONCB, MM_MOM_POSITIONCB, host::PM_REMOVE));
    EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&first.hdr));
    EXPECT_EQ(first.hdr.dwFlags.load() & MHDR_INQUEUE, 0u);
    // The first record has no parameters, so the second starts after its three words, at byte 12.
    EXPECT_EQ(first.hdr.dwOffset.load(), 12u);
    EXPECT_NE(second.hdr.dwFlags.load() & MHDR_INQUEUE, 0u);  // its events are still to come
    // Refilled at once, it can go out again.
    EXPECT_EQ(midiStreamOut(stream, &first.hdr), MMSYSERR_NOERROR);
    midiOutReset(stream);  // the headers go with this scope
}

TEST_F(MidiStreamTest, PauseHaltsTheClockAndStopReturnsEveryBuffer) {
    std::vector<std::uint8_t> b;
    // 6400 frames run before the pause, leaving 4625, which the 5120 after the restart cover. Had
    // the 12800 paused frames counted, the note would have sounded during the pause.
    Record(b, 96, 0x7F3C90);  // due at 11025
    Header h(b), other(b);
    Queue(h);
    Queue(other);
    midiStreamRestart(stream);
    Run(64 * 100);  // 6400 frames
    ASSERT_EQ(midiStreamPause(stream), MMSYSERR_NOERROR);
    Run(64 * 200);  // no time passes for the stream
    EXPECT_TRUE(synth.log->Snapshot().empty());
    midiStreamRestart(stream);
    Run(64 * 80);
    ASSERT_EQ(synth.log->Snapshot().size(), 1u);
    EXPECT_NEAR(synth.log->Snapshot()[0].frame, 11025.0, 64.0);
    // Drops the open message and the first buffer's done message, so the count after the stop
    // covers the stop alone.
    Messages();

    EXPECT_EQ(midiStreamClose(stream), MIDIERR_STILLPLAYING);  // one is queued
    EXPECT_EQ(midiOutUnprepareHeader(stream, &other.hdr), MIDIERR_STILLPLAYING);
    ASSERT_EQ(midiStreamStop(stream), MMSYSERR_NOERROR);
    // A stopped buffer is marked done although its note never played.
    EXPECT_EQ(other.hdr.dwFlags.load() & (MHDR_DONE | MHDR_INQUEUE), MHDR_DONE);
    const auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, MM_MOM_DONE);
    EXPECT_GE(synth.log->soundOffs, 2);
    EXPECT_EQ(midiOutUnprepareHeader(stream, &other.hdr), MMSYSERR_NOERROR);
}

TEST_F(MidiStreamTest, AStreamThatRanDryCountsTheNextDeltaFromItsArrival) {
    std::vector<std::uint8_t> b;
    Record(b, 10, 0x7F3C90);
    Header h(b), late(b);
    Queue(h);
    midiStreamRestart(stream);
    // The note is due at about 1148 frames, so the stream then stands empty for over 5000.
    Run(64 * 100);
    ASSERT_EQ(synth.log->Snapshot().size(), 1u);
    // Counted from the previous event, the late note would be overdue already and sound at once;
    // counted from here it waits its full ten ticks.
    const std::size_t arrival = synth.log->frames;
    Queue(late);
    Run(64 * 40);
    const auto records = synth.log->Snapshot();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NEAR(records[1].frame - arrival + 0.0, 1148.4375, 64.0);
}

TEST_F(MidiStreamTest, CallsThatBreakTheRulesAreRefused) {
    HMIDISTRM second = 0;
    EXPECT_EQ(midiStreamOpen(&second, thread), MMSYSERR_ALLOCATED);
    EXPECT_EQ(midiStreamRestart(0), MMSYSERR_INVALHANDLE);
    // A nonzero handle that was not handed out is refused just like zero.
    EXPECT_EQ(midiStreamStop(stream + 1), MMSYSERR_INVALHANDLE);
    std::vector<std::uint8_t> b;
    Record(b, 0, 0x7F3C90);
    Header h(b);
    EXPECT_EQ(midiStreamOut(stream, &h.hdr), MIDIERR_UNPREPARED);
    Queue(h);
    EXPECT_EQ(midiStreamOut(stream, &h.hdr), MIDIERR_STILLPLAYING);
    Header broken(b);
    // Claims one byte more than the buffer holds; the refusal is expected from midiStreamOut, so
    // the result of preparing goes unchecked.
    broken.hdr.dwBytesRecorded = broken.hdr.dwBufferLength + 1;
    midiOutPrepareHeader(stream, &broken.hdr);
    EXPECT_EQ(midiStreamOut(stream, &broken.hdr), MMSYSERR_INVALPARAM);
    // A header without data is already refused when it is prepared.
    MIDIHDR empty;
    EXPECT_EQ(midiOutPrepareHeader(stream, &empty), MMSYSERR_INVALPARAM);

    std::string text = "kept";
    // For a code that is no error the function returns false and leaves the caller's text alone.
    EXPECT_FALSE(midiErrorText(MMSYSERR_NOERROR, &text));
    EXPECT_EQ(text, "kept");
    for (MMRESULT code : {MMSYSERR_ALLOCATED, MMSYSERR_INVALHANDLE, MMSYSERR_NODRIVER, MIDIERR_STILLPLAYING}) {
        EXPECT_TRUE(midiErrorText(code, &text));
        EXPECT_FALSE(text.empty());
    }
    // A closed handle stays closed.
    midiOutReset(stream);
    ASSERT_EQ(midiStreamClose(stream), MMSYSERR_NOERROR);
    EXPECT_EQ(midiStreamRestart(stream), MMSYSERR_INVALHANDLE);
}

// A damaged buffer (a long event longer than the bytes recorded) is handed
// back without reading past it.
TEST_F(MidiStreamTest, ADamagedBufferIsReturnedUnread) {
    std::vector<std::uint8_t> b;
    Record(b, 0, 0x7F3C90);
    // The event word claims 4000 bytes where the record holds 3, padded to 4. The note before it
    // still plays, and the buffer still comes back as done.
    Record(b, 0, MEVT_F_LONG | 4000, {0xF0, 0x01, 0xF7});
    Header h(b);
    Queue(h);
    midiStreamRestart(stream);
    Run(640);
    EXPECT_EQ(synth.log->Snapshot().size(), 1u);
    EXPECT_EQ(h.hdr.dwFlags.load() & (MHDR_DONE | MHDR_INQUEUE), MHDR_DONE);
}

TEST(MidiSynth, FluidSynthSoundsANoteWithTheGeneralMidiSoundfont) {
    if (!FindSoundfont()) GTEST_SKIP() << "no General MIDI soundfont installed";
    MidiSink* synth = SharedMidiSink(22050);
    ASSERT_NE(synth, nullptr);
    // The sink is shared, so state left by an earlier user is reset first.
    synth->Reset();
    synth->ShortMessage(0xC0, 0, 0);
    synth->ShortMessage(0x90, 60, 110);
    // 4410 stereo frames, 0.2 seconds at 22050 Hz.
    std::vector<float> out(2 * 4410, 0.0f);
    synth->Render(out);
    EXPECT_GT(audiotest::Peak(out), 0.01f);
    synth->AllSoundOff();
    // Rendered but not measured: it gives the sound 0.2 seconds to die away before the tail is
    // checked for silence.
    std::vector<float> after(2 * 4410, 0.0f);
    synth->Render(after);
    std::vector<float> tail(2 * 4410, 0.0f);
    synth->Render(tail);
    EXPECT_LT(audiotest::Peak(tail), 0.01f);
}

}  // namespace

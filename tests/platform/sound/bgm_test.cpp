/*
 * Plays Ogg and MIDI files through cBgm on a mixer that the tests pull by hand. The fixture writes
 * the tunes and fills two name tables, Init ties these to the player, SetFile sorts a path into a
 * slot and Play starts the slot. The outcome is read from the return value, the player state and
 * the loudness of the pulled sound. Init has to come first, or the other calls have no effect.
 */
#include "platform/sound/bgm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "host/audio/mixer.h"
#include "platform/base/log.h"
#include "platform/sound/midi_tunes.h"
#include "support/audio_fixtures.h"
#include "support/audio_test_util.h"
#include "support/files.h"

namespace {

class Music : public audiotest::ManualMixerTest {
protected:
    void SetUp() override {
        ManualMixerTest::SetUp();
        InitLog("Report_Game.txt");
        mixer = host::audio::Mixer::Acquire();
        const std::string ogg = audiofix::EncodeOgg(audiofix::Sine(kRate, kRate, 300.0, 0.5f), 1, kRate);
        testfiles::Write("bgm/Title.ogg", ogg);
        testfiles::Write("bgm/Title.mid", tunes::Format0());
        testfiles::Write("bgm/Map.ogg", ogg);
        testfiles::Write("bgm/Map.mid", tunes::Format1());
        testfiles::Write("bgm/Stage.mid", tunes::Format0());
        oggNames[0] = "bgm\\Title.ogg";
        midiNames[0] = "bgm\\Title.mid";
    }
    // Release comes before the base class takes its part down. Vox.dll is made available again
    // because one test turns it off and later ones need it.
    void TearDown() override {
        bgm.Release();
        host::audio::SetLibraryAvailable("Vox.dll", true);
        ManualMixerTest::TearDown();
    }
    float Loudness() { return audiotest::Peak(Pull(*mixer, 2048)); }
    bool MidiPlaying() {
        auto& player = bgm.m_MidiList.At(0);
        return player && player->GetState() == cMidi::kPlaying;
    }

    audiotest::RecordingSynth synth;
    std::shared_ptr<host::audio::Mixer> mixer;
    // SetFile writes into these tables after Init, so they must outlive bgm. Members are destroyed
    // in reverse order, hence bgm stands last.
    cVector<std::string> oggNames = cVector<std::string>(5);
    cVector<std::string> midiNames = cVector<std::string>(5);
    cBgm bgm;
};

// An ending in mixed case such as .Mid settles nothing: SetFile returns 0 and puts the path into
// both tables, as it does for .wav. The ending .MID is stored in small letters, while .OGG stays
// as given.
TEST_F(Music, SetFileSortsPathsByExtension) {
    ASSERT_EQ(bgm.Init(1, oggNames, midiNames, 5), 1);
    struct Case {
        const char* path;
        std::int32_t result, kind;
        const char *ogg, *midi;
    };
    const Case cases[] = {
        {"bgm\\a.MID", 1, cBgm::kMidi, "", "bgm\\a.mid"},
        {"bgm\\b.ogg", 1, cBgm::kOgg, "bgm\\b.ogg", ""},
        {"bgm\\c.OGG", 1, cBgm::kOgg, "bgm\\c.OGG", ""},
        {"bgm\\d.Mid", 0, cBgm::kUnsettled, "bgm\\d.Mid", "bgm\\d.Mid"},
        {"bgm\\e.wav", 0, cBgm::kUnsettled, "bgm\\e.wav", "bgm\\e.wav"},
        {"bgm\\none", 0, cBgm::kUnsettled, "", ""},
    };
    for (const Case& c : cases) {
        oggNames[2].clear();
        midiNames[2].clear();
        EXPECT_EQ(bgm.SetFile(2, c.path), c.result) << c.path;
        EXPECT_EQ(bgm.SlotKindAt(2), c.kind) << c.path;
        EXPECT_EQ(oggNames[2], c.ogg) << c.path;
        EXPECT_EQ(midiNames[2], c.midi) << c.path;
    }
}

TEST_F(Music, ASlotPlaysItsOggThenItsMidiThenNothing) {
    ASSERT_EQ(bgm.Init(1, oggNames, midiNames, 5), 1);
    struct Case {
        const char* path;
        bool removeOgg;
        std::int32_t result, state;
    };
    // A slot settled as Ogg does not fall back to MIDI: in the last case Play returns 0 although
    // Map.mid is still on disk. That case has to stay last, since the first one needs the Map.ogg
    // it removes.
    const Case cases[] = {
        {"bgm\\Map.ogg", false, 1, cBgm::kPlayingOgg},    // kind 1, the Ogg is there
        {"bgm\\Stage.mid", false, 1, cBgm::kPlayingMidi}, // kind 2
        {"bgm\\Map.wav", false, 0, cBgm::kSilent},        // kind 0, neither player takes it
        {"bgm\\Map.ogg", true, 0, cBgm::kSilent},         // kind 1 with the file gone
    };
    for (const Case& c : cases) {
        if (c.removeOgg) std::filesystem::remove("bgm/Map.ogg");
        bgm.SetFile(1, c.path);
        EXPECT_EQ(bgm.Play(0, 1, true, 0, true), c.result) << c.path;
        EXPECT_EQ(bgm.PlayerState(0), c.state) << c.path;
        EXPECT_EQ(bgm.CurrentSlot(), c.result ? 1 : -1) << c.path;
        EXPECT_EQ(MidiPlaying(), c.state == cBgm::kPlayingMidi) << c.path;
        EXPECT_EQ(Loudness() > 0.1f, c.state == cBgm::kPlayingOgg) << c.path;
    }
    // Kind 0 (the start-up table's title slot): the Ogg first; without it, the MIDI file.
    EXPECT_EQ(bgm.Play(0, 0, true, 0, false), 1);
    EXPECT_EQ(bgm.PlayerState(0), cBgm::kPlayingOgg);
    std::filesystem::remove("bgm/Title.ogg");
    // Restart has to be true, since slot 0 is already playing and its Ogg would otherwise just go
    // on.
    EXPECT_EQ(bgm.Play(0, 0, true, 0, true), 1);
    EXPECT_EQ(bgm.PlayerState(0), cBgm::kPlayingMidi);
    EXPECT_TRUE(MidiPlaying());
    EXPECT_LT(Loudness(), 0.01f);  // the Ogg player was stopped
}

// Between the world map and its menu the same slot is asked for with
// restart 0: the music goes on undisturbed; any other scene restarts it.
TEST_F(Music, TheSameSlotWithoutRestartLeavesTheMusicAlone) {
    ASSERT_EQ(bgm.Init(1, oggNames, midiNames, 5), 1);
    bgm.SetFile(1, "bgm\\Map.ogg");
    ASSERT_EQ(bgm.Play(0, 1, true, 0, true), 1);
    Pull(*mixer, 4096);
    std::filesystem::remove("bgm/Map.ogg");  // a reload would now fail
    EXPECT_EQ(bgm.Play(0, 1, true, 0, false), 1);
    EXPECT_EQ(bgm.PlayerState(0), cBgm::kPlayingOgg);
    EXPECT_GT(Loudness(), 0.1f);
    // A failed restart does not leave the old music running: the slot becomes -1 and the sound
    // ends.
    EXPECT_EQ(bgm.Play(0, 1, true, 0, true), 0);  // restarted: the file is gone now
    EXPECT_EQ(bgm.CurrentSlot(), -1);
    EXPECT_LT(Loudness(), 0.01f);
    // A failed slot is tried again by the next request, restart or not.
    testfiles::Write("bgm/Map.ogg", audiofix::EncodeOgg(audiofix::Sine(kRate, kRate, 300.0, 0.5f), 1, kRate));
    EXPECT_EQ(bgm.Play(0, 1, true, 0, false), 1);
    EXPECT_GT(Loudness(), 0.1f);
}

// The fourth argument of Play, 1 here, pauses the MIDI player when an Ogg takes over. Stop must
// then end the paused player too.
TEST_F(Music, OggOverMidiPausesOrStopsTheMidiAsAsked) {
    ASSERT_EQ(bgm.Init(1, oggNames, midiNames, 5), 1);
    bgm.SetFile(2, "bgm\\Stage.mid");
    ASSERT_EQ(bgm.Play(0, 2, true, 0, true), 1);
    cMidi* midi = bgm.m_MidiList.At(0).get();
    ASSERT_TRUE(midi);
    EXPECT_EQ(bgm.Play(0, 0, true, 1, true), 1);  // kind 0: the title's Ogg
    EXPECT_EQ(midi->GetState(), cMidi::kPaused);
    bgm.Stop();
    EXPECT_EQ(midi->GetState(), cMidi::kStopped);
    EXPECT_LT(Loudness(), 0.01f);
}

// Init returns 0 here, yet it sets up the 5 slot kinds and the 1 player state, so later calls
// still find their entries and MIDI can play.
TEST_F(Music, WithoutTheOggLibraryTheSlotsStillWorkAndMidiPlays) {
    host::audio::SetLibraryAvailable("Vox.dll", false);
    EXPECT_EQ(bgm.Init(1, oggNames, midiNames, 5), 0);
    EXPECT_EQ(bgm.m_SlotKinds.size(), 5u);
    EXPECT_EQ(bgm.m_PlayerStates.size(), 1u);
    EXPECT_EQ(bgm.Play(0, 0, true, 0, true), 1);  // kind 0: MIDI takes over
    EXPECT_EQ(bgm.PlayerState(0), cBgm::kPlayingMidi);
    bgm.SetFile(1, "bgm\\Map.ogg");
    EXPECT_EQ(bgm.Play(0, 1, true, 0, true), 0);
    EXPECT_EQ(bgm.PlayerState(0), cBgm::kSilent);
    // No checked access went wrong on the way.
    EXPECT_EQ(testfiles::Read("Report_Game.txt").find("err V"), std::string::npos);
}

// Without Init the calls return 1 and do nothing, so a 1 alone does not prove that music plays;
// the loudness has to be checked.
TEST_F(Music, NothingHappensUntilInitAndAfterRelease) {
    EXPECT_EQ(bgm.SetFile(0, "bgm\\Title.ogg"), 1);
    EXPECT_EQ(bgm.Play(0, 0, true, 0, true), 1);
    EXPECT_LT(Loudness(), 0.01f);
    bgm.Stop();
    ASSERT_EQ(bgm.Init(1, oggNames, midiNames, 5), 1);
    ASSERT_EQ(bgm.Play(0, 0, true, 0, true), 1);
    bgm.Release();
    EXPECT_EQ(bgm.m_bInit, 0);
    EXPECT_LT(Loudness(), 0.01f);
    EXPECT_EQ(bgm.Play(0, 0, true, 0, true), 1);
    EXPECT_LT(Loudness(), 0.01f);
    // Released and made again, as the options scene does from the game thread.
    ASSERT_EQ(bgm.Init(1, oggNames, midiNames, 5), 1);
    // Restart is false for the slot played before the Release, so this fails if the old slot still
    // counts as playing.
    EXPECT_EQ(bgm.Play(0, 0, true, 0, false), 1);
    EXPECT_GT(Loudness(), 0.1f);
}

// The results of Play are not checked, because a call may fall between the other thread's Release
// and Init, where it returns 1 without playing.
TEST_F(Music, EntryPointsMayBeCalledFromTwoThreads) {
    ASSERT_EQ(bgm.Init(1, oggNames, midiNames, 5), 1);
    bgm.SetFile(2, "bgm\\Stage.mid");
    std::thread game([&] {
        for (int i = 0; i < 20; ++i) {
            bgm.Release();
            bgm.Init(1, oggNames, midiNames, 5);
            bgm.Play(0, 0, true, 0, true);
        }
    });
    for (int i = 0; i < 40; ++i) {
        bgm.SetFile(2, "bgm\\Stage.mid");
        bgm.Play(0, i % 2 ? 2 : 0, true, 0, true);
        Pull(*mixer, 256);
        bgm.Stop();
    }
    // No ASSERT may stand between the thread's start and this join: it would return with the
    // thread still joinable, and the destructor would end the program. After the join, the
    // thread's last Init is certain to be done.
    game.join();
    EXPECT_EQ(bgm.m_bInit, 1);
}

}  // namespace

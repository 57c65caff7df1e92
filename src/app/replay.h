// Replays: the key log of one stage and the replay files.
//
// A log keeps the first player's direction words and button words each as a
// run-length list of its own (a word, and the number of consecutive frames it
// held), with the stage's random seed. A replay file is a record file of
// three parts: the stage record, the log (its base body holding the seed,
// then u32 count and the 16-bit direction words, the same for the button
// words, u32 count and the 32-bit direction runs, the same for the button
// runs), and from version 173 on the play data at the start of the stage.
// Replay files lie in "user_data\kyl7\" with the extension kyl7_217.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/checked.h"
#include "platform/base/record.h"

class cInput;
class cSaveData;
class cStageData;

class cReplayData : public cRecord {
public:
    cVector<std::uint16_t> m_DirWords;
    cVector<std::uint16_t> m_ButtonWords;
    cVector<std::int32_t> m_DirRuns;
    cVector<std::int32_t> m_ButtonRuns;
    std::int32_t m_nSeed = 0;  // the only declared field
    // Where playback stands: the entry of each list, and the frames already
    // given from it.
    std::int32_t m_nDirIndex = 0, m_nButtonIndex = 0;
    std::int32_t m_nDirCount = 0, m_nButtonCount = 0;
    // Memory only: the log was read from a file that held the play data at
    // the stage's start.
    bool m_bPlayDataRead = false;

    void DeclareFields(std::int32_t version) override;
    void Read(cRecordReader& in) override;
    void Write(cRecordWriter& out) override;

    // Empty lists, playback at the start; the seed stays.
    void Clear();
    // The lists and the seed of another log.
    void Copy(const cReplayData& other);
    // One frame of the first two words of an input state.
    void AddFrame(const cInput& input);
    void AddFrame(std::uint16_t direction, std::uint16_t buttons);
    // 1 when either list is used up (nothing is written); else 0 and this
    // frame's words.
    std::int32_t GetFrame(std::uint16_t& direction, std::uint16_t& buttons);
};

// The log of the current stage (recorded or played back) and of the previous
// one.
extern cReplayData g_Replay;
extern cReplayData g_PrevReplay;
// The stage each of them was recorded on, as its set-up found it: the
// previous log is saved with its own stage, not with the one now played.
extern cStageData g_RecordedStage;
extern cStageData g_PrevRecordedStage;

// 1 when the whole file was written; 0 when it could not be (an old file of
// that name stays as it was).
std::int32_t SaveReplayFile(cReplayData& log, std::string_view fileName, cStageData& stage, cSaveData& save);
// 1 when the file was read whole: the log, the stage and (from version 173
// on) the play data then hold it. 0 when it cannot be opened or is damaged,
// with one log line; nothing is then changed.
std::int32_t LoadReplayFile(cReplayData& log, std::string_view fileName, cStageData& stage, cSaveData& save);

// The replay-file dialog of the title (user message 0x403): true when a
// replay was chosen and loaded.
bool OpenReplayFile();

// Once a frame in play, but in a playback or with the project's replay
// switch off: F1 held saves the current log, else F2 held the previous one,
// through the save dialog (user message 0x404). 1 when the dialog was asked
// for; an empty log is not saved, its error sound at most once in 60 calls.
std::int32_t CheckReplayKeys();

// The name the save dialog proposes for a stage file's replay: in
// "user_data\kyl7\", the base name with "_" and two digits 0 to 8 before the
// extension kyl7_217, the first that is free (_88 when none is), without its
// folder. Empty for an empty default name.
void MakeReplaySaveName(std::string& out, std::string_view defaultName);
// The save dialog on "user_data\kyl7\", proposing that name; true when a file
// was chosen, its path then in out.
bool SelectReplaySaveFile(std::string& out, std::string_view defaultName);

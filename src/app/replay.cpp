// The key log of a stage: two run-length lists, recorded and played back
// frame by frame.
#include "app/replay.h"

#include <limits>

#include "app/input.h"

namespace {

// A word held again extends its run; a run that has reached the largest count
// starts another entry of the same word, which plays back alike.
void AddRun(cVector<std::uint16_t>& words, cVector<std::int32_t>& runs, std::uint16_t word) {
    if (!words.empty() && words.back() == word && !runs.empty() &&
        runs.back() < std::numeric_limits<std::int32_t>::max()) {
        ++runs.back();
        return;
    }
    words.push_back(word);
    runs.push_back(1);
}

// The word at the read position; the position moves on once the entry's run
// has been given whole (a run below 1 counts as 1).
std::uint16_t NextWord(const cVector<std::uint16_t>& words, const cVector<std::int32_t>& runs, std::int32_t& index,
                       std::int32_t& count) {
    const std::uint16_t word = VecAt(words, index);
    if (++count >= VecAt(runs, index)) {
        count = 0;
        ++index;
    }
    return word;
}

bool UsedUp(const cVector<std::uint16_t>& words, std::int32_t index) {
    return index < 0 || static_cast<std::size_t>(index) >= words.size();
}

}  // namespace

void cReplayData::DeclareFields(std::int32_t version) {
    cRecord::DeclareFields(version);
    AddInt(&m_nSeed);
}

void cReplayData::Read(cRecordReader& in) {
    cRecord::Read(in);
    ReadValueList(in, m_DirWords);
    ReadValueList(in, m_ButtonWords);
    ReadValueList(in, m_DirRuns);
    ReadValueList(in, m_ButtonRuns);
}

void cReplayData::Write(cRecordWriter& out) {
    cRecord::Write(out);
    WriteValueList(out, m_DirWords);
    WriteValueList(out, m_ButtonWords);
    WriteValueList(out, m_DirRuns);
    WriteValueList(out, m_ButtonRuns);
}

// The seed is the stage's and outlives its log.
void cReplayData::Clear() {
    m_DirWords.clear();
    m_ButtonWords.clear();
    m_DirRuns.clear();
    m_ButtonRuns.clear();
    m_nDirIndex = m_nButtonIndex = 0;
    m_nDirCount = m_nButtonCount = 0;
}

void cReplayData::Copy(const cReplayData& other) {
    m_DirWords = other.m_DirWords;
    m_ButtonWords = other.m_ButtonWords;
    m_DirRuns = other.m_DirRuns;
    m_ButtonRuns = other.m_ButtonRuns;
    m_nSeed = other.m_nSeed;
}

void cReplayData::AddFrame(const cInput& input) { AddFrame(input.m_wDir, input.m_wButton); }

void cReplayData::AddFrame(std::uint16_t direction, std::uint16_t buttons) {
    AddRun(m_DirWords, m_DirRuns, direction);
    AddRun(m_ButtonWords, m_ButtonRuns, buttons);
}

std::int32_t cReplayData::GetFrame(std::uint16_t& direction, std::uint16_t& buttons) {
    if (UsedUp(m_DirWords, m_nDirIndex) || UsedUp(m_ButtonWords, m_nButtonIndex)) return 1;
    direction = NextWord(m_DirWords, m_DirRuns, m_nDirIndex, m_nDirCount);
    buttons = NextWord(m_ButtonWords, m_ButtonRuns, m_nButtonIndex, m_nButtonCount);
    return 0;
}

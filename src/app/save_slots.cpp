// The save files: the story's 99 slots, their list and its drawing, and the
// challenge file.
#include <algorithm>
#include <memory>

#include "app/save_data.h"
#include "data/data_path.h"
#include "host/window/frame_seams.h"
#include "platform/base/log.h"
#include "platform/base/strings.h"
#include "platform/display/font.h"

namespace {

// An index into g_DataPath, as is the next; the quoted text is the path expected at that entry.
constexpr std::int32_t kSlotPrefixPath = 41;  // "user_data\story\Story"
constexpr std::int32_t kChallengePath = 42;  // "user_data\challenge\Challenge.dat"

// The slot list is drawn in the 16-pixel font.
constexpr std::int32_t kSlotFont = 1;
constexpr std::int32_t kSlotRowHeight = 16;
constexpr std::int32_t kSlotListWidth = 320;
constexpr std::int32_t kRowLineColor = 240;

}  // namespace

// Each entry starts unused, and a negative n gives an empty list.
void InitSaveSlots(std::int32_t n) { g_SaveSlots.assign(static_cast<std::size_t>(std::max(n, 0)), cSaveSlot{}); }

void MakeSaveFileName(std::string& name, std::int32_t n) {
    std::string number;
    // Slots count from 0 and file names from 1: slot 0 gives "01" and slot 98 gives "99".
    StrFormat(number, "%02d", n + 1);
    StrFormat(name, "%s%s.dat", VecAt(g_DataPath, kSlotPrefixPath).c_str(), number.c_str());
}

void cSaveSlot::Set(const cSaveData& data) {
    m_bUsed = 1;
    m_SaveTime = data.m_SaveTime;
}

bool cSaveData::SaveSlot(std::int32_t n) {
    // The time is set before the write because Write puts m_SaveTime into the file; after a failed
    // write it stays changed here, though not in the list.
    m_SaveTime = host::GetLocalTime();
    std::string name;
    MakeSaveFileName(name, n);
    // The writer has logged why; the list keeps what the disk still holds.
    if (!Save(name)) return false;
    // n must also be an index of g_SaveSlots, so InitSaveSlots has to size the list before the
    // first save.
    VecAt(g_SaveSlots, n).Set(*this);
    return true;
}

std::int32_t ChosenSlot(const cSaveData& data) {
    const std::int32_t slot = data.m_nSlot;
    if (slot >= 0 && slot < kSaveSlotCount) return slot;
    // -1 is what Clear sets for no choice yet, so it passes without a log line.
    if (slot != -1) Log("The play data name save slot %d, which does not exist; no slot is taken", slot);
    return -1;
}

bool SaveSlotReported(cSaveData& data, std::int32_t n) {
    const bool saved = data.SaveSlot(n);
    host::TraceF("save %d %s", n + 1, saved ? "ok" : "failed");
    if (!saved) {
        std::string name;
        MakeSaveFileName(name, n);
        ErrorBoxF("%s の書き込みに失敗！", name.c_str());
    }
    return saved;
}

bool cSaveData::LoadSlot(std::int32_t n) {
    std::string name;
    MakeSaveFileName(name, n);
    if (!Load(name)) {
        Log("Save slot %d: \"%s\" cannot be read; the play data stay as they were", n + 1, name.c_str());
        return false;
    }
    // Runs after the load because it tests the lives just read: 999999 from the file becomes the
    // story's start lives when play kind 0 is limited.
    ApplyLoadedLives(0);
    return true;
}

bool cSaveData::LoadChallenge() {
    if (!Load(VecAt(g_DataPath, kChallengePath))) return false;
    ApplyLoadedLives(1);
    return true;
}

// Sets no new time, unlike SaveSlot: m_SaveTime is written as it stands.
bool cSaveData::SaveChallenge() { return Save(VecAt(g_DataPath, kChallengePath)); }

// Each slot is read into data of its own, so that a file cut short never
// shows the time of the slot before it.
void LoadSaveSlots(cVector<cSaveSlot>& slots) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        cSaveSlot& slot = slots[i];
        std::string name;
        MakeSaveFileName(name, static_cast<std::int32_t>(i));
        std::unique_ptr<cRecordReader> file = OpenRecordFile(name);
        if (!file) {
            slot.m_bUsed = 0;
            continue;
        }
        // A file that opens is enough to mark the slot used; the read below only supplies the
        // time.
        slot.m_bUsed = 1;
        cSaveData scratch;
        // The save time follows declared fields whose number depends on the file's version, so the
        // record is read from its start to reach it.
        file->ReadRecord(scratch);
        CloseRecordFile(std::move(file));
        slot.m_SaveTime = scratch.m_SaveTime;
    }
}

void cSaveSlot::DrawSaveTime(SurfaceData& entry, std::int32_t x, std::int32_t y) const {
    if (m_bUsed == 0) return;
    g_FontTable[kSlotFont].DrawF(entry, x, y, "%04d/%02d/%02d %02d:%02d\n", m_SaveTime.wYear, m_SaveTime.wMonth,
                                 m_SaveTime.wDay, m_SaveTime.wHour, m_SaveTime.wMinute);
}

void DrawSaveSlots(SurfaceData& entry, std::int32_t x, std::int32_t y, const cVector<cSaveSlot>& slots,
                   std::int32_t first, std::int32_t rows) {
    cFont& font = g_FontTable[kSlotFont];
    font.DrawWindow(entry, x, y, kSlotListWidth, rows * kSlotRowHeight);
    for (std::int32_t i = 0; i < rows; ++i) {
        // Added in 64 bits so that a large first cannot overflow.
        const std::int64_t slot = static_cast<std::int64_t>(first) + i;
        // Rows before slot 0 stay blank while later ones may still show a slot: with first -2, row
        // 2 shows slot 0 as number 1.
        if (slot < 0) continue;
        if (slot >= static_cast<std::int64_t>(slots.size())) break;
        const std::int32_t rowY = y + i * kSlotRowHeight;
        // The line takes the last pixel row of the 16, at y + 15 for row 0; the bottom row of the
        // window gets none.
        if (i + 1 < rows) DDFillRect(entry, x, rowY + kSlotRowHeight - 1, kSlotListWidth, 1, kRowLineColor);
        font.DrawF(entry, x + 16, rowY, "%d", static_cast<std::int32_t>(slot) + 1);
        slots[static_cast<std::size_t>(slot)].DrawSaveTime(entry, x + 64, rowY);
    }
}

// Replay files: writing and reading the stage, its key log and the play data
// at its start, and the name proposed for a new replay.
#include <memory>
#include <optional>

#include "app/app_globals.h"
#include "app/dialog_request.h"
#include "app/main_window.h"
#include "app/replay.h"
#include "app/save_data.h"
#include "data/stage/stage_data.h"
#include "host/paths.h"
#include "platform/base/log.h"
#include "platform/base/path.h"
#include "platform/base/strings.h"

namespace {

// Files up to this version end after the key log.
constexpr std::int32_t kLastVersionWithoutPlayData = 172;
// From this version on a stage record ends with its marker.
constexpr std::int32_t kFirstMarkedVersion = 174;
constexpr const char* kReplayFolder = "user_data\\kyl7\\";

std::string ReplayExtension() { return StrFormatText("kyl7_%s", "217"); }

// Each word list has a run per word, and every run gives at least a frame.
void CheckRuns(std::string& damage, const char* name, const cVector<std::uint16_t>& words,
               const cVector<std::int32_t>& runs) {
    if (words.size() != runs.size())
        StrAppendItem(damage, StrFormatText("%zu %s words with %zu runs", words.size(), name, runs.size()));
    for (const std::int32_t run : runs) {
        if (run >= 1) continue;
        StrAppendItem(damage, StrFormatText("a %s run of %d frames", name, run));
        break;
    }
}

// What keeps a file that was read from being played; empty when it is whole.
std::string FindDamage(const cRecordReader& in, const cStageData& stage, const cReplayData& log) {
    std::string damage;
    if (in.ShortRead()) StrAppendItem(damage, "cut short");
    if (in.Version() >= kFirstMarkedVersion && stage.EndMarker() != kStageEndMarker)
        StrAppendItem(damage, "the stage has no end marker");
    if (stage.Damaged()) StrAppendItem(damage, "the stage's map size cannot be played");
    if (stage.Abandoned()) StrAppendItem(damage, "reading was abandoned");
    CheckRuns(damage, "direction", log.m_DirWords, log.m_DirRuns);
    CheckRuns(damage, "button", log.m_ButtonWords, log.m_ButtonRuns);
    if (!stage.HasHero()) StrAppendItem(damage, "the stage has no hero");
    return damage;
}

}  // namespace

std::int32_t SaveReplayFile(cReplayData& log, std::string_view fileName, cStageData& stage, cSaveData& save) {
    std::unique_ptr<cRecordWriter> file = CreateRecordFile(fileName);
    if (!file) return 0;
    stage.Write(*file);
    log.Write(*file);
    save.Write(*file);
    return CloseRecordFile(std::move(file)) ? 1 : 0;
}

std::int32_t LoadReplayFile(cReplayData& log, std::string_view fileName, cStageData& stage, cSaveData& save) {
    std::unique_ptr<cRecordReader> file = OpenRecordFile(fileName);
    if (!file) {
        const std::string name(fileName);
        Log("Replay file \"%s\" cannot be opened", name.c_str());
        return 0;
    }
    // Read into copies, taken only when the whole file is sound. The stage
    // and the play data are read in place, as their own files are: what an
    // older file lacks keeps the value it had.
    cStageData readStage(stage);
    cReplayData readLog;
    std::optional<cSaveData> readSave;
    file->ReadRecord(readStage);
    file->ReadRecord(readLog);
    if (file->Version() > kLastVersionWithoutPlayData) {
        readSave.emplace(save);
        file->ReadRecord(*readSave);
    }
    const std::string damage = FindDamage(*file, readStage, readLog);
    if (!damage.empty()) {
        Log("Replay file \"%s\" is damaged (%s): it is not played", file->Name().c_str(), damage.c_str());
        return 0;
    }
    CloseRecordFile(std::move(file));
    stage = std::move(readStage);
    // A stage read whole from a replay is as loaded as one read from its
    // own file: play sets it up.
    stage.m_bLoaded = 1;
    log = std::move(readLog);
    log.m_bPlayDataRead = readSave.has_value();
    if (readSave) save = std::move(*readSave);
    return 1;
}

bool OpenReplayFile() { return SendDialogRequest(WM_REPLAY_DIALOG); }

void MakeReplaySaveName(std::string& out, std::string_view defaultName) {
    out.clear();
    if (defaultName.empty()) return;
    std::string name;
    ChangeExtension(name, defaultName, ReplayExtension().c_str());
    StripDirectory(name);
    const std::string base = StrFormatText("%s%s", kReplayFolder, name.c_str());
    // Digits 0 to 8 only; when all 81 names are taken, _88 is proposed again.
    std::string candidate;
    for (std::int32_t n = 0; n < 9 * 9; ++n) {
        InsertNumber(candidate, base, n / 9, n % 9);
        if (!host::PathExists(candidate)) break;
    }
    StripDirectory(candidate);
    out = std::move(candidate);
}

bool SelectReplaySaveFile(std::string& out, std::string_view defaultName) {
    const std::string extension = ReplayExtension();
    MakeReplaySaveName(out, defaultName);
    const std::string filter = StrFormatText("ReplayFile ( *.%s )", extension.c_str()) + "|" +
                               StrFormatText("*.%s", extension.c_str());
    g_MainWindow.BeginDialog();
    const bool chosen =
        SaveFileDialog(g_hWnd.load(), out, kReplayFolder, "保存先のファイル選択", filter, extension, true);
    g_MainWindow.EndDialog();
    return chosen;
}

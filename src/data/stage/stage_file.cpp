#include "data/stage/stage_file.h"

#include <cstdio>
#include <memory>

#include "data/data_path.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_read_cancel.h"
#include "host/message_box.h"
#include "host/messages.h"
#include "host/paths.h"
#include "host/window/frame_seams.h"
#include "host/window/window.h"
#include "platform/base/log.h"
#include "platform/base/main_window.h"
#include "platform/base/path.h"
#include "platform/base/record.h"

namespace {

// The version word and the end marker.
constexpr long kMarkedStageMinBytes = 8;

struct cFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The last word of a file of at least 8 bytes; false when it cannot be read
// there. A shorter file has no room for a marker after its version word.
bool ReadLastWord(std::FILE* file, std::int32_t& word) {
    if (std::fseek(file, 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file);
    if (size < kMarkedStageMinBytes) return false;
    if (std::fseek(file, -4, SEEK_END) != 0) return false;
    return std::fread(&word, 4, 1, file) == 1;
}

// Serves the caller's messages until the loader thread has ended. False when
// a WM_QUIT came first: the loader has then been stopped and joined, and the
// WM_QUIT is in the caller's queue again.
bool WaitForLoader() {
    const bool uiThread = host::CurrentThreadId() == host::UiThread();
    for (;;) {
        const auto loader = thStageLoad.Handle();
        if (!loader || loader->Finished()) return true;
        MSG msg;
        if (host::PeekMessage(&msg, nullptr, 0, 0, host::PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ErrLog("msg.message == WM_QUIT");
                RequestStageReadCancel();
                thStageLoad.Exit();
                host::PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            host::DispatchMessage(msg);
            continue;
        }
        // The wait wakes at once for a post or a send; the loader's end is
        // seen within a millisecond.
        if (uiThread) host::PumpEvents();
        host::WaitMessage(1);
    }
}

}  // namespace

bool CheckStageFile(std::string_view path) {
    const std::unique_ptr<std::FILE, cFileCloser> file(host::OpenFile(path, "rb"));
    if (!file) return true;
    // A file too short for its version word is of version 0, as the record
    // reader takes it.
    std::int32_t version = 0;
    if (std::fread(&version, 4, 1, file.get()) != 1) version = 0;
    g_nFileVersion.store(version);
    if (version < 174) return true;
    std::int32_t marker = 0;
    if (ReadLastWord(file.get(), marker) && marker == kStageEndMarker) return true;
    const std::string name(path);
    ErrorBoxF("ステージファイル %s が破損しています！", name.c_str());
    PostCloseToMainWindow();
    return false;
}

std::int32_t StageLoadThread() {
    MarkStageLoaderThread();
    const std::string path = g_strStageFileName;
    host::TraceF("stage load %s", path.c_str());
    const bool loaded = g_StageData.Load(path);
    if (loaded) g_StageData.m_bLoaded = 1;
    return loaded ? 1 : 0;
}

bool LoadStageFile(std::string_view name, std::int32_t numbered) {
    if (numbered == 1) {
        std::string latest;
        if (!FindLatestNumberedFile(latest, name, VecAt(g_FileKind, 1).c_str())) return false;
        g_strStageFileName = latest;
    } else {
        g_strStageFileName = name;
    }
    PathToRelative(g_strStageFileName);
    if (!CheckStageFile(g_strStageFileName)) return false;

    g_StageData.m_bLoaded = 0;
    ClearStageReadCancel();
    const bool started = thStageLoad.Start([](void*) { return static_cast<unsigned>(StageLoadThread()); }, nullptr);
    if (!started && !g_bClosing.load()) Log("The stage loader thread could not be started");
    if (started && !WaitForLoader()) return false;
    thStageLoad.Exit();

    if (StageReadCancelRequested() || g_bClosing.load()) {
        // The close path stopped the loader, or was served while it read: the
        // program is ending, and the stage is not played.
        Log("Loading the stage file \"%s\" was abandoned", g_strStageFileName.c_str());
        return false;
    }
    if (g_StageData.m_bLoaded != 0) {
        if (g_StageData.HasHero()) return true;
        ErrorBoxF("主人公が配置されていないのでプレイできません！");
        PostCloseToMainWindow();
        return false;
    }
    ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", g_strStageFileName.c_str());
    return false;
}

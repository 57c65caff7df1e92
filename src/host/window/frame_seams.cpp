/*
 * Plays scripted keys, saves chosen frames as BMP files, writes trace lines and posts the closing
 * message during a test run. The settings are read once, on the first call that needs them, into
 * g_seams; g_lock guards them, and functions ending in Locked expect the caller to hold it. A
 * granted frame raises the counter and applies its keys, and a presented frame may then be saved
 * or end the run. A trace event can end it too.
 */
#include "host/window/frame_seams.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/cp932.h"
#include "host/format.h"
#include "host/log_sink.h"
#include "host/messages.h"
#include "host/seams.h"
#include "host/window/input.h"
#include "host/window/window.h"

namespace host {
namespace {

struct Seams {
    bool loaded = false;
    std::map<std::uint32_t, std::set<int>> keyScript;  // frame -> keys held from then on
    std::uint32_t closeAfter = 0;
    std::string closeOn;  // the trace event that closes
    bool closePosted = false;
    std::string shotDir;
    std::set<std::uint32_t> shotAt;
    std::string tracePath;
};

std::mutex g_lock;
Seams g_seams;
std::atomic<std::uint32_t> g_frame{0};
std::set<int> g_scriptHeld;

// Each line gives the whole held set from its frame on, so a line with a frame number alone
// releases everything, and a second line for the same frame replaces the first.
void LoadKeyScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        LogLineF("The key script %s cannot be read", path.c_str());
        return;
    }
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frameText;
        if (!(words >> frameText)) continue;
        char* end = nullptr;
        const unsigned long frame = std::strtoul(frameText.c_str(), &end, 10);
        // The whole word must be a number: "12x" is logged and its line skipped.
        if (*end != '\0') {
            LogLineF("Key script line %d: \"%s\" is no frame number", lineNumber, frameText.c_str());
            continue;
        }
        std::set<int> keys;
        for (std::string name; words >> name;) {
            if (const auto vk = VirtualKeyFromName(name)) keys.insert(*vk);
            else LogLineF("Key script line %d: unknown key \"%s\"", lineNumber, name.c_str());
        }
        g_seams.keyScript[static_cast<std::uint32_t>(frame)] = std::move(keys);
    }
    // Reached only when the file opened, so an unreadable script leaves the real keyboard in use.
    SetKeyboardScripted(true);
}

Seams& LoadedLocked() {
    if (g_seams.loaded) return g_seams;
    // Stays set whatever happens below, so a script that cannot be read is not tried again on the
    // next call.
    g_seams.loaded = true;
    if (const auto keys = SeamValue("QUORVEL_KEYS")) LoadKeyScript(*keys);
    // Text without a leading number gives 0, which OnFramePresented takes as no limit.
    if (const auto frames = SeamValue("QUORVEL_FRAMES")) g_seams.closeAfter = std::strtoul(frames->c_str(), nullptr, 10);
    if (const auto dir = SeamValue("QUORVEL_SHOTS")) {
        g_seams.shotDir = *dir;
        std::error_code ec;
        std::filesystem::create_directories(*dir, ec);
    }
    if (const auto at = SeamValue("QUORVEL_SHOT_AT")) {
        std::istringstream list(*at);
        for (std::string item; std::getline(list, item, ',');)
            if (!item.empty()) g_seams.shotAt.insert(static_cast<std::uint32_t>(std::strtoul(item.c_str(), nullptr, 10)));
    }
    if (const auto trace = SeamValue("QUORVEL_TRACE")) g_seams.tracePath = *trace;
    if (const auto event = SeamValue("QUORVEL_CLOSE_ON")) g_seams.closeOn = *event;
    return g_seams;
}

// Sends only the differences: going from LEFT and SPACE to LEFT alone posts one WM_KEYUP for SPACE
// and nothing for LEFT. The held states change even when there is no window to post to.
void ApplyKeysLocked(const std::set<int>& keys) {
    const HWND target = GameWindowTarget();
    for (int vk : g_scriptHeld)
        if (!keys.count(vk)) {
            // The state changes before the message is posted, so a handler that asks KeyHeld
            // already sees the key up.
            SetKeyHeld(vk, false);
            if (target) PostMessage(target, WM_KEYUP, static_cast<WPARAM>(vk), static_cast<LPARAM>(0xC0000001));
        }
    for (int vk : keys)
        if (!g_scriptHeld.count(vk)) {
            SetKeyHeld(vk, true);
            if (target) PostMessage(target, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
        }
    g_scriptHeld = keys;
}

// Opening and closing the file for each line keeps the earlier lines if the program dies.
void AppendTraceLocked(const std::string& line) {
    if (g_seams.tracePath.empty()) return;
    if (std::FILE* file = std::fopen(g_seams.tracePath.c_str(), "a")) {
        std::fprintf(file, "%u %s\n", g_frame.load(), Cp932ToUtf8Lossy(line).c_str());
        std::fclose(file);
    }
}

// The one close a run's seams make.
void CloseLocked(Seams& seams) {
    // OnFramePresented asks again at every frame past the limit, and a trace event may ask as
    // well; only the first request counts.
    if (seams.closePosted) return;
    seams.closePosted = true;
    // Trace would lock g_lock a second time, which std::mutex does not allow.
    AppendTraceLocked("close");
    if (const HWND target = GameWindowTarget()) PostMessage(target, WM_CLOSE, 0, 0);
}

}  // namespace

void OnFrameGranted() {
    const std::uint32_t frame = g_frame.fetch_add(1) + 1;
    std::lock_guard lock(g_lock);
    Seams& seams = LoadedLocked();
    if (const auto it = seams.keyScript.find(frame); it != seams.keyScript.end()) ApplyKeysLocked(it->second);
}

std::uint32_t FrameNumber() { return g_frame.load(); }

void OnFramePresented(const std::uint32_t* pixels, int pitchPixels) {
    const std::uint32_t frame = g_frame.load();
    std::lock_guard lock(g_lock);
    Seams& seams = LoadedLocked();
    if (!seams.shotDir.empty() && seams.shotAt.count(frame)) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06u.bmp", frame);
        const std::string path = seams.shotDir + name;
        if (!WriteBmp24(path.c_str(), pixels, kScreenWidth, kScreenHeight, pitchPixels))
            LogLineF("The screenshot %s cannot be written", path.c_str());
    }
    // Comparing with >= still ends the run when the limit frame itself is not presented. The check
    // follows the screenshot, so the last frame is saved before the close is posted.
    if (seams.closeAfter != 0 && frame >= seams.closeAfter) CloseLocked(seams);
}

bool DialogShotsWanted() {
    std::lock_guard lock(g_lock);
    return !LoadedLocked().shotDir.empty();
}

void WriteDialogShot(int number, const std::uint32_t* pixels) {
    std::lock_guard lock(g_lock);
    const Seams& seams = LoadedLocked();
    if (seams.shotDir.empty()) return;
    char name[32];
    std::snprintf(name, sizeof name, "/dialog-%02d.bmp", number);
    const std::string path = seams.shotDir + name;
    if (!WriteBmp24(path.c_str(), pixels, kScreenWidth, kScreenHeight, kScreenWidth))
        LogLineF("The screenshot %s cannot be written", path.c_str());
}

void Trace(std::string_view text) {
    std::lock_guard lock(g_lock);
    Seams& seams = LoadedLocked();
    AppendTraceLocked(std::string(text));
    if (!seams.closeOn.empty() && text.starts_with(seams.closeOn)) CloseLocked(seams);
}

void TraceF(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    Trace(text);
}

void ResetFrameSeams() {
    std::lock_guard lock(g_lock);
    // This puts loaded back to false, so the next call reads the settings again.
    g_seams = Seams{};
    g_frame.store(0);
    g_scriptHeld.clear();
    SetKeyboardScripted(false);
}

bool WriteBmp24(const char* linuxPath, const std::uint32_t* pixels, int width, int height, int pitchPixels) {
    // BMP rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes and takes 12, while
    // width 640 takes exactly 1920.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes * height);
    std::vector<unsigned char> file(54 + imageBytes, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    file[26] = 1;
    file[28] = 24;
    put32(34, imageBytes);
    for (int y = 0; y < height; ++y) {
        // A positive height in the header means the bottom row comes first, so file row 0 is
        // picture row height - 1. The pitch counts pixels, not bytes.
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(height - 1 - y) * pitchPixels;
        unsigned char* out = file.data() + 54 + static_cast<std::ptrdiff_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            out[x * 3 + 0] = static_cast<unsigned char>(row[x]);
            out[x * 3 + 1] = static_cast<unsigned char>(row[x] >> 8);
            out[x * 3 + 2] = static_cast<unsigned char>(row[x] >> 16);
        }
    }
    std::FILE* out = std::fopen(linuxPath, "wb");
    if (!out) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Buffered bytes may fail to be written only at fclose, so its result counts too; it stands
    // first so that the file is closed even after a short write.
    return std::fclose(out) == 0 && ok;
}

}  // namespace host

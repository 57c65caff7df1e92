// Dialogs in the game window: a dialog's frame composed and shown, an open
// dialog left alone on the real clock (its share of a core), and the file
// chooser's listing of a big folder.
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/clock.h"
#include "host/messages.h"
#include "host/thread.h"
#include "host/window/dialog_box.h"
#include "host/window/dialog_windows.h"
#include "host/window/folder_listing.h"
#include "host/window/window.h"

namespace {

constexpr UINT kRun = WM_APP + 1, kStop = WM_APP + 2;

struct Ui {
    Ui() {
        // Shown through SDL's own renderer, on a display of nobody's.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        host::InitVideo();
        target = host::CreateWindowHandle([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        host::CreateGameWindow(target, 0, 0, host::kScreenWidth, host::kScreenHeight);
        host::ShowGameWindow(1);
        const std::vector<std::uint32_t> frame(host::kScreenWidth * host::kScreenHeight, 0x205080);
        host::PresentFrame(frame.data(), host::kScreenWidth);
    }
    ~Ui() {
        host::DestroyGameWindow();
        host::DestroyWindowHandle(target);
    }
    HWND target = nullptr;
};

Ui& TheUi() {
    static Ui ui;
    return ui;
}

std::function<void(HWND)> g_body;

// The name-entry template with its field focused; the body runs once the
// dialog is up, from inside its modal loop.
LRESULT BenchDialog(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            host::SetFocus(host::GetDlgItem(dialog, 1003));
            host::SetDlgItemText(dialog, 1003, "ABC");
            host::PostMessage(dialog, kRun, 0, 0);
            return 0;
        case kRun: g_body(dialog); return 1;
        case kStop: host::EndDialog(dialog, 1); return 1;
        default: return 0;
    }
}

void RunDialog(std::function<void(HWND)> body) {
    TheUi();
    g_body = std::move(body);
    host::DialogBoxIndirectParam(*host::FindDialogTemplate(102), nullptr, &BenchDialog, 0);
}

void BM_DialogFrameComposedAndShown(benchmark::State& state) {
    RunDialog([&](HWND dialog) {
        for (auto _ : state) {
            host::InvalidateFrame();
            host::ShowFrameNow();
        }
        host::EndDialog(dialog, 1);
    });
}
BENCHMARK(BM_DialogFrameComposedAndShown)->Unit(benchmark::kMicrosecond);

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Two seconds of an open dialog nobody touches: its caret blinks.
void BM_OpenDialogIdles(benchmark::State& state) {
    host::SetClockKind(host::ClockKind::Real);
    for (auto _ : state) {
        double cpu = 0;
        std::shared_ptr<host::Thread> stopper;
        const std::uint32_t start = host::Now();
        RunDialog([&](HWND dialog) {
            cpu = ThreadCpuSeconds();
            stopper = host::Thread::Start([dialog] {
                host::Sleep(2000);
                host::PostMessage(dialog, kStop, 0, 0);
                return 0u;
            });
        });
        stopper->Join();
        const double wall = (host::Now() - start) / 1000.0;
        state.counters["cpu_percent"] = 100.0 * (ThreadCpuSeconds() - cpu) / wall;
    }
}
BENCHMARK(BM_OpenDialogIdles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ListTenThousandFiles(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quorvel-bench-listing";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 10000; ++i) std::ofstream(folder / ("stage" + std::to_string(i) + ".lvl7_000"));
    for (auto _ : state) benchmark::DoNotOptimize(host::ListFolder(folder.string(), {"*.lvl7_*", "*.kyl7_*"}));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ListTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace

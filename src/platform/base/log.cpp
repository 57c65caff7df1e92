/*
 * Formats printf-style texts and appends them to the report log or the error-catch log, gathers
 * system facts for the report log, and shows message boxes. InitLog creates the report log and
 * routes the host's own lines into it; CloseLog empties the path, which makes Log return false.
 * The error-catch log is switched by InitErrLog and starts afresh at the first ErrLog that gets
 * past the switch. One mutex guards both paths and the file work; it is not recursive, so code
 * that holds it must not call Log or ErrLog.
 */
#include "platform/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "host/cp932.h"
#include "host/log_sink.h"
#include "host/message_box.h"
#include "host/messages.h"
#include "host/paths.h"
#include "host/system_info.h"
#include "platform/base/display_mode.h"
#include "platform/base/main_window.h"
#include "platform/base/strings.h"

namespace {

// Keeps the report log's path stable while a line is written.
std::mutex g_logLock;

// Appends lines to a log that must exist already ("rt+" does not create).
bool AppendLines(const std::string& path, std::string_view cp932Text) {
    // Without the file this fails instead of making a new one, so a log deleted during the run
    // stays gone until InitLog creates it again.
    std::FILE* file = host::OpenFile(path, "r+");
    if (file == nullptr) return false;
    std::fseek(file, 0, SEEK_END);
    // Converted only here, at the edge to the disk; callers pass CP932 and supply their own line
    // ends.
    const std::string utf8 = host::Cp932ToUtf8Lossy(cp932Text);
    std::fwrite(utf8.data(), 1, utf8.size(), file);
    std::fclose(file);
    return true;
}

// The line goes in as an argument of "%s", so a per-cent sign in it is not taken for a format. The
// copy supplies the terminating NUL that a string_view need not have.
void ReportLogSink(std::string_view line) { Log("%s", std::string(line).c_str()); }
void DropLine(std::string_view) {}

std::string FormatArgs(const char* format, std::va_list args) { return StrFormatV(format, args); }

}  // namespace

bool InitLog(std::string_view path) {
    std::lock_guard lock(g_logLock);
    // "w" creates the file or empties an old one. AppendLines depends on this, as it opens
    // existing files only.
    std::FILE* file = host::OpenFile(path, "w");
    if (file == nullptr) return false;
    std::fclose(file);
    // Stored only after the file could be created, so a failed call leaves the earlier path and
    // sink in use.
    g_szLogPath = path;
    host::SetLogSink(&ReportLogSink);
    return true;
}

void CloseLog() {
    std::lock_guard lock(g_logLock);
    // An empty path is the closed state that Log, LogBoth and both report writers test under the
    // lock.
    g_szLogPath.clear();
    host::SetLogSink(&DropLine);
}

bool Log(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // Formatted before the lock is taken, so other threads wait only for the file work.
    std::string text = FormatArgs(format, args);
    va_end(args);
    text += '\n';
    std::lock_guard lock(g_logLock);
    return !g_szLogPath.empty() && AppendLines(g_szLogPath, text);
}

// The error-catch log gets the text only if the report log took it; otherwise the result is false
// and ErrLog is not called. The result says nothing about whether ErrLog wrote.
bool LogBoth(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatArgs(format, args);
    va_end(args);
    bool written;
    {
        // The inner block releases the lock before ErrLog, which takes the same mutex and would
        // otherwise deadlock.
        std::lock_guard lock(g_logLock);
        written = !g_szLogPath.empty() && AppendLines(g_szLogPath, text + '\n');
    }
    if (!written) return false;
    ErrLog(text);
    return true;
}

void InitErrLog(std::int32_t enable, std::string_view path) {
    // Keeps the path string from being replaced while an ErrLog on another thread is opening it.
    std::lock_guard lock(g_logLock);
    g_bErrLogEnable.store(enable);
    g_szErrLogPath = path;
}

// Returns 1 when the line went to an opened file, 0 when the log is switched off or the file
// cannot be opened.
std::int32_t ErrLog(std::string_view text) {
    if (g_bErrLogEnable.load() == 0) return 0;
    std::lock_guard lock(g_logLock);
    std::FILE* file = nullptr;
    // The exchange lets exactly one call see false: that one empties the file left by an earlier
    // run, and later calls append.
    if (!g_bErrLogStarted.exchange(true)) {
        file = host::OpenFile(g_szErrLogPath, "w");
    } else {
        file = host::OpenFile(g_szErrLogPath, "r+");
        if (file) std::fseek(file, 0, SEEK_END);
    }
    if (file == nullptr) return 0;
    const std::string utf8 = host::Cp932ToUtf8Lossy(text) + '\n';
    std::fwrite(utf8.data(), 1, utf8.size(), file);
    std::fclose(file);
    return 1;
}

std::int32_t ErrLogMsg(std::string_view text) { return ErrLog(text); }

void ErrLogF(const char* format, ...) {
    // Tested here as well as in ErrLog, to spare the formatting while the log is off.
    if (g_bErrLogEnable.load() == 0) return;
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatArgs(format, args);
    va_end(args);
    ErrLog(text);
}

void ErrLogAndClose(HWND window, const char* format, ...) {
    if (g_bErrLogEnable.load() != 0) {
        std::va_list args;
        va_start(args, format);
        const std::string text = FormatArgs(format, args);
        va_end(args);
        ErrLog(text);
    }
    // Outside the test, so the window is asked to close even when the error-catch log is off.
    host::PostMessage(window, WM_CLOSE, 0, 0);
}

// ---- Reports ----

std::int32_t OsNameFromVersion(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor,
                               std::string* name) {
    // These defaults stand for a version that no branch matches: an empty name and class 32. For
    // example, platform 2 with 5.1 gives "Windows XP" and 32, while 6.0 gives "Windows Vista" and
    // 64.
    const char* text = "";
    std::int32_t code = 32;
    if (platformId == 0) {
        text = "Windows 3.1";
        code = 16;
    } else if (platformId == 1) {
        // Within platform 1 the minor number alone decides; major is not looked at.
        if (minor == 0) text = "Windows 95";
        else if (minor == 10) text = "Windows 98";
        else if (minor == 90) text = "Windows Me";
    } else if (platformId == 2) {
        if (major == 3) {
            text = "Windows NT 3.51";
            code = 16;
        } else if (major == 4) {
            text = "Windows NT 4.0";
        } else if (major == 5 && minor == 0) {
            text = "Windows 2000";
        } else if (major == 5 && minor == 1) {
            text = "Windows XP";
        } else if (major == 5 && minor == 2) {
            text = "Windows XP Professional x64 Edition ?";
        } else if (major == 6 && minor == 0) {
            text = "Windows Vista";
            code = 64;
        }
    }
    if (name) *name = text;
    return code;
}

std::int32_t GetOSName(std::string* name) {
    // Not one of the table's systems: the name is the kernel's, and the
    // release takes the place of the service-pack text.
    if (name) {
        const host::SystemInfo info = host::QuerySystemInfo();
        StrFormat(*name, "%s %s PID %d Build %d", info.osName.c_str(), info.osRelease.c_str(), 0, 0);
    }
    return 32;
}

// "4.09.00.0904" gives the fields 4, 9 and 0, and so 9 * 256 + 0 = 2304 (0x900). The first field
// is parsed but not used, and the fourth is never reached.
std::uint16_t ParseDirectXVersion(std::string_view versionText) {
    std::uint32_t fields[3]{};
    std::size_t count = 0;
    for (std::size_t start = 0; count < 3; ++count) {
        std::uint32_t value = 0;
        std::size_t i = start;
        // Characters other than digits are passed over, so "9c" reads as 9 and an empty field as
        // 0.
        for (; i < versionText.size() && versionText[i] != '.'; ++i)
            if (versionText[i] >= '0' && versionText[i] <= '9')
                value = value * 10 + static_cast<std::uint32_t>(versionText[i] - '0');
        fields[count] = value;
        // The text ended inside this field, which still counts: "4.9.0" reaches three fields,
        // "4.9" stops at two and gives 0.
        if (i >= versionText.size()) {
            ++count;
            break;
        }
        start = i + 1;
    }
    if (count < 3) return 0;
    return static_cast<std::uint16_t>(fields[1] * 256 + fields[2]);
}

// There is no DirectX here, so no version text to read.
std::uint16_t GetDirectXVersion() { return 0; }

void GetCPUName(CpuDescription* cpu) {
    const host::SystemInfo info = host::QuerySystemInfo();
    cpu->vendor = info.cpuVendor;
    cpu->brand = info.cpuBrand;
    cpu->clockHz = MeasureCPUClock();
}

// The kernel knows the clock; measuring it would cost every start a second.
double MeasureCPUClock() { return host::QuerySystemInfo().cpuClockHz; }

std::int32_t GetDiskFree() {
    const std::uint64_t free = host::QuerySystemInfo().diskFree;
    // Capped rather than wrapped to a negative number: 1 GiB free gives 1073741824, 3 GiB gives
    // 2147483647. The report's HD Free line therefore tops out at 2048 MB.
    return free < 0x80000000ull ? static_cast<std::int32_t>(free) : 0x7FFFFFFF;
}

bool WriteSystemReport() {
    std::string osName;
    GetOSName(&osName);
    CpuDescription cpu;
    GetCPUName(&cpu);
    const host::SystemInfo info = host::QuerySystemInfo();
    const auto mb = [](double bytes) { return bytes / 1048576.0; };
    std::string report;
    report += StrFormatText("OS : %s\n", osName.c_str());
    report += StrFormatText("DirectX : %x\n", GetDirectXVersion());
    // The clock is kept in Hz; the factor turns it into MHz, and the cast drops the fraction.
    report += StrFormatText("CPU : %s %s %d\n", cpu.vendor.c_str(), cpu.brand.c_str(),
                            static_cast<int>(cpu.clockHz * 0.000001));
    report += StrFormatText("Mem Total : %.3fMB\n", mb(static_cast<double>(info.memTotal)));
    report += StrFormatText("Mem Free : %3.fMB\n", mb(static_cast<double>(info.memFree)));
    report += StrFormatText("Vir Total : %.3fMB\n", mb(static_cast<double>(info.virtualTotal)));
    report += StrFormatText("Vir Free : %3.fMB\n", mb(static_cast<double>(info.virtualFree)));
    report += StrFormatText("HD Free : %3.fMB\n", mb(GetDiskFree()));
    // Needed only for the path and the append; the queries above run without it.
    std::lock_guard lock(g_logLock);
    return !g_szLogPath.empty() && AppendLines(g_szLogPath, report);
}

// With no display set up the report is empty, and the result then only tells whether the log could
// be opened.
bool WriteVideoReport() {
    std::lock_guard lock(g_logLock);
    if (g_szLogPath.empty()) return false;
    std::string report;
    if (g_bDDInit.load()) {
        // A software display has no video memory of its own.
        report += StrFormatText("VRAM Total : %.3fMB\n", 0.0);
        report += StrFormatText("VRAM Free : %.3fMB\n", 0.0);
        report += StrFormatText("RR : %u\n", static_cast<unsigned>(host::DisplayRefreshRate()));
    }
    return AppendLines(g_szLogPath, report);
}

// ---- Message boxes ----

std::int32_t MsgBox(std::string_view text, std::string_view caption, UINT type) {
    // Windowed, or before the display is set up, the caller gets the host's own result; in full
    // screen the result is DDMessageBox's fixed 1.
    if (!g_bDDInit.load() || g_nScreenMode.load() == 1) return host::ShowMessageBox(text, caption, type);
    return DDMessageBox(text, caption, type);
}

// Full screen here is a desktop window, so the box can always be shown over
// it; the cursor is shown around it as over an exclusive display.
std::int32_t DDMessageBox(std::string_view text, std::string_view caption, UINT type) {
    host::ShowCursor(true);
    host::ShowMessageBox(text, caption, type);
    host::ShowCursor(false);
    // The button pressed is not passed on, so a caller cannot learn a choice from this result.
    return 1;
}

void ErrorBox(std::string_view text) { MsgBox(text, "エラー", MB_OK); }

void ErrorBoxF(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatArgs(format, args);
    va_end(args);
    ErrorBox(text);
}

void DebugErrorBoxF(const char* format, ...) {
    // The error-catch log's switch also decides whether these boxes appear.
    if (g_bErrLogEnable.load() == 0) return;
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatArgs(format, args);
    va_end(args);
    ErrorBox(text);
}

// This returns to its caller after posting the close, so the caller must abandon its own work, as
// cRecord::Load does by returning false.
void OutOfMemory() {
    ErrorBox("メモリが不足しています！");
    PostCloseToMainWindow();
}

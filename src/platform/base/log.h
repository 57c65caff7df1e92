// The two text logs, the system and video reports, and the message boxes.
//
// Every line is a whole open, append and close, so lines of different threads
// never mix. Texts are CP932 inside the program; the files are written in
// UTF-8 with LF line ends, so that Linux tools read them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/win_types.h"

#define QV_PRINTF(f, a) __attribute__((format(printf, f, a)))

// Report log "Report_Game.txt" and error-catch log "EC_Game.txt".
extern std::string g_szLogPath;
extern std::atomic<std::int32_t> g_bErrLogEnable;
extern std::string g_szErrLogPath;
extern std::atomic<bool> g_bErrLogStarted;

bool InitLog(std::string_view path);
// Ends the report log before the program exits: later lines, the host's
// included, are dropped, so nothing that is destroyed at exit writes through
// objects already gone.
void CloseLog();
bool Log(const char* format, ...) QV_PRINTF(1, 2);
bool LogBoth(const char* format, ...) QV_PRINTF(1, 2);
void InitErrLog(std::int32_t enable, std::string_view path);
// The text is written as it stands: a per-cent sign in it is no format.
std::int32_t ErrLog(std::string_view text);
std::int32_t ErrLogMsg(std::string_view text);
void ErrLogF(const char* format, ...) QV_PRINTF(1, 2);
// Callers hand texts from elsewhere (a thrown message) as ("%s", text).
void ErrLogAndClose(HWND window, const char* format, ...) QV_PRINTF(2, 3);

// Reports.
struct CpuDescription {
    std::string vendor;  // up to 12 characters
    std::string brand;   // up to 48 characters
    double clockHz = 0;
};

bool WriteSystemReport();
bool WriteVideoReport();
// The original's version table as a pure function: writes the name (may be
// empty) and returns the class code 16, 32 or 64.
std::int32_t OsNameFromVersion(std::uint32_t platformId, std::uint32_t major, std::uint32_t minor,
                               std::string* name);
// The class code of this system (32 on Linux); with name, the text of the OS line.
std::int32_t GetOSName(std::string* name);
// The fields "a.b.c.d" of a version text: b * 256 + c; 0 without three fields.
std::uint16_t ParseDirectXVersion(std::string_view versionText);
std::uint16_t GetDirectXVersion();
void GetCPUName(CpuDescription* cpu);
double MeasureCPUClock();
std::int32_t GetDiskFree();

// Message boxes; texts in CP932.
std::int32_t MsgBox(std::string_view text, std::string_view caption, UINT type);
std::int32_t DDMessageBox(std::string_view text, std::string_view caption, UINT type);
void ErrorBox(std::string_view text);
void ErrorBoxF(const char* format, ...) QV_PRINTF(1, 2);
void DebugErrorBoxF(const char* format, ...) QV_PRINTF(1, 2);
void OutOfMemory();

/*
 * Puts generated bytes on disk and remembers whether anything went wrong. A write makes the path's
 * folders, then hands the bytes to the atomic writer; a failure goes to Problem, which prints it
 * and sets a flag that HadProblems returns. Nothing clears the flag, so one failure marks the
 * whole run.
 */
#include "sample/output.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "host/paths.h"
#include "platform/base/safe_file.h"
#include "platform/base/strings.h"

namespace sample {

namespace {

bool g_bProblems = false;

}  // namespace

// Each folder of a Windows-form path, outermost first.
bool MakeParentFolders(std::string_view path) {
    const std::vector<std::string_view> parts = host::SplitPath(path);
    std::string folder;
    // Stops before the last part, the file name: "bmp\plt\Palette.bmp" makes "bmp", then
    // "bmp\plt". A bare file name needs no folder and succeeds.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!folder.empty()) folder += '\\';
        folder += parts[i];
        if (!host::IsDirectory(folder) && !host::CreateDirectory(folder)) return false;
    }
    return true;
}

bool WriteGameFile(std::string_view path, std::span<const std::uint8_t> bytes) {
    if (!MakeParentFolders(path) || !WriteFileAtomic(path, bytes)) {
        Problem("cannot write %s", host::ResolvePath(path).c_str());
        return false;
    }
    return true;
}

// The same bytes viewed as unsigned, without a copy, terminator or line-end conversion.
bool WriteGameFile(std::string_view path, std::string_view bytes) {
    return WriteGameFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void Problem(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = StrFormatV(format, args);
    va_end(args);
    std::fprintf(stderr, "quorvel_sample: %s\n", text.c_str());
    g_bProblems = true;
}

bool HadProblems() { return g_bProblems; }

bool ReadSourceFile(const std::string& path, std::string& text) {
    // Binary, so line ends arrive unchanged. When opening fails, text keeps its old contents.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Bits above the low 16 are dropped: 0x1234 is written 34 12.
void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

void PutBe16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// High half first: 6 is written 00 00 00 06.
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutBe16(out, value >> 16);
    PutBe16(out, value & 0xFFFF);
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace sample

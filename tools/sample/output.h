// Where the generator's files go: every file is named in the game's own
// Windows form ("bmp\plt\Palette.bmp", CP932), relative to the game folder,
// which is the current folder while the generator runs, and reaches the disk
// through the game's path resolver and its atomic file writer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sample {

// Makes the folders of the path and writes the bytes; false (with a line on
// the standard error) when it cannot.
bool WriteGameFile(std::string_view path, std::span<const std::uint8_t> bytes);
bool WriteGameFile(std::string_view path, std::string_view bytes);
// Makes the folders a file of that path lies in; false when one cannot be made.
bool MakeParentFolders(std::string_view path);

// A problem with the sources or the output: one line on the standard error.
// The generator goes on where it can, so that one run shows every problem,
// and ends with a failure.
void Problem(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool HadProblems();

// Reads a source file by its Linux path; false when it cannot be read.
bool ReadSourceFile(const std::string& path, std::string& text);

// Little-endian and big-endian byte writers for the file formats.
void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t value);
void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value);
void PutBe16(std::vector<std::uint8_t>& out, std::uint32_t value);
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value);
void PutText(std::vector<std::uint8_t>& out, std::string_view text);

}  // namespace sample

#include "host/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/cp932.h"
#include "host/log_sink.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasDrive(std::string_view path) { return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':'; }

// Calls visit(begin, end) for each stretch between separators of the part of
// the path after its root; a 0x5C trail byte belongs to its character.
template <typename Visit>
void WalkComponents(std::string_view path, Visit visit) {
    std::size_t i = HasDrive(path) ? 2 : 0;
    std::size_t begin = i;
    while (i < path.size()) {
        const char c = path[i];
        if (c == '\\' || c == '/') {
            visit(begin, i);
            begin = ++i;
        } else {
            i += CharLength(path, i);
        }
    }
    visit(begin, path.size());
}

bool EndsWithSeparator(std::string_view path) {
    bool last = false;
    WalkComponents(path, [&](std::size_t begin, std::size_t end) { last = begin == end; });
    return last && !path.empty();
}

// A name on the disk is UTF-8; a name the code page cannot express, or bytes
// that are not valid CP932, go to the disk as they are.
std::string ToDiskName(std::string_view cp932) {
    if (auto utf8 = Cp932ToUtf8(cp932)) return std::move(*utf8);
    return std::string(cp932);
}

// Names that are not valid UTF-8 are CP932 bytes unpacked without conversion.
std::string FromDiskName(std::string_view name) {
    if (auto cp932 = Utf8ToCp932(name)) return std::move(*cp932);
    return std::string(name);
}

std::string Join(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (!out.empty() && out.back() != '/') out.push_back('/');
    out.append(name);
    return out;
}

bool EntryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

DirHandle OpenDir(const std::string& folder) { return DirHandle(::opendir(folder.empty() ? "." : folder.c_str())); }

// The entry of folder that names cp932Name: its raw bytes exactly, else the
// first in byte order that matches without regard to ASCII case, either as
// UTF-8 converted to CP932 or as raw CP932 bytes. The converted name is also
// held against the name's own round trip, because a few characters have two
// CP932 codes and the way back gives only one of them.
std::optional<std::string> FindEntryNoCase(const std::string& folder, std::string_view cp932Name) {
    DirHandle dir = OpenDir(folder);
    if (!dir) return std::nullopt;
    const std::string canonical = DiskRoundTrip(cp932Name);
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (name == cp932Name) return std::string(name);
        if (best && name >= *best) continue;
        const auto converted = Utf8ToCp932(name);
        if ((converted && (EqualsNoCase(*converted, cp932Name) || EqualsNoCase(*converted, canonical))) ||
            EqualsNoCase(name, cp932Name))
            best = std::string(name);
    }
    return best;
}

bool CopyTreeOnDisk(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
        LogLineF("CopyTree: \"%s\" is no folder", ToWindowsPath(from.native()).c_str());
        return false;
    }
    fs::create_directory(to, ec);
    if (!fs::is_directory(to, ec)) {
        LogLineF("CopyTree: cannot create \"%s\"", ToWindowsPath(to.native()).c_str());
        return false;
    }
    fs::directory_iterator it(from, ec);
    if (ec) {
        LogLineF("CopyTree: cannot read \"%s\"", ToWindowsPath(from.native()).c_str());
        return false;
    }
    for (const fs::directory_entry& entry : it) {
        const fs::path target = to / entry.path().filename();
        if (entry.is_directory(ec)) {
            if (!CopyTreeOnDisk(entry.path(), target)) return false;
        } else if (entry.is_regular_file(ec)) {
            if (!fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec)) {
                LogLineF("CopyTree: cannot copy \"%s\"", ToWindowsPath(entry.path().native()).c_str());
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool IsAbsolutePath(std::string_view windowsPath) {
    if (windowsPath.empty()) return false;
    return windowsPath[0] == '\\' || windowsPath[0] == '/' || HasDrive(windowsPath);
}

std::vector<std::string_view> SplitPath(std::string_view windowsPath) {
    std::vector<std::string_view> components;
    WalkComponents(windowsPath, [&](std::size_t begin, std::size_t end) {
        if (end > begin) components.push_back(windowsPath.substr(begin, end - begin));
    });
    return components;
}

std::string ResolvePath(std::string_view windowsPath) {
    std::string out = IsAbsolutePath(windowsPath) ? "/" : "";
    const std::vector<std::string_view> components = SplitPath(windowsPath);
    // Once a component is missing nothing below it can exist, and the rest is
    // kept as given, so that new files and folders get the case asked for.
    bool missing = false;
    for (const std::string_view component : components) {
        if (component == "." || component == "..") {
            out = Join(out, component);
            continue;
        }
        std::string name = ToDiskName(component);
        if (!missing && !EntryExists(Join(out, name))) {
            if (auto found = FindEntryNoCase(out, component))
                name = std::move(*found);
            else
                missing = true;
        }
        out = Join(out, name);
    }
    if (!components.empty() && EndsWithSeparator(windowsPath)) out.push_back('/');
    return out;
}

std::string ToWindowsPath(std::string_view linuxPath) {
    std::string out;
    out.reserve(linuxPath.size());
    std::size_t begin = 0;
    while (true) {
        const std::size_t slash = linuxPath.find('/', begin);
        const std::size_t end = slash == std::string_view::npos ? linuxPath.size() : slash;
        out += FromDiskName(linuxPath.substr(begin, end - begin));
        if (slash == std::string_view::npos) break;
        out.push_back('\\');
        begin = slash + 1;
    }
    return out;
}

std::FILE* OpenFile(std::string_view windowsPath, const char* mode) {
    if (windowsPath.empty()) return nullptr;
    return std::fopen(ResolvePath(windowsPath).c_str(), mode);
}

bool PathExists(std::string_view windowsPath) {
    struct stat st;
    return !windowsPath.empty() && ::stat(ResolvePath(windowsPath).c_str(), &st) == 0;
}

bool IsDirectory(std::string_view windowsPath) {
    struct stat st;
    return !windowsPath.empty() && ::stat(ResolvePath(windowsPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(std::string_view windowsPath) {
    struct stat st;
    return !windowsPath.empty() && ::stat(ResolvePath(windowsPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CreateDirectory(std::string_view windowsPath) {
    if (windowsPath.empty()) return false;
    ::mkdir(ResolvePath(windowsPath).c_str(), 0777);
    return IsDirectory(windowsPath);
}

bool RemoveFile(std::string_view windowsPath) {
    return !windowsPath.empty() && ::unlink(ResolvePath(windowsPath).c_str()) == 0;
}

bool RemoveTree(std::string_view windowsPath) {
    if (windowsPath.empty()) return false;
    std::string path = ResolvePath(windowsPath);
    // "data/" would name the folder a link points to, not the link.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    std::error_code ec;
    fs::remove_all(path, ec);
    return !ec && !EntryExists(path);
}

bool RenameFile(std::string_view from, std::string_view to) {
    if (from.empty() || to.empty()) return false;
    return std::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool CopyTree(std::string_view fromFolder, std::string_view toFolder) {
    if (fromFolder.empty() || toFolder.empty()) return false;
    return CopyTreeOnDisk(ResolvePath(fromFolder), ResolvePath(toFolder));
}

std::vector<std::string> ListDirectory(std::string_view windowsFolder) {
    std::vector<std::string> names;
    if (windowsFolder.empty()) return names;
    DirHandle dir = OpenDir(ResolvePath(windowsFolder));
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.push_back(FromDiskName(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string DiskRoundTrip(std::string_view cp932Name) { return FromDiskName(ToDiskName(cp932Name)); }

std::string CurrentDirectory() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec) return {};
    return ToWindowsPath(cwd.native());
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t length = CharLength(a, i);
        if (length == 2) {
            // Both bytes of a double-byte character compare as they are: its
            // trail byte may look like an ASCII letter (ア is 83 41).
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace host

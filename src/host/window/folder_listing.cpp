/*
 * Reads one directory into the chooser's rows, and parses the filter text that decides which files
 * appear. FilterPatterns cuts the filter into patterns; ListFolder gathers entries with readdir,
 * tests files through MatchesPattern and sorts them by a case-folded key. Names are compared in
 * their CP932 form, so the code steps through them by whole characters with CharLength, not by
 * bytes.
 */
#include "host/window/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "host/cp932.h"
#include "host/log_sink.h"
#include "host/paths.h"

namespace host {
namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameCharacter(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() == 1) return Fold(a[0]) == Fold(b[0]);
    return a == b;
}

// Matches name from n against pattern from p, both standing at the start of a character. A '*' is
// resolved by recursion: "a.txt" against "*.txt" fails at offset 0, where 'a' meets '.', and
// succeeds at offset 1.
bool MatchFrom(std::string_view name, std::size_t n, std::string_view pattern, std::size_t p) {
    while (p < pattern.size()) {
        if (pattern[p] == '*') {
            while (p < pattern.size() && pattern[p] == '*') ++p;
            if (p == pattern.size()) return true;
            // At the end of the name the step is 1, so CharLength is not asked past the end and
            // the loop stops.
            for (std::size_t at = n; at <= name.size(); at += at < name.size() ? CharLength(name, at) : 1)
                if (MatchFrom(name, at, pattern, p)) return true;
            return false;
        }
        if (n >= name.size()) return false;
        const std::size_t nameLength = CharLength(name, n), patternLength = CharLength(pattern, p);
        if (!(pattern[p] == '?' && patternLength == 1) &&
            !SameCharacter(name.substr(n, nameLength), pattern.substr(p, patternLength)))
            return false;
        n += nameLength;
        p += patternLength;
    }
    return n == name.size();
}

// The trail byte of a double-byte character can have the value of an ASCII letter, so only
// one-byte characters are folded.
std::string SortKey(std::string_view name) {
    std::string key(name);
    for (std::size_t i = 0; i < key.size(); i += CharLength(key, i))
        if (CharLength(key, i) == 1) key[i] = Fold(key[i]);
    return key;
}

bool IsFolder(const std::string& folder, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    // A link, or an entry whose type the file system does not report, needs stat, which follows
    // links; a link that leads nowhere counts as a file.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat info {};
    return ::stat((folder + "/" + entry.d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string_view> Pairs(std::string_view filter) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Running to i == filter.size() closes the last part, so even an empty filter gives one part
    // and FilterDescription can take front().
    for (std::size_t i = 0; i <= filter.size(); ++i)
        if (i == filter.size() || filter[i] == '|' || filter[i] == '\0') {
            parts.push_back(filter.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

}  // namespace

std::vector<std::string> FilterPatterns(std::string_view filter) {
    std::vector<std::string> patterns;
    const std::vector<std::string_view> parts = Pairs(filter);
    if (parts.size() < 2) return patterns;
    std::string_view list = parts[1];
    while (!list.empty()) {
        const std::size_t semicolon = list.find(';');
        std::string_view pattern = list.substr(0, semicolon);
        while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
        while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
        if (!pattern.empty()) patterns.emplace_back(pattern);
        // Without this exit npos + 1 would wrap to 0, nothing would be removed and the loop would
        // not end.
        if (semicolon == std::string_view::npos) break;
        list.remove_prefix(semicolon + 1);
    }
    return patterns;
}

std::string FilterDescription(std::string_view filter) { return std::string(Pairs(filter).front()); }

bool MatchesPattern(std::string_view name, std::string_view pattern) { return MatchFrom(name, 0, pattern, 0); }

std::vector<FolderEntry> ListFolder(const std::string& linuxFolder, const std::vector<std::string>& patterns) {
    struct Keyed {
        std::string key;
        FolderEntry entry;
    };
    std::vector<Keyed> folders, files;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(linuxFolder.c_str()), &::closedir);
    if (!dir) {
        LogLineF("file chooser: the folder \"%s\" cannot be read", ToWindowsPath(linuxFolder).c_str());
        return {};
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view disk = entry->d_name;
        if (disk == "." || disk == "..") continue;
        FolderEntry item{ToWindowsPath(disk), std::string(disk), IsFolder(linuxFolder, *entry)};
        const bool wanted = item.folder || patterns.empty() ||
                            std::any_of(patterns.begin(), patterns.end(),
                                        [&](const std::string& p) { return MatchesPattern(item.name, p); });
        if (!wanted) continue;
        // The key must be made before item is moved away.
        std::string key = SortKey(item.name);
        (item.folder ? folders : files).push_back(Keyed{std::move(key), std::move(item)});
    }
    // readdir gives no fixed order. Names that differ only in case, such as "A.txt" and "a.txt",
    // have equal keys and fall back to their exact bytes, which puts "A.txt" first.
    const auto byName = [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.entry.name < b.entry.name;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    std::vector<FolderEntry> listed;
    listed.reserve(folders.size() + files.size() + 1);
    if (linuxFolder != "/") listed.push_back(FolderEntry{"..", "..", true});
    for (Keyed& k : folders) listed.push_back(std::move(k.entry));
    for (Keyed& k : files) listed.push_back(std::move(k.entry));
    return listed;
}

}  // namespace host

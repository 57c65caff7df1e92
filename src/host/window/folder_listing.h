// What the file chooser lists: a folder's subfolders and the files that match
// the dialog's filter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

struct FolderEntry {
    std::string name;      // CP932, as shown and typed
    std::string diskName;  // the name on the disk
    bool folder = false;
};

// The patterns of a filter text ("Text|*.a;*.b", pairs separated by '|' or a
// zero byte): those of the first pair, split at ';'. No pair: no patterns.
std::vector<std::string> FilterPatterns(std::string_view filter);
// The first pair's text, shown to the player.
std::string FilterDescription(std::string_view filter);

// '*' stands for any characters, '?' for one; ASCII letters match either
// case, double-byte characters only themselves.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The subfolders of a folder (a Linux path) with ".." first unless it is the
// root, then its files that match one of the patterns (every file when there
// are none), each group sorted by name without regard to ASCII case. A folder
// that cannot be read lists nothing, with one log line.
std::vector<FolderEntry> ListFolder(const std::string& linuxFolder, const std::vector<std::string>& patterns);

}  // namespace host

/*
 * Converts paths between relative and full form, edits names and extensions, finds the highest
 * numbered variant of a file, and runs the open and save choosers. The conversions split a path
 * into components, resolve the dots by text alone and join the rest with backslashes; the choosers
 * pass their result through PathToFull. Separators are searched with care for CP932, where the
 * second byte of a character can equal a backslash.
 */
#include "platform/base/path.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/dialogs.h"
#include "host/paths.h"
#include "platform/base/strings.h"

namespace {

// "." and ".." taken out by the text alone, as the full-path function of the
// original platform does; ".." at the root stays at the root.
std::vector<std::string_view> Normalize(const std::vector<std::string_view>& components) {
    // The result holds views into the caller's strings, so those must outlive it and stay
    // unchanged while it is used. The components a, b, .., c become a, c.
    std::vector<std::string_view> out;
    for (const std::string_view component : components) {
        if (component == ".") continue;
        if (component == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(component);
    }
    return out;
}

bool EndsWithSeparator(std::string_view path) {
    if (path.empty()) return false;
    if (path.back() == '/') return true;
    // A CP932 character such as 表 (bytes 95 5C) ends in the value of a backslash, so the last byte
    // alone proves nothing; FindLastChar has to find it too.
    return path.back() == '\\' && FindLastChar(path, '\\') == path.size() - 1;
}

// The last '\' or '/' that is not a trail byte.
std::size_t LastSeparator(std::string_view path) {
    const std::size_t backslash = FindLastChar(path, '\\');
    const std::size_t slash = path.rfind('/');  // '/' is never a trail byte
    // npos is the largest size_t, so max would pick a missing separator over a real one; both such
    // cases leave first.
    if (backslash == std::string_view::npos) return slash;
    if (slash == std::string_view::npos) return backslash;
    return std::max(backslash, slash);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// From \game\data, the path \game\save\a.txt shares one component and becomes ..\save\a.txt, while
// \game\data\x becomes .\x. A path that is already relative is left as it is, and false means the
// current directory is unknown.
bool PathToRelative(std::string& path) {
    if (!host::IsAbsolutePath(path)) return true;
    const std::string current = host::CurrentDirectory();
    if (current.empty()) return false;
    // Linux has one root, so a drive letter names the same root as "\" does
    // and every absolute path has a relative form.
    const std::vector<std::string_view> from = Normalize(host::SplitPath(current));
    const std::vector<std::string_view> to = Normalize(host::SplitPath(path));
    std::size_t common = 0;
    while (common < from.size() && common < to.size() && host::EqualsNoCase(from[common], to[common])) ++common;

    std::string relative;
    if (common == from.size()) {
        relative = ".";
    } else {
        // One ".." for each component of the current directory beyond the shared part: two left
        // over give "..\..".
        for (std::size_t i = common; i < from.size(); ++i) relative += i == common ? ".." : "\\..";
    }
    for (std::size_t i = common; i < to.size(); ++i) {
        relative += '\\';
        relative += to[i];
    }
    // The closing separator is kept only if a component of the path itself was appended; the
    // current directory or a parent of it gets none.
    if (to.size() > common && EndsWithSeparator(path)) relative += '\\';
    // Replaced last, because the components in to are views of the old text.
    path = std::move(relative);
    return true;
}

bool PathToFull(std::string& path) {
    if (host::IsAbsolutePath(path)) return true;
    const std::string current = host::CurrentDirectory();
    if (current.empty()) return false;
    std::vector<std::string_view> components = host::SplitPath(current);
    const std::vector<std::string_view> own = host::SplitPath(path);
    components.insert(components.end(), own.begin(), own.end());
    std::string full;
    for (const std::string_view component : Normalize(components)) {
        full += '\\';
        full += component;
    }
    // No components left means the root, which still needs its single backslash.
    if (full.empty() || (!own.empty() && EndsWithSeparator(path))) full += '\\';
    path = std::move(full);
    return true;
}

// Only a backslash ends the folder part here, not '/'. A path that ends in one becomes empty.
void StripDirectory(std::string& path) {
    const std::size_t backslash = FindLastChar(path, '\\');
    if (backslash != std::string::npos) path.erase(0, backslash + 1);
}

bool ChangeExtension(std::string& out, std::string_view path, const char* extension) {
    // Built aside first: out may be the string that path looks into.
    std::string result(path);
    const std::size_t dot = FindLastChar(result, '.');
    if (dot == std::string::npos) {
        // Without a dot there is nothing to change, but out still receives the path, so callers
        // can use it after a false.
        out = std::move(result);
        return false;
    }
    if (extension != nullptr) {
        // The dot stays, so extension is given without one: "a.bmp" with "png" gives "a.png".
        result.resize(dot + 1);
        result += extension;
    } else {
        result.resize(dot);
    }
    out = std::move(result);
    return true;
}

bool GetExtension(std::string& out, std::string_view path) {
    const std::size_t dot = FindLastChar(path, '.');
    // Unlike ChangeExtension, a false here leaves out untouched.
    if (dot == std::string_view::npos) return false;
    out.assign(path.substr(dot + 1));
    return true;
}

// Puts the two digits before the extension: "a.bmp" with 1 and 2 gives "a_12.bmp". Without a dot,
// out is the plain path and the result is false.
bool InsertNumber(std::string& out, std::string_view path, std::int32_t first, std::int32_t second) {
    std::string result(path);
    const std::size_t dot = FindLastChar(result, '.');
    if (dot == std::string::npos) {
        out = std::move(result);
        return false;
    }
    const std::string extension = result.substr(dot + 1);
    result.resize(dot);
    result += '_';
    // Each number becomes a single character, so both must lie in 0 to 9.
    result += static_cast<char>('0' + first);
    result += static_cast<char>('0' + second);
    result += '.';
    result += extension;
    out = std::move(result);
    return true;
}

// The number follows the extension: "pic.bmp" with "png" looks for pic.png_000 to pic.png_999 and
// gives the highest one present. When none is found, out is not touched.
bool FindLatestNumberedFile(std::string& out, std::string_view name, const char* extension) {
    std::string base;
    // A name without a dot is searched for as it stands, and extension plays no part.
    if (!ChangeExtension(base, name, extension)) base.assign(name);

    // One listing of the folder instead of 1,000 look-ups; a variant counts
    // when the resolver would find "%s_%d%d%d" under it: the caller's name in
    // any ASCII case, then "_" and exactly three digits.
    const std::size_t separator = LastSeparator(base);
    const std::string folder = separator == std::string::npos ? std::string(".") : base.substr(0, separator + 1);
    // A view into base, which must not change until the loop is done.
    const std::string_view file = std::string_view(base).substr(separator == std::string::npos ? 0 : separator + 1);
    const std::string fileOnDisk = host::DiskRoundTrip(file);
    // Below any real number, so that a lone "_000" still counts as found.
    int latest = -1;
    for (const std::string& entry : host::ListDirectory(folder)) {
        // The exact length, name plus "_" plus three digits, must be tested first: it keeps the
        // index reads here and below inside the entry.
        if (entry.size() != file.size() + 4 || entry[file.size()] != '_') continue;
        const char* digits = entry.data() + file.size() + 1;
        if (!IsDigit(digits[0]) || !IsDigit(digits[1]) || !IsDigit(digits[2])) continue;
        const std::string_view stem = std::string_view(entry).substr(0, file.size());
        if (!host::EqualsNoCase(stem, file) && !host::EqualsNoCase(stem, fileOnDisk)) continue;
        latest = std::max(latest, (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0'));
    }
    if (latest < 0) return false;
    // Built from the caller's spelling, not the entry's. For 57 the digits are 0, 5 and 7, giving
    // "_057".
    StrFormat(out, "%s_%d%d%d", base.c_str(), latest / 100, latest / 10 % 10, latest % 10);
    return true;
}

bool ReadFile64K(std::span<std::uint8_t, 65536> buffer, std::string_view path) {
    std::FILE* file = host::OpenFile(path, "rb");
    if (file == nullptr) return false;
    // A shorter file leaves the rest of the buffer as it was, and a longer one is read only up to
    // 65536 bytes; the result tells only that the file opened.
    std::fread(buffer.data(), 1, buffer.size(), file);
    std::fclose(file);
    return true;
}

bool OpenFileDialog(HWND /*owner*/, std::string& path, std::string_view initialFolder, std::string_view title,
                    std::string_view filter, std::string_view defaultExtension) {
    // Cleared before the chooser runs, so path is empty after a cancel.
    path.clear();
    host::FileChooserRequest request;
    request.title = title;
    request.initialFolder = initialFolder;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    std::optional<std::string> chosen = host::ChooseFile(request);
    if (!chosen) return false;
    path = std::move(*chosen);
    PathToFull(path);
    return true;
}

bool SaveFileDialog(HWND /*owner*/, std::string& path, std::string_view initialFolder, std::string_view title,
                    std::string_view filter, std::string_view defaultExtension, bool keepName) {
    // With keepName the incoming path becomes the proposed name, and it survives a cancel;
    // otherwise a cancel leaves path empty.
    if (!keepName) path.clear();
    host::FileChooserRequest request;
    request.save = true;
    request.title = title;
    request.initialFolder = initialFolder;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.proposedName = path;
    std::optional<std::string> chosen = host::ChooseFile(request);
    if (!chosen) return false;
    // The chooser hands back a full path, as the open dialog does.
    path = std::move(*chosen);
    PathToFull(path);
    return true;
}

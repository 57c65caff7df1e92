/*
 * Reads stage maps drawn as text: a legend gives characters a thing to place, and each stage file
 * holds settings followed by a grid of those characters. The legend has to be parsed first, since
 * the map cells are looked up in it. Each stage becomes a StageGrid with its settings, its raw
 * rows and its placements sorted by kind. Most faults are reported and clear the returned bool
 * while reading goes on, so one run shows many of them. A grid may therefore be filled only in
 * part, and callers must go by the bool.
 */
#include "sample/stage_grid.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "host/cp932.h"
#include "sample/catalogue.h"
#include "sample/music.h"
#include "sample/output.h"

namespace sample {

namespace {

// The smallest map the play scene scrolls over: one screen of 20 x 15 cells.
constexpr int kMinWidth = 20;
constexpr int kMinHeight = 15;
// The stage writer stores columns and rows in 16 bits, and this limit keeps them well within that
// range.
constexpr int kMaxSide = 4096;

// Hands out the text line by line without copying it. After each call number is the line just
// given, counted from 1, and at is the start of the next one, or size + 1 after the last.
struct Lines {
    std::string_view text;
    std::size_t at = 0;
    int number = 0;

    bool Next(std::string_view& line) {
        // At exactly size there is still one line to give, an empty one: "a\n" yields "a" and then
        // "", while "a" yields one line.
        if (at > text.size()) return false;
        const std::size_t end = std::min(text.find('\n', at), text.size());
        line = text.substr(at, end - at);
        // Only the '\r' is cut. Blanks stay, because in a map row each character is a column.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at = end + 1;
        ++number;
        return true;
    }
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The first word of a line and the rest after the blanks that follow it.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view line) {
    // "bgm  tune01 " gives "bgm" and "tune01"; a word on its own has an empty rest.
    line = Trim(line);
    const std::size_t end = line.find_first_of(" \t");
    if (end == std::string_view::npos) return {line, {}};
    return {line.substr(0, end), Trim(line.substr(end))};
}

// "drift X Y": the layer's speeds on the two axes, in pixels a frame.
bool ParseDrift(std::string_view text, BackLayer& back) {
    const auto [word, speeds] = SplitWord(text);
    if (word != "drift") return false;
    // strtod needs a terminated string, which a view does not promise.
    const std::string numbers(speeds);
    char* end = nullptr;
    back.driftX = std::strtod(numbers.c_str(), &end);
    const char* second = end;
    back.driftY = std::strtod(second, &end);
    // strtod leaves end where it began when it finds no number, so "drift 1" fails on end ==
    // second. A bad first number fails here too, as the second read starts at the same spot.
    // "drift 1 2 3" fails because "3" is left over.
    return end != second && Trim(std::string_view(end)).empty();
}

// A block is known by having an image number other than 0, characters and items by standing in
// their name lists.
bool KnownName(CellKind kind, std::string_view name) {
    switch (kind) {
        case CellKind::Block: return BlockImage(name) != 0;
        case CellKind::Chara: return std::find(std::begin(kCastNames), std::end(kCastNames), name) != std::end(kCastNames);
        case CellKind::Item: return std::find(std::begin(kItemNames), std::end(kItemNames), name) != std::end(kItemNames);
    }
    return false;
}

// The sources are UTF-8; the program's texts are CP932.
bool ToProgramText(std::string_view utf8, std::string& out) {
    const std::optional<std::string> text = host::Utf8ToCp932(utf8);
    // A failed conversion leaves out untouched, so a title that can't be converted stays empty and
    // is then reported as missing as well.
    if (!text) return false;
    out = *text;
    return true;
}

}  // namespace

// The pointer leads into entries and goes stale once another entry is added. A character without a
// meaning gives null.
const LegendEntry* Legend::Find(char c) const {
    for (const LegendEntry& entry : entries)
        if (entry.c == c) return &entry;
    return nullptr;
}

// Returns copies: blocks first, then characters, then items, each group in map order from the top
// row down. No match gives an empty list.
std::vector<Placement> StageGrid::Find(std::string_view name) const {
    std::vector<Placement> found;
    for (const std::vector<Placement>* list : {&blocks, &charas, &items})
        for (const Placement& p : *list)
            if (p.name == name) found.push_back(p);
    return found;
}

bool ParseLegend(std::string_view text, const std::string& source, Legend& legend) {
    bool good = true;
    Lines lines{text};
    std::string_view line;
    while (lines.Next(line)) {
        if (Trim(line).empty()) continue;
        // The character column comes first and may be '#' itself: a line is
        // a comment when it starts with '#' and names no kind.
        const std::string_view kindWord = line.size() >= 2 ? SplitWord(line.substr(1)).first : std::string_view();
        // With this test "# block stone" gives '#' a meaning, while "# blocks below" is a comment
        // because "blocks" is no kind.
        const bool isEntry = line.size() >= 2 && (line[1] == ' ' || line[1] == '\t') &&
                             (kindWord == "block" || kindWord == "chara" || kindWord == "item");
        if (!isEntry && line[0] == '#') continue;
        if (line.size() < 2 || (line[1] != ' ' && line[1] != '\t')) {
            Problem("%s:%d: a legend line starts with one character and a blank", source.c_str(), lines.number);
            good = false;
            continue;
        }
        LegendEntry entry;
        // The line is not trimmed beforehand, so a blank in the first column would itself be the
        // character that gets the meaning.
        entry.c = line[0];
        const auto [kind, rest] = SplitWord(line.substr(1));
        const auto [name, what] = SplitWord(rest);
        if (kind == "block") {
            entry.kind = CellKind::Block;
        } else if (kind == "chara") {
            entry.kind = CellKind::Chara;
        } else if (kind == "item") {
            entry.kind = CellKind::Item;
        } else {
            Problem("%s:%d: \"%.*s\" is no kind (block, chara or item)", source.c_str(), lines.number,
                    static_cast<int>(kind.size()), kind.data());
            good = false;
            continue;
        }
        entry.name = std::string(name);
        entry.what = std::string(what);
        // "a+b" becomes the name "a" holding "b". The held part is copied out first, since the
        // resize cuts it off the name.
        if (const std::size_t plus = entry.name.find('+'); plus != std::string::npos) {
            entry.held = entry.name.substr(plus + 1);
            entry.name.resize(plus);
        }
        // '.' is refused because a map reads it as an empty cell. The checks form one chain, so a
        // line reports at most one of these problems and is added only when it passes them all;
        // the first meaning of a character stays.
        if (entry.c == '.' || legend.Find(entry.c) != nullptr) {
            Problem("%s:%d: '%c' has a meaning already", source.c_str(), lines.number, entry.c);
            good = false;
        } else if (!entry.held.empty() && (entry.kind != CellKind::Chara || !KnownName(CellKind::Item, entry.held))) {
            Problem("%s:%d: only a character holds an item, and the catalogue has no item named %s", source.c_str(),
                    lines.number, entry.held.c_str());
            good = false;
        } else if (!KnownName(entry.kind, entry.name)) {
            Problem("%s:%d: the catalogue has no %s named %s", source.c_str(), lines.number, std::string(kind).c_str(),
                    entry.name.c_str());
            good = false;
        } else {
            legend.entries.push_back(entry);
        }
    }
    return good;
}

bool ParseStageGrid(std::string_view text, const std::string& source, const Legend& legend, StageGrid& stage) {
    stage.source = source;
    bool good = true;
    const auto fail = [&](int line, const std::string& what) {
        Problem("%s:%d: %s", source.c_str(), line, what.c_str());
        good = false;
    };
    Lines lines{text};
    std::string_view line;
    bool inMap = false;
    int mapLine = 0;
    while (lines.Next(line)) {
        // Comments and blank lines are skipped only up to the "map" line. After it each line is a
        // row, so '#' can be a map character.
        if (!inMap) {
            if (Trim(line).empty() || Trim(line)[0] == '#') continue;
            const auto [key, value] = SplitWord(line);
            if (key == "map") {
                inMap = true;
                mapLine = lines.number;
            } else if (key == "title") {
                if (!ToProgramText(value, stage.title)) fail(lines.number, "the title has a character outside code page 932");
            } else if (key == "file") {
                stage.file = std::string(value);
            } else if (key == "bgm") {
                stage.bgm = std::string(value);
            } else if (key == "back") {
                const auto [image, rest] = SplitWord(value);
                BackLayer back;
                if (!ToProgramText(image, back.image))
                    fail(lines.number, "the background's name has a character outside code page 932");
                if (!rest.empty() && !ParseDrift(rest, back))
                    fail(lines.number, "a background's option is not \"drift X Y\" with two speeds");
                // Layers keep the order of the file, which matters: the stage writer hands out its
                // rising scroll factors in this order.
                stage.backs.push_back(back);
            } else if (key == "palette") {
                if (value == "stage")
                    stage.ownPalette = true;
                else if (value != "common")
                    fail(lines.number, "a palette is \"common\" or \"stage\"");
            } else if (key == "welcome") {
                if (!ToProgramText(value, stage.welcome)) fail(lines.number, "the greeting has a character outside code page 932");
            } else if (key == "timer") {
                stage.timer = std::atoi(std::string(value).c_str());
                // 0 is allowed and means no time limit, since the stage writer turns the timer on
                // only above 0.
                if (stage.timer < 0 || stage.timer > 999) fail(lines.number, "a time limit outside 0..999 seconds");
            } else {
                fail(lines.number, "an unknown setting \"" + std::string(key) + "\"");
            }
            continue;
        }
        // Only the empty line after a final newline is dropped. An empty line further up becomes a
        // row and fails the size checks.
        if (line.empty() && lines.at > text.size()) break;  // the line end of the last row
        stage.rows.emplace_back(line);
    }
    if (!inMap) fail(lines.number, "no \"map\" line");
    if (stage.title.empty()) fail(0, "no title");
    if (stage.file.empty()) fail(0, "no file name");
    if (stage.bgm.empty()) {
        fail(0, "no bgm");
    } else {
        bool known = false;
        for (const Score& tune : Tunes()) known = known || tune.file == stage.bgm;
        if (!known) fail(0, "no tune " + stage.bgm);
    }

    stage.height = static_cast<int>(stage.rows.size());
    stage.width = stage.rows.empty() ? 0 : static_cast<int>(stage.rows.front().size());
    // Even a map of the wrong size has its cells checked below, so unknown characters show up in
    // the same run.
    if (stage.width < kMinWidth || stage.height < kMinHeight || stage.width > kMaxSide || stage.height > kMaxSide)
        fail(mapLine, "the map is " + std::to_string(stage.width) + " x " + std::to_string(stage.height) +
                          "; a map is at least 20 x 15 cells");
    int heroes = 0;
    for (int row = 0; row < stage.height; ++row) {
        const std::string& cells = stage.rows[static_cast<std::size_t>(row)];
        // A row of the wrong width is passed over whole: nothing in it is placed, and a hero in it
        // is not counted.
        if (static_cast<int>(cells.size()) != stage.width) {
            fail(mapLine + 1 + row, "a row of " + std::to_string(cells.size()) + " cells in a map " +
                                        std::to_string(stage.width) + " wide");
            continue;
        }
        for (int col = 0; col < stage.width; ++col) {
            const char c = cells[static_cast<std::size_t>(col)];
            if (c == '.') continue;
            const LegendEntry* entry = legend.Find(c);
            if (entry == nullptr) {
                fail(mapLine + 1 + row, std::string("'") + c + "' at column " + std::to_string(col + 1) + " is not in the legend");
                continue;
            }
            const Placement p{entry->kind, entry->name, col, row, entry->held};
            (entry->kind == CellKind::Block ? stage.blocks : entry->kind == CellKind::Chara ? stage.charas : stage.items)
                .push_back(p);
            if (entry->name == "hero") ++heroes;
        }
    }
    if (heroes != 1) fail(mapLine, "the map places " + std::to_string(heroes) + " heroes; it needs exactly one");
    return good;
}

bool LoadStageGrids(const std::string& folder, std::string_view prefix, const Legend& legend,
                    std::vector<StageGrid>& grids) {
    std::vector<std::string> files;
    std::error_code ec;
    // With ec passed, a folder that can't be opened gives an empty loop instead of an exception,
    // and is then reported as having no matching files.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the very start: the prefix "stage" takes
        // stage01.txt but not mystage.txt.
        if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".txt") files.push_back(entry.path().string());
    }
    // The directory gives its entries in no set order, so sorting keeps the stages the same from
    // run to run. It compares text, which puts stage10 before stage2.
    std::sort(files.begin(), files.end());
    bool good = true;
    if (files.empty()) {
        Problem("no %.*s*.txt in %s", static_cast<int>(prefix.size()), prefix.data(), folder.c_str());
        good = false;
    }
    std::string text;
    for (const std::string& path : files) {
        if (!ReadSourceFile(path, text)) {
            Problem("cannot read %s", path.c_str());
            good = false;
            continue;
        }
        StageGrid grid;
        // The parse stands before && good so that it runs for each file read, even after a
        // failure. A faulty grid is still added to the list; a file that can't be read adds none.
        good = ParseStageGrid(text, path, legend, grid) && good;
        grids.push_back(std::move(grid));
    }
    return good;
}

bool LoadStageSources(const std::string& folder, Legend& legend, std::vector<StageGrid>& stages) {
    std::string text;
    const std::string legendPath = folder + "/legend.txt";
    if (!ReadSourceFile(legendPath, text)) {
        Problem("cannot read %s", legendPath.c_str());
        return false;
    }
    // A faulty legend does not stop the stages from being read, but a character whose legend line
    // was refused may then be reported again in each map that uses it.
    const bool good = ParseLegend(text, legendPath, legend);
    return LoadStageGrids(folder, "stage", legend, stages) && good;
}

}  // namespace sample

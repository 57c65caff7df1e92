// The stages of the sample game as their sources hold them: text grids of
// one character a cell (tools/sample/stages/stage*.txt) read through one
// legend (stages/legend.txt). A stage file is a few settings, then "map" and
// the rows of the grid, top row first:
//
//   title  はじまりの草原      the stage's name, shown on the world map
//   file   Stage01-1          the base name of the stage file (in the lvl7 folder)
//   bgm    bgm\Stage1         the tune the stage plays
//   back   bmp\back\青空.bmp  a background layer, first the farthest; one
//          that drifts by itself adds "drift X Y", pixels a frame on each
//          axis (0: that axis follows the scrolling)
//   timer  300                the time limit in seconds, 0 none
//   palette stage             the definitions are the stage's own (default: common)
//   welcome ようこそ！         a greeting shown as the stage opens (optional)
//   map
//   ....................
//
// The grid gives only where things are; the stage records made from it take
// each name's definition from the common palette, or, with "palette stage",
// from copies of those definitions in the stage's own palette, characters
// without their flows: such a stage keeps what it does when the cast's flows
// grow.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sample {

enum class CellKind { Block, Chara, Item };

// A character's name may name the item it holds after a '+' ("slime+heart"):
// the character gives it to the hero when it is defeated.
struct LegendEntry {
    char c = '.';
    CellKind kind = CellKind::Block;
    std::string name;
    std::string held;  // the item a character holds; empty: none
    std::string what;
};

struct Legend {
    std::vector<LegendEntry> entries;
    const LegendEntry* Find(char c) const;
};

// One placed thing: a cell of the grid that is not empty.
struct Placement {
    CellKind kind = CellKind::Block;
    std::string name;
    int col = 0;
    int row = 0;
    std::string held;  // a character's item
};

// A background layer: its image and, for one that drifts by itself (the
// play scene's auto-scroll of a layer), its speeds in pixels a frame.
struct BackLayer {
    std::string image;  // CP932
    double driftX = 0, driftY = 0;
};

struct StageGrid {
    std::string source;  // the file it came from, for messages
    std::string title;   // CP932
    std::string file;
    std::string bgm;
    std::vector<BackLayer> backs;
    int timer = 0;
    bool ownPalette = false;
    std::string welcome;  // CP932; empty: none
    int width = 0;
    int height = 0;
    std::vector<std::string> rows;
    std::vector<Placement> blocks, charas, items;

    // The placements of one name, in reading order.
    std::vector<Placement> Find(std::string_view name) const;
};

// Both report every problem (with the source's name and line) and return
// false when there was any; what could be read is kept.
bool ParseLegend(std::string_view text, const std::string& source, Legend& legend);
bool ParseStageGrid(std::string_view text, const std::string& source, const Legend& legend, StageGrid& stage);

// The legend and every stage*.txt of the folder, stages in the order of
// their names.
bool LoadStageSources(const std::string& folder, Legend& legend, std::vector<StageGrid>& stages);
// Every grid of the folder whose name begins with prefix ("stage" for the
// story, "challenge" for the challenge mode's stages), in the order of their
// names, read through the legend.
bool LoadStageGrids(const std::string& folder, std::string_view prefix, const Legend& legend,
                    std::vector<StageGrid>& grids);

}  // namespace sample

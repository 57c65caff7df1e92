// The pictures of the sample game by name: which row of the character sheet,
// which cell of the block sheet, which item and shot picture. The databases,
// the stage grids' legend and (later) the palettes refer to them here, so a
// picture has one number everywhere.
#pragma once

#include <string_view>

namespace sample {

// Rows of Character1.bmp (image numbers of characters; 0 is no picture).
enum CharaImage : int {
    kHeroImage = 1,
    kSlimeImage,
    kBatImage,
    kTurretImage,
    kLiftImage,
    kBossImage,
    kSignImage,
    kSwitchImage,
    kFrogImage,
    kSpikeImage,
    kGhostImage,
    kFairyImage,
};

// Columns of every row of the character sheet.
enum CharaPattern : int {
    kPatStand = 0,  // 0 and 1
    kPatWalk = 2,   // 2 and 3
    kPatJump = 4,
    kPatFall = 5,
    kPatAct = 6,
    kPatHurt = 7,
};

// Items of Item.bmp (and Item_Mini.bmp).
enum ItemImage : int { kCoinImage = 1, kGemImage, kHeartImage, kOneUpImage, kStarImage, kKeyImage, kScrollImage, kBellImage };

// Shots of Shot.bmp.
enum ShotImage : int { kStarShotImage = 1, kPelletImage, kFireImage, kBubbleImage, kMagicImage };

// Cells of Block.bmp, by name.
struct BlockArt {
    const char* name;
    int image;
    const char* what;
};
inline constexpr BlockArt kBlockArt[] = {
    {"grass", 1, "grass-topped ground"},
    {"dirt", 2, "earth under the grass"},
    {"brick", 3, "red bricks"},
    {"stone", 4, "a grey stone block"},
    {"bonus", 5, "a block with a question mark"},
    {"spring", 6, "a spring that throws the hero up"},
    {"spikes", 7, "spikes"},
    {"wood", 8, "wooden planks"},
    {"cloud", 9, "a cloud to stand on"},
    {"water_top", 10, "the surface of water"},
    {"water", 11, "water"},
    {"lava_top", 12, "the surface of lava"},
    {"lava", 13, "lava"},
    {"flagpole", 14, "the pole of the goal flag"},
    {"castle_wall", 15, "castle bricks"},
    {"castle_floor", 16, "castle floor tiles"},
    {"door", 17, "a locked door"},
    {"metal", 18, "a riveted metal block"},
    {"ice", 19, "ice"},
    {"crate", 20, "a wooden crate"},
    {"bush", 21, "a bush"},
    {"flowers", 22, "flowers"},
    {"trunk", 23, "a tree trunk"},
    {"leaves", 24, "tree leaves"},
    {"rock", 25, "valley rock"},
    {"rock_top", 26, "valley rock with moss on top"},
    {"pillar", 27, "a castle pillar"},
    {"window", 28, "a castle window"},
    {"torch", 29, "a burning torch"},
    {"grass_flowers", 30, "grass-topped ground with flowers"},
    {"used", 31, "an emptied bonus block"},
    {"fence", 32, "a fence"},
    {"banner", 33, "a castle banner"},
    {"chain", 34, "a hanging chain"},
};

// The block cell of a name; 0 when there is none.
inline int BlockImage(std::string_view name) {
    for (const BlockArt& art : kBlockArt)
        if (name == art.name) return art.image;
    return 0;
}

// The characters and items the stages can place, by the names the stage
// legend uses.
inline constexpr const char* kCastNames[] = {"hero",   "slime", "bat",   "turret", "lift",  "boss",
                                             "sign",   "switch", "frog", "spike",  "ghost", "fairy",
                                             "guide",  "notice"};
inline constexpr const char* kItemNames[] = {"coin", "gem", "heart", "oneup", "star", "key", "charm", "scroll", "big_gem", "bell"};

}  // namespace sample
